#pragma once

#include "Core/MusicDna/DnaPeriods.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <optional>
#include <vector>

struct DnaCardFigures;
struct DnaFigures;
struct DnaFilter;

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

/** One bar chart behind a card. Texts arrive translated. */
struct MusicDnaBars
{
    struct Row
    {
        juce::String label;
        juce::String countText;

        /** The bar's length: the count. */
        double value = 0;

        /** The DAW format key whose badge colour the bar takes; DAW rows only. */
        juce::String dawKey;

        /** The label names a minor key; keys card only. */
        bool minorKey = false;
    };

    /** One period's stack of rows (DAW card only). */
    struct Column
    {
        juce::String title;
        std::vector<Row> rows;
    };

    struct DeviceRow
    {
        juce::String name;
        juce::String countText;
        double count = 0;

        /** Songs per compared period, in the order of columnLabels. */
        std::vector<double> perPeriod;
    };

    struct DeviceSection
    {
        juce::String title;
        std::vector<DeviceRow> rows;
    };

    juce::String title;
    juce::String note;

    /** What was not counted; often empty. */
    juce::String extraNote;
    std::vector<Row> rows;
    std::vector<Column> columns;
    std::vector<DeviceSection> deviceSections;

    /** One per compared period (device cards only). */
    juce::StringArray columnLabels;
};

/** What every bar-card builder gives; the caller places both halves. */
struct DnaBarCard
{
    MusicDnaCard card;
    MusicDnaBars bars;
};

/** What the filter bar shows. */
struct MusicDnaFilterView
{
    struct Daw
    {
        juce::String key;
        std::int32_t songs = 0;
        bool selected = false;
    };

    struct Folder
    {
        juce::String path;

        /** Empty for a filtered folder that is no longer a choice. */
        juce::String name;
        std::int32_t songs = 0;
        bool selected = false;
    };

    struct YearBar
    {
        std::int32_t year = 0;
        std::int32_t songs = 0;
    };

    struct Period
    {
        tonvik::DnaPeriod period;
        juce::String label;
        bool selected = false;
    };

    std::vector<Daw> daws;

    /** The choices, then filtered folders that are no longer choices. */
    std::vector<Folder> folders;
    std::vector<YearBar> years;
    std::vector<Period> periods;
    std::optional<std::int32_t> fromYear;
    std::optional<std::int32_t> toYear;
    bool favoritesOnly = false;

    /** Any filter is set. */
    bool filtered = false;
};

/** Everything the Music DNA tab shows of one set of figures. The cards' indexes refer to the
    histories and bars of the same value. */
struct MusicDnaViewData
{
    juce::String title;
    juce::String intro;

    /** What the figures cover. */
    juce::String scope;

    /** Each note is empty when there is nothing to say. */
    juce::String yearFilterNote;
    juce::String undatedNote;
    juce::String foreignNote;

    /** How songs are counted and which periods are compared. */
    juce::String footnote;

    /** "Your sound", then "How you work". */
    juce::StringArray sections;
    MusicDnaFilterView filter;
    std::vector<MusicDnaCard> cards;
    std::vector<MusicDnaHistory> histories;
    std::vector<MusicDnaBars> bars;
};

/** Which songs a description request covers: one line and the filter in words. */
struct MusicDnaScope
{
    juce::String text;
    juce::StringArray parts;
};

/** The view data of the figures. Pure. */
MusicDnaViewData musicDnaViewData (const DnaFigures& figures);

MusicDnaScope dnaScope (const DnaFigures& figures);

namespace dnaview
{
/** The filter counts as set with any DAW or folder, favourites only, or a year bound. */
bool filterIsSet (const DnaFilter& filter);

MusicDnaFilterView filterView (const DnaFigures& figures);

/** The filter in words: DAW names, folder names (or "COUNT folders" from seven on with
    shortFolders), the years, and favourites. namesFromView takes folder names from the view. */
juce::StringArray filterParts (const DnaFilter& filter, const MusicDnaFilterView& view, bool namesFromView,
                               bool shortFolders, bool capitalFavorites);

/** A median card: "-" and "No song has this value" without values, else the value, the
    template with COUNT replaced and the trend. */
MusicDnaCard medianCard (const juce::String& title, const DnaCardFigures& card, const juce::String& valueText,
                         const juce::String& countTemplate);

/** "2019", or "2019-2021". */
juce::String periodLabel (const tonvik::DnaPeriod& period);
} // namespace dnaview

namespace dnatext
{
/** The number text of Music DNA: with 0 decimals the value rounded to the nearest integer
    (halves to the even one); otherwise fixed-point with that many decimals, trailing zeros
    and point dropped (64.0 gives "64", 32.50 gives "32.5"). Never in exponent form, whatever
    the process locale; the decimal mark is the user's language's ("32,5" in German). */
juce::String number (double value, std::int32_t decimals);
} // namespace dnatext
