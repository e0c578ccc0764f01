#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

/** One row of the list of what a description request sends. */
struct MusicDnaSendRow
{
    /** Empty for a section heading. */
    juce::String label;

    /** What goes out; the heading itself on a heading row. */
    juce::String text;

    /** The card's trend word; often empty. */
    juce::String note;

    bool operator== (const MusicDnaSendRow&) const = default;
};

/** What a request page holds, as the describe dialog lists and copies it. Pure. */
namespace DnaSendRows
{
/** Project names listed by name before the rest is summed up. */
inline constexpr int listedNames = 10;

std::vector<MusicDnaSendRow> rows (const juce::var& page, std::int32_t projectNameTotal);

/** Cards plus extra cards. */
int cardCount (const juce::var& page);

/** Indented "name: value" lines; members without text are left out. */
juce::String text (const juce::var& value);
} // namespace DnaSendRows
