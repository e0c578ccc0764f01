#include "Plugins/Hosting/PluginFingerprint.h"

#include "Plugins/Vst3/Vst3BinaryPath.h"

#include <sys/stat.h>

namespace tonvik
{
namespace
{
/** The first plain file the listing of "Contents/MacOS" yields (not sorted), or none. */
juce::File firstMacBinary (const juce::File& bundle)
{
    const auto folder = bundle.getChildFile ("Contents").getChildFile ("MacOS");
    for (const auto& entry : juce::RangedDirectoryIterator (folder, false, "*", juce::File::findFiles))
        return entry.getFile();
    return {};
}
} // namespace

juce::String fileFingerprint (const juce::File& binary)
{
    // stat itself: the framework keeps only whole seconds here, and a rebuild can come sooner.
    struct stat info {};
    if (binary == juce::File() || ::stat (binary.getFullPathName().toRawUTF8(), &info) != 0 || ! S_ISREG (info.st_mode))
        return {};
    const auto modified = (juce::int64) info.st_mtim.tv_sec * 1000 + info.st_mtim.tv_nsec / 1000000;
    return juce::String ((juce::int64) info.st_size) + ":" + juce::String (modified);
}

juce::String vst3Fingerprint (const juce::File& plugin)
{
    if (plugin == juce::File())
        return {};
    if (const auto linux = vst3LinuxBinaryOf (plugin); linux.existsAsFile())
        return fileFingerprint (linux);
    if (const auto mac = firstMacBinary (plugin); mac != juce::File())
        return fileFingerprint (mac);
    return fileFingerprint (vst3BinaryPathFor (plugin));
}

juce::String clapFingerprint (const juce::File& plugin)
{
    if (plugin == juce::File())
        return {};
    if (plugin.existsAsFile())
        return fileFingerprint (plugin);
    return fileFingerprint (firstMacBinary (plugin));
}
} // namespace tonvik
