#pragma once

#include "MusicDna/Summary/DnaSummaryText.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <set>

/** Whether a description answer has the agreed form, and whether its numbers all come from
    what was sent. Pure. */
namespace DnaSummaryCheck
{
struct Numbers
{
    std::set<juce::String> all;

    /** Numbers directly followed by a percent sign. */
    std::set<juce::String> percent;
};

/** The description of an answer body; nothing when its form is wrong. */
std::optional<MusicDnaSummaryText> parse (const juce::String& answer);

/** Every number of the text occurs in the page sent, outside what the user wrote about
    themselves and the song names. */
bool numbersPlausible (const MusicDnaSummaryText& text, const juce::var& page);

/** Fullwidth digits count as digits; "," and "." are one decimal separator. */
Numbers numbersIn (const juce::String& text);
} // namespace DnaSummaryCheck
