#pragma once

#include <juce_core/juce_core.h>

/** Texts of the Samples tab that need more than a lookup. */
namespace SamplesTexts
{
/** "Drop to use FILE for SAMPLE", both filled in one pass: a file name from disk may itself
    hold the word SAMPLE. */
juce::String dropHint (const juce::String& fileName, const juce::String& sampleName);
} // namespace SamplesTexts
