#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The file that holds a VST3 bundle's code, for fingerprints and previews: the path itself when
    it is a file; else the bundle's "Contents/x86_64-linux/<name>.so" when that exists; else
    "Contents/x86_64-win/<bundle file name>" (which may not exist). A plain path computation
    that loads nothing. */
juce::File vst3BinaryPathFor (const juce::File& path);

/** Where this system's VST3 code lies inside a bundle: "Contents/x86_64-linux/<name>.so". */
juce::File vst3LinuxBinaryOf (const juce::File& bundle);
} // namespace tonvik
