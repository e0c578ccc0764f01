#pragma once

#include "Core/Analysis/Sound/SoundFeatures.h"
#include "Library/Database/TonvikDatabase.h"

#include <string>
#include <vector>

namespace TonvikStudioQueries
{
/** The stored sound features of one sample key. */
struct SoundFeatureRow
{
    std::string sampleKey;
    tonvik::SoundFeatures features;
};

/** The features of every sample key used by a project that is not removed, stored at the
    current calculation version, once per key. A timbre text that does not decode drops the
    row; an image text that does not decode leaves the features without an image. Clears
    `rows` first; returns the error text, empty on success. */
juce::String loadSoundFeatures (TonvikDatabase& database, std::vector<SoundFeatureRow>& rows);
} // namespace TonvikStudioQueries
