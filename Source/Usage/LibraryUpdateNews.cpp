/*
 * Picks a translated line by exact comparison of the version text, so "1.0.1" matches and "1.0.1 "
 * does not.
 */
#include "Usage/LibraryUpdateNews.h"

#include "Library/Database/TonvikVersion.h"

namespace LibraryUpdateNews
{
juce::String sentenceFor (const juce::String& version)
{
    if (version == "1.0.1")
        return TRANS ("New in this version: missing samples can be located by hand, and more samples are found.");
    return {};
}

juce::String sentence()
{
    return sentenceFor (TonvikVersion::number());
}
} // namespace LibraryUpdateNews
