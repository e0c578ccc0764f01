#pragma once

#include "MusicDna/Reading/DnaExtrasRead.h"

#include <juce_core/juce_core.h>

#include <vector>

/** One card that goes with a description request: a title, a one-line value, how it is
    measured and rows of a label and a song count. Texts arrive translated; section keys and
    labels stay as stored. */
struct DnaExtraCard
{
    struct Row
    {
        juce::String label;
        juce::String count;

        bool operator== (const Row&) const = default;
    };

    juce::String title;
    juce::String value;
    juce::String note;
    std::vector<Row> rows;
};

/** The four extra cards of the songs' extras, in the order arrangement length, song
    structure, detected instrument types, track types. Rankings put more songs first and keep
    equal counts in byte order. Pure. */
std::vector<DnaExtraCard> dnaExtraCards (const std::vector<DnaSongExtras>& extras);
