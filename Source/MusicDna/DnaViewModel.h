#pragma once

#include "Core/DnaPeriods.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

/** One card of the Music DNA tab. Texts arrive translated. */
struct MusicDnaCard
{
    /** The colour class of the trend word. */
    enum class Tone : std::int32_t
    {
        none = 0,
        stable = 1,
        /** Rising or falling. */
        changed = 2,
        unclear = 3,
    };

    juce::String title;

    /** The headline value; "-" when there is none. */
    juce::String value;

    juce::String detail;

    /** The translated trend word; empty for a card without a trend. */
    juce::String state;

    Tone tone = Tone::none;

    /** The same trend word untranslated. */
    juce::String trendWord;

    /** The card lists the user's sample file names. */
    bool holdsSampleNames = false;

    /** The card may be sent with a description request. */
    bool inDescription = true;

    /** 0 "Your sound", 1 "How you work". */
    std::int32_t section = 0;

    /** Indexes into the view data's histories and bar charts; -1 for none. */
    std::int32_t historyIndex = -1;
    std::int32_t barsIndex = -1;
};

/** The history behind one card: its figure per period, the songs behind each figure and what
    the comparisons of the periods say. Read by the history chart, the report and the
    description request. */
struct MusicDnaHistory
{
    struct Dot
    {
        std::int32_t year = 0;

        /** Already in display units. */
        double value = 0;

        /** The song's year was taken from file dates. */
        bool fromFileDates = false;
    };

    /** A period that has songs. */
    struct Period
    {
        tonvik::DnaPeriod period;

        /** The period's figure in display units. */
        double value = 0;
        juce::String text;
    };

    /** A row of the table under the chart, one per period. */
    struct Row
    {
        juce::String period;
        juce::String songs;

        /** "-" for a period without songs. */
        juce::String value;
    };

    /** The band of the middle songs, in display units. */
    struct SpreadBand
    {
        double low = 0, lowerQuartile = 0, median = 0, upperQuartile = 0, high = 0;
    };

    juce::String title;
    juce::String sentence;

    /** The translated trend word; empty without a trend. */
    juce::String state;
    juce::String unit;
    MusicDnaCard::Tone tone = MusicDnaCard::Tone::none;
    bool isShare = false;

    /** One per song of a value card with a reliable year; none for shares. */
    std::vector<Dot> dots;
    std::vector<Period> periods;
    std::vector<Row> rows;

    /** One line per comparison of two periods. */
    juce::StringArray comparisons;

    /** The rule by which a change counts. */
    juce::String note;

    std::optional<SpreadBand> spread;
    juce::String spreadText;

    /** Says how many songs the chart leaves out for want of a reliable year; may be empty. */
    juce::String undatedNote;
};

namespace dnatext
{
/** The number text of Music DNA: with 0 decimals the value rounded to the nearest integer
    (halves to the even one); otherwise fixed-point with that many decimals, trailing zeros
    and point dropped (64.0 gives "64", 32.50 gives "32.5"). Never in exponent form and
    independent of the locale. */
juce::String number (double value, std::int32_t decimals);
} // namespace dnatext
