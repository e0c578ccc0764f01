#pragma once

#include <juce_core/juce_core.h>

/** Points a clip's "FileRef" at the sample through a path relative to the set's folder, the
    form Live resolves when the set moves with its samples. False, changing nothing, when no
    relative path exists (another volume); also false when the reference lacks "RelativePath"
    or "Name". */
bool writeAbletonSamplePath (juce::XmlElement& fileRef, const juce::File& setFolder, const juce::File& sampleFile);

/** The folder steps from the set's folder to the sample's: one empty text per level up to the
    nearest folder holding both (Live's "one level up"), then the folder names down, top first.
    Empty when the two share no folder. */
juce::StringArray abletonRelativeDirs (const juce::File& setFolder, const juce::File& sampleFile);
