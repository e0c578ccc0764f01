#pragma once

#include "MusicDna/DnaFigures.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One song of the "Years of your songs" list. */
struct MusicDnaUndated
{
    juce::String name;

    /** The standing version's file year; empty when unknown. */
    juce::String fileYear;
    juce::String folder;
    juce::String daw;

    /** The uid of the first version; empty for a song without versions. */
    juce::String firstUid;
    juce::StringArray versionUids;

    /** The song's year, also one that is not reliable; empty when it is 0 or less. */
    juce::String year;

    /** The year kind 0 to 2; every other kind is 3. */
    std::int32_t kind = 3;
};

/** One row per song of the figures' years list, in its order. */
std::vector<MusicDnaUndated> dnaYearRows (const DnaFigures& figures);
