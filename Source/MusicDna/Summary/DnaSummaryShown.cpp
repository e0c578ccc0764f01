/*
 * Loads the stored description that matches a filter and gives it a byline, which is composed on
 * each call and is not part of the stored file.
 */
#include "MusicDna/Summary/DnaSummaryShown.h"

#include "MusicDna/Summary/DnaSummaryStore.h"
#include "ViewModel/PlaceholderText.h"

juce::String dnaModeName (const juce::String& mode)
{
    if (mode == "next_idea")
        return TRANS ("Next idea");
    if (mode == "how_you_work")
        return TRANS ("How you work");
    return TRANS ("Overview");
}

MusicDnaSummaryText dnaStoredSummary (const juce::File& storeFile, const DnaFilter& filter)
{
    // The language is fixed, so an entry stored under another one counts as none.
    const auto entry = DnaSummaryStore::loadMatching (storeFile, filter, "en");
    if (! entry)
        return {};
    auto text = entry->text;
    const auto& written = entry->written;
    const auto date = juce::String (written.getDayOfMonth()) + " " + written.getMonthName (true) + " "
                      + juce::String (written.getYear());
    // In English, "next_idea" written on 3 March 2025 starts with "Next idea." and ends with "3
    // Mar 2025".
    text.byline = dnaModeName (entry->mode) + ". "
                  + withPlaceholders (TRANS ("Written by Tonvik's description service from the data you chose to send. DATE"),
                                      { { "DATE", date } });
    return text;
}
