/*
 * Works out where a VST3 bundle keeps its binary, preferring the Linux layout over the Windows
 * one.
 */
#include "Plugins/Vst3/Vst3BinaryPath.h"

namespace tonvik
{
juce::File vst3LinuxBinaryOf (const juce::File& bundle)
{
    return bundle.getChildFile ("Contents").getChildFile ("x86_64-linux").getChildFile (bundle.getFileNameWithoutExtension() + ".so");
}

juce::File vst3BinaryPathFor (const juce::File& path)
{
    if (path.existsAsFile())
        return path;
    if (const auto linux = vst3LinuxBinaryOf (path); linux.existsAsFile())
        return linux;
    // The Windows binary keeps the extension: "Synth.vst3" holds "Contents/x86_64-win/Synth.vst3",
    // where Linux has "Synth.so".
    return path.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (path.getFileName());
}
} // namespace tonvik
