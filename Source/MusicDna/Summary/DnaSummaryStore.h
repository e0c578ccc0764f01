#pragma once

#include "MusicDna/DnaFilter.h"
#include "MusicDna/Summary/DnaSummaryText.h"

#include <juce_core/juce_core.h>

#include <optional>

/** The one description kept on disk, tied to the filter and language it was written for. */
namespace DnaSummaryStore
{
struct Entry
{
    juce::String filter;
    juce::String language;
    juce::String mode;
    juce::Time written;

    /** Its byline is not stored. */
    MusicDnaSummaryText text;
};

/** "daw:A|daw:B|folder:|favorites|years:2015-2020"; the unfiltered library is "folder:|all". */
juce::String filterKey (const DnaFilter& filter);

/** Replaces the file whole, through a temporary file beside it. */
bool save (const juce::File& file, const Entry& entry);

std::optional<Entry> load (const juce::File& file);
std::optional<Entry> loadMatching (const juce::File& file, const DnaFilter& filter, const juce::String& language);

/** ISO 8601 local time with milliseconds and the offset, "Z" for UTC. */
juce::String timeText (juce::Time time);
} // namespace DnaSummaryStore
