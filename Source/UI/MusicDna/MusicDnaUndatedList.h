#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>

/** One song's change of its year set by hand: the uids of every version and the year, or none
    to remove the year set by hand. */
struct YearRequest
{
    juce::StringArray projectUids;
    std::optional<std::int32_t> year;
};

/** The list of the "Years of your songs" dialog; for now the one rule for a year set by hand,
    which the list, its dialog and the code that writes the years share. */
class MusicDnaUndatedList
{
public:
    /** Four digits from 1950 to next year by the local calendar. */
    static bool validYear (const juce::String& text);
};
