#pragma once

#include <juce_core/juce_core.h>

namespace tonvik
{
/** The size in bytes, ":" and the modification time in milliseconds since 1970 of a file, or an
    empty text when it is not a file. Stands for a plugin's binary in the caches: a cache row
    counts only while it is unchanged. Never reads the file. */
juce::String fileFingerprint (const juce::File& binary);

/** The fingerprint of a VST3 plugin: of its "Contents/x86_64-linux/<name>.so", else of the
    first file in its "Contents/MacOS" folder, else of vst3BinaryPathFor when that is a file;
    empty when none of these exists. */
juce::String vst3Fingerprint (const juce::File& plugin);

/** The fingerprint of a CLAP: the file itself (a CLAP here is one library), else the first
    file in its "Contents/MacOS" folder; empty when neither exists. */
juce::String clapFingerprint (const juce::File& plugin);
} // namespace tonvik
