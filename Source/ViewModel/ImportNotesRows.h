#pragma once

#include <juce_core/juce_core.h>

#include <string>

/** One row of the Import notes tab: something an importer could not carry over. */
struct FindingRowView
{
    /** The shown text of the finding. */
    juce::String text;
    /** The summed count, or the finding's detail text. */
    juce::String detail;
    /** The code has a text of its own. */
    bool named = false;
    /** Something was actually left out. */
    bool loss = false;
    /** The finding says the project's tracks and clips were not read at all. */
    bool contentNotRead = false;
    /** The code as stored. */
    std::string code {};
};
