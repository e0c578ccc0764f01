/*
 * Looks up the translated template first, so a translation must keep the words FILE and SAMPLE.
 */
#include "UI/Project/SamplesTexts.h"

#include "ViewModel/PlaceholderText.h"

namespace SamplesTexts
{
juce::String dropHint (const juce::String& fileName, const juce::String& sampleName)
{
    return withPlaceholders (TRANS ("Drop to use FILE for SAMPLE"), { { "FILE", fileName }, { "SAMPLE", sampleName } });
}
} // namespace SamplesTexts
