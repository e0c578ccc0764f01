/*
 * Turns the computed figures into the texts, cards and chart data of the Music DNA page, and into
 * the short scope text with its list of filter parts. Numbers pass through dnatext::number or
 * ShownNumber, and sentences are templates whose capital words are replaced afterwards. A card is
 * stored apart from its chart and finds it through an index into `histories` or `bars`, so both
 * are added together by one helper. The filter view is built before the scope line, which takes
 * its folder names from it.
 */
#include "MusicDna/DnaViewModel.h"

#include "Library/Database/QueryHelpers.h"
#include "MusicDna/DnaBarsModel.h"
#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaHistory.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/DawNames.h"
#include "ViewModel/PlaceholderText.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <functional>
#include <map>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace dnatext
{
namespace
{
    constexpr std::int32_t maxDecimals = 17;
}

// Formats with at most `decimals` places and drops trailing zeros, so 120.5 with two places gives
// "120.5" and 120.0 gives "120". Zero or fewer places take the integer path. NaN and infinity are
// shown as 0.
juce::String number (double value, std::int32_t decimals)
{
    if (! std::isfinite (value))
        value = 0.0;

    if (decimals <= 0)
    {
        // Clamping comes before the cast, because converting a double outside the range of the
        // integer type is undefined. Halves go to the even side: 2.5 gives 2 and 3.5 gives 4.
        constexpr double lowest = std::numeric_limits<std::int32_t>::min();
        constexpr double highest = std::numeric_limits<std::int32_t>::max();
        // nearbyint rounds halves to the even neighbour in the default rounding mode.
        const auto rounded = (std::int32_t) std::clamp (std::nearbyint (value), lowest, highest);
        return juce::String (rounded);
    }

    decimals = std::min (decimals, maxDecimals);
    // The largest double has 309 digits before the point.
    std::string text (320 + (std::size_t) decimals, '\0');
    // A sign, 309 digits, the point and the decimals need at most 311 + decimals characters, so
    // the buffer suffices and the error code needs no check. The digits do not depend on the
    // locale.
    const auto written = std::to_chars (text.data(), text.data() + text.size(), value, std::chars_format::fixed, decimals);
    text.resize ((std::size_t) (written.ptr - text.data()));

    // The point stops the loop, so zeros of the whole part survive: "120.00" becomes "120." and
    // then "120".
    if (text.find ('.') != std::string::npos)
    {
        while (text.back() == '0')
            text.pop_back();
        if (text.back() == '.')
            text.pop_back();
    }
    // A small negative value can round to nothing: -0.04 with one decimal is "-0.0", trimmed to
    // "-0".
    if (text == "-0")
        text = "0";
    return ShownNumber::decimal (juce::String (text));
}
} // namespace dnatext

//==============================================================================
namespace
{
using QueryHelpers::utf8;

juce::String count (std::uint64_t n)
{
    return ShownNumber::count ((std::int64_t) n);
}

/** A song has one project or more, so the songs are never more than their projects. */
juce::String allProjectsLine (std::int64_t songs, std::int64_t projects)
{
    // Picks the sentence by both numbers but leaves SONGS and PROJECTS in it; the callers put the
    // formatted counts there.
    return CountedText::Pairs { "All projects: SONGS song from PROJECTS project.", "All projects: SONGS song from PROJECTS projects.",
                                "All projects: SONGS songs from PROJECTS projects.", "All projects: SONGS songs from PROJECTS projects." }
        .of (songs, projects);
}

/** The figures keep 64-bit counts; the view keeps their low 32 bits. */
std::int32_t low32 (std::uint64_t n)
{
    return (std::int32_t) (std::uint32_t) n;
}

// Only a forward slash separates. A path without one is returned whole, and one that ends in a
// slash gives an empty name.
juce::String baseName (const std::string& path)
{
    const auto text = utf8 (path);
    const auto slash = text.lastIndexOfChar ('/');
    return slash < 0 ? text : text.substring (slash + 1);
}

// "/music/beats" gives "music". A path with no slash, or with its only slash at the start such as
// "/beats", has no parent name and gives an empty string.
juce::String parentBaseName (const std::string& path)
{
    const auto text = utf8 (path);
    const auto slash = text.lastIndexOfChar ('/');
    return slash <= 0 ? juce::String() : baseName (text.substring (0, slash).toStdString());
}

juce::String bpm (double value)
{
    return withPlaceholders (TRANS ("VALUE BPM"), { { "VALUE", dnatext::number (value, 1) } });
}

juce::String percent (double value)
{
    return withPlaceholders (TRANS ("VALUE %"), { { "VALUE", dnatext::number (value, 0) } });
}

// Adds a card together with its history. The index is the size before the push, so it points at
// the entry added next. The card is moved last because dnaHistory still reads its title. The new
// history is the last one until the next call, which the tempo spread depends on.
void addHistoryCard (MusicDnaViewData& data, MusicDnaCard card, std::int32_t section, const DnaCardFigures& cardFigures,
                     tonvik::DnaMetricKind kind, const DnaFigures& figures, double scale,
                     const std::function<juce::String (double)>& format, const juce::String& unit)
{
    card.section = section;
    card.historyIndex = (std::int32_t) data.histories.size();
    data.histories.push_back (dnaHistory (card.title, cardFigures, kind, figures, scale, format, unit));
    data.cards.push_back (std::move (card));
}

// The counterpart for bar charts: the index is again read before the push, and both halves of
// `built` are moved out, so it is taken by value.
void addBarCard (MusicDnaViewData& data, DnaBarCard built, std::int32_t section)
{
    built.card.section = section;
    built.card.barsIndex = (std::int32_t) data.bars.size();
    data.bars.push_back (std::move (built.bars));
    data.cards.push_back (std::move (built.card));
}

// Builds the card and the bars of one device kind. The titles in the figures are fixed English
// keys compared by exact text, and any title other than "Go-to instruments" is shown as effects.
// The section names below work the same way, with "DAW devices" as the fallback, so a renamed key
// would silently get the wrong label.
DnaBarCard deviceCard (const DnaDeviceBars& devices, const DnaFigures& figures)
{
    DnaBarCard built;
    auto& card = built.card;
    auto& bars = built.bars;
    card.title = devices.title == "Go-to instruments" ? TRANS ("Go-to instruments") : TRANS ("Go-to effects");
    bars.title = card.title;
    card.inDescription = false;
    card.value = devices.top.empty() ? juce::String ("-") : utf8 (devices.top);

    // A card without readable songs has no sections, so the share never divides by zero.
    if (devices.sections.empty())
        card.detail = TRANS ("No song has this value");
    else
    {
        // With 30 of 40 readable songs the share is 75, shown without decimals. The conversion to
        // double keeps the fraction that an integer division would lose.
        const auto share = (double) devices.topSongs * 100.0 / (double) devices.readableSongs;
        card.detail = withPlaceholders (TRANS ("in PERCENT % of readable songs"), { { "PERCENT", dnatext::number (share, 0) } });
        if (! devices.next.empty())
        {
            juce::StringArray names;
            for (const auto& name : devices.next)
                names.add (utf8 (name));
            card.detail << " \xc2\xb7 " << withPlaceholders (TRANS ("Then NAME"), { { "NAME", names.joinIntoString (", ") } });
        }
    }

    bars.note = TRANS ("Each plugin is counted once per song.");
    for (const auto& period : figures.periods)
        bars.columnLabels.add (dnaview::periodLabel (period));
    for (const auto& section : devices.sections)
    {
        auto& shown = bars.deviceSections.emplace_back();
        shown.title = section.name == "Third-party plugins" ? TRANS ("Third-party plugins") : TRANS ("DAW devices");
        for (const auto& row : section.rows)
        {
            auto& shownRow = shown.rows.emplace_back();
            shownRow.name = utf8 (row.name);
            shownRow.countText = count (row.count);
            shownRow.count = (double) row.count;
            // The values keep the order of `perPeriod`, while the column labels follow
            // `figures.periods`, so the two must list the periods in the same order.
            for (const auto songs : row.perPeriod)
                shownRow.perPeriod.push_back ((double) songs);
        }
    }
    if (figures.songsWithoutDevices != 0)
        bars.extraNote = withPlaceholders (TRANS ("Songs without readable plugins are not counted: COUNT"),
                                           { { "COUNT", count (figures.songsWithoutDevices) } });
    return built;
}

// 2019 to 2021 gives "2019-2021", 2019 to 2019 gives "2019", and a single bound gives the "from"
// or "until" wording. Without bounds the text is empty, which filterParts takes as a sign to add
// nothing.
juce::String yearsText (const DnaFilter& filter)
{
    if (filter.fromYear && filter.toYear)
        return *filter.fromYear == *filter.toYear ? juce::String (*filter.fromYear)
                                                  : juce::String (*filter.fromYear) + "-" + juce::String (*filter.toYear);
    if (filter.fromYear)
        return withPlaceholders (TRANS ("from YEAR"), { { "YEAR", juce::String (*filter.fromYear) } });
    if (filter.toYear)
        return withPlaceholders (TRANS ("until YEAR"), { { "YEAR", juce::String (*filter.toYear) } });
    return {};
}

// Adds up the songs of the DAW choices. dnaScope shows the sum as the total beside the song count
// of the filter.
std::uint64_t allSongs (const DnaFigures& figures)
{
    std::uint64_t total = 0;
    for (const auto& [key, songs] : figures.choices.daws)
        total += songs;
    return total;
}
} // namespace

namespace dnaview
{
// A year bound counts by being present, whatever its value. Both scope texts use this test to
// choose between the filter wording and the "All projects" wording.
bool filterIsSet (const DnaFilter& filter)
{
    return ! filter.daws.empty() || ! filter.folders.empty() || filter.favoritesOnly || filter.fromYear || filter.toYear;
}

juce::String periodLabel (const tonvik::DnaPeriod& period)
{
    if (period.first == period.last)
        return juce::String (period.first);
    return juce::String (period.first) + "-" + juce::String (period.last);
}

// Lists the choices in the order the figures hold them and marks those the filter has selected.
MusicDnaFilterView filterView (const DnaFigures& figures)
{
    const auto& choices = figures.choices;
    const auto& filter = figures.filter;
    MusicDnaFilterView view;

    for (const auto& [key, songs] : choices.daws)
        view.daws.push_back ({ utf8 (key), low32 (songs), filter.daws.count (key) > 0 });

    // Names are counted first, since a clash is known only after all folders were seen. "/a/Beats"
    // and "/b/Beats" both end in "Beats" and become "a/Beats" and "b/Beats"; a name that occurs
    // once stays short.
    std::map<juce::String, int> baseNames;
    for (const auto& path : choices.folders)
        ++baseNames[baseName (path)];
    std::map<std::string, std::uint64_t> folderSongs (choices.folderSongs.begin(), choices.folderSongs.end());
    for (const auto& path : choices.folders)
    {
        auto& folder = view.folders.emplace_back();
        folder.path = utf8 (path);
        folder.name = baseName (path);
        if (baseNames[folder.name] > 1)
            folder.name = parentBaseName (path) + "/" + folder.name;
        const auto songs = folderSongs.find (path);
        folder.songs = songs == folderSongs.end() ? 0 : low32 (songs->second);
        folder.selected = filter.folders.count (path) > 0;
    }
    // A selected folder that is no longer among the choices is still listed, with an empty name
    // and no songs, so that the view shows every folder the filter holds.
    for (const auto& path : filter.folders)
        if (std::find (choices.folders.begin(), choices.folders.end(), path) == choices.folders.end())
            view.folders.push_back ({ utf8 (path), {}, 0, true });

    for (const auto& [year, songs] : choices.years)
        view.years.push_back ({ year, low32 (songs) });
    // A period is selected only if both bounds are set and match it exactly. For the period 2019
    // to 2021, a filter from 2019 to 2020, or one with only a lower bound, selects nothing.
    for (const auto& period : choices.periods)
        view.periods.push_back ({ period, periodLabel (period),
                                  filter.fromYear && filter.toYear && *filter.fromYear == period.first
                                      && *filter.toYear == period.last });

    view.fromYear = filter.fromYear;
    view.toYear = filter.toYear;
    view.favoritesOnly = filter.favoritesOnly;
    view.filtered = filterIsSet (filter);
    return view;
}

// Lists the filter as separate texts in a fixed order: DAWs, folders, years, favorites. The caller
// joins them or keeps them as a list. `view` is read only when `namesFromView` is set, and should
// then come from the same filter.
juce::StringArray filterParts (const DnaFilter& filter, const MusicDnaFilterView& view, bool namesFromView,
                               bool shortFolders, bool capitalFavorites)
{
    juce::StringArray parts;
    for (const auto& key : filter.daws)
        parts.add (dawDisplayName (utf8 (key)));

    // Six folders are still named one by one; from seven on a single counted text replaces them.
    if (shortFolders && filter.folders.size() >= 7)
        parts.add (countedText ((std::int64_t) filter.folders.size(), "COUNT folder", "COUNT folders"));
    else
        for (const auto& path : filter.folders)
        {
            auto name = baseName (path);
            // The view's name may include the parent folder, which keeps equal names apart.
            // Entries with an empty name, as filterView adds for folders outside the choices, are
            // passed over, and the last part of the path stays.
            if (namesFromView)
                for (const auto& folder : view.folders)
                    if (folder.path == utf8 (path) && folder.name.isNotEmpty())
                    {
                        name = folder.name;
                        break;
                    }
            parts.add (name);
        }

    if (const auto years = yearsText (filter); years.isNotEmpty())
        parts.add (years);
    if (filter.favoritesOnly)
        parts.add (capitalFavorites ? TRANS ("Favorites only") : TRANS ("favorites only"));
    return parts;
}

// Serves the minor share as well as the medians; the count template says what was counted. Callers
// format `valueText` even when there are no songs, and it is then dropped in favor of a dash. That
// early return also leaves state, tone and trend word at their defaults, so an empty card claims
// no trend.
MusicDnaCard medianCard (const juce::String& title, const DnaCardFigures& card, const juce::String& valueText,
                         const juce::String& countTemplate)
{
    MusicDnaCard shown;
    shown.title = title;
    if (card.count == 0)
    {
        shown.value = "-";
        shown.detail = TRANS ("No song has this value");
        return shown;
    }
    shown.value = valueText;
    shown.detail = withPlaceholders (countTemplate, { { "COUNT", count (card.count) } });
    setDnaState (shown.state, shown.tone, card.trend);
    shown.trendWord = dnaTrendWord (card.trend);
    return shown;
}
} // namespace dnaview

// Cards appear in `data.cards` in the order of the calls below, so moving a call moves its card.
MusicDnaViewData musicDnaViewData (const DnaFigures& figures)
{
    using dnaview::medianCard;
    using Kind = tonvik::DnaMetricKind;

    MusicDnaViewData data;
    data.title = TRANS ("Your Music DNA");
    data.intro = TRANS ("How you make music, read from your projects: tempo, keys, size and how often you come back to a "
                        "song. Each song counts once. The colored word shows whether something changed over the years. "
                        "Click a card for details.");
    data.filter = dnaview::filterView (figures);

    const auto& filter = figures.filter;
    if (dnaview::filterIsSet (filter))
        data.scope = withPlaceholders (
            CountedText::form ((std::int64_t) figures.songCount, "Filter: FILTER. SONGS song.", "Filter: FILTER. SONGS songs."),
            { { "FILTER", dnaview::filterParts (filter, data.filter, true, false, false).joinIntoString (", ") },
              { "SONGS", count (figures.songCount) } });
    else
        data.scope = withPlaceholders (allProjectsLine ((std::int64_t) figures.songCount, (std::int64_t) figures.projectCount),
                                       { { "SONGS", count (figures.songCount) }, { "PROJECTS", count (figures.projectCount) } });

    // Needs a year bound as well as songs left out by it; with only a DAW or folder filter the
    // note stays empty.
    if ((filter.fromYear || filter.toYear) && figures.undatedFilteredOut != 0)
        data.yearFilterNote
            = withPlaceholders (TRANS ("COUNT songs have no reliable year and are not counted while a year filter is on."),
                                { { "COUNT", count (figures.undatedFilteredOut) } });

    // One song gets its own sentence and zero leaves the note empty.
    if (figures.unsureSongs == 1)
        data.undatedNote = TRANS ("1 song has no reliable year. Set it to see how your music changed over time.");
    else if (figures.unsureSongs > 1)
        data.undatedNote = withPlaceholders (TRANS ("COUNT songs have no reliable year. Set them to see how your music changed over time."),
                                             { { "COUNT", count (figures.unsureSongs) } });

    if (figures.foreignLookingSongs != 0)
        data.foreignNote = withPlaceholders (TRANS ("Songs that look like downloads, templates or tests: COUNT"),
                                             { { "COUNT", count (figures.foreignLookingSongs) } });

    // The positions here are the section numbers passed with the cards below: 0 for "Your sound",
    // 1 for "How you work".
    data.sections.add (TRANS ("Your sound"));
    data.sections.add (TRANS ("How you work"));

    // These formats repeat the decimals of the card values: one for tempo and tracks, none for the
    // share, two for density. A change to one side should be made on the other too.
    const std::function<juce::String (double)> tempoText = bpm;
    const std::function<juce::String (double)> shareText = percent;
    const std::function<juce::String (double)> tracksText = [] (double v) { return dnatext::number (v, 1); };
    const std::function<juce::String (double)> densityText = [] (double v) { return dnatext::number (v, 2); };

    const auto medianOf = TRANS ("Median of COUNT songs");
    addHistoryCard (data, medianCard (TRANS ("Tempo"), figures.tempo, bpm (figures.tempo.figure), medianOf), 0, figures.tempo,
                    Kind::value, figures, 1.0, tempoText, TRANS ("BPM"));
    // Must directly follow the tempo card, because back() is the tempo history only until another
    // history is added.
    if (const auto& spread = figures.tempo.spread)
    {
        auto& history = data.histories.back();
        history.spread = MusicDnaHistory::SpreadBand { spread->low, spread->lowerQuartile, spread->median,
                                                       spread->upperQuartile, spread->high };
        // The unit stands once, after the upper value. The lower value has no decimals and the
        // upper one up to one, so quartiles of 97.6 and 128.4 read "98 to 128.4 BPM". The second
        // sentence takes `lowest` and `highest`, not the `low` and `high` that bound the band.
        history.spreadText
            = withPlaceholders (TRANS ("Half of your songs: LOW to HIGH"),
                                { { "LOW", dnatext::number (spread->lowerQuartile, 0) }, { "HIGH", bpm (spread->upperQuartile) } })
              + ". "
              + withPlaceholders (TRANS ("All songs: LOW to HIGH"),
                                  { { "LOW", dnatext::number (spread->lowest, 0) }, { "HIGH", bpm (spread->highest) } });
    }

    // The figure is a fraction: 0.62 is shown as 62. The same factor of 100 goes to the history as
    // its scale, so card and chart agree.
    const auto minorValue = withPlaceholders (TRANS ("VALUE % minor"), { { "VALUE", dnatext::number (figures.minor.figure * 100.0, 0) } });
    addHistoryCard (data, medianCard (TRANS ("Major or minor"), figures.minor, minorValue, TRANS ("Of COUNT songs with a detected key")),
                    0, figures.minor, Kind::share, figures, 100.0, shareText, TRANS ("% minor"));

    addBarCard (data, dnaKeysCard (figures), 0);
    addBarCard (data, dnaTimeSignaturesCard (figures), 0);
    addBarCard (data, dnaSoundsCard (figures), 0);
    for (const auto& devices : figures.deviceBars)
        addBarCard (data, deviceCard (devices, figures), 0);

    addHistoryCard (data, medianCard (TRANS ("Tracks per song"), figures.tracks, dnatext::number (figures.tracks.figure, 1), medianOf),
                    1, figures.tracks, Kind::value, figures, 1.0, tracksText, TRANS ("tracks"));
    addHistoryCard (data,
                    medianCard (TRANS ("Notes per beat"), figures.density, dnatext::number (figures.density.figure, 2),
                                TRANS ("In note clips, median of COUNT songs")),
                    1, figures.density, Kind::value, figures, 1.0, densityText, TRANS ("notes per beat"));

    addBarCard (data, dnaVersionsCard (figures), 1);
    addBarCard (data, dnaDawsCard (figures), 1);
    addBarCard (data, dnaMonthsCard (figures), 1);

    // The trailing space separates this sentence from the one about periods, which is added in
    // either case.
    data.footnote = withPlaceholders (TRANS ("Each song counts once, with its newest complete version. Songs: SONGS, projects: PROJECTS."),
                                      { { "SONGS", count (figures.songCount) }, { "PROJECTS", count (figures.projectCount) } })
                    + " ";
    if (figures.periods.empty())
        data.footnote << TRANS ("Too few dated songs to compare periods.");
    else
    {
        juce::StringArray labels;
        for (const auto& period : figures.periods)
            labels.add (dnaview::periodLabel (period));
        data.footnote << withPlaceholders (TRANS ("Compared periods: PERIODS"), { { "PERIODS", labels.joinIntoString (", ") } });
    }
    return data;
}

// Gives the scope as one sentence plus, with a filter set, the parts as a list. Unlike the page's
// scope line, it names folders by the last part of their path alone, sums up seven or more, and
// capitalizes the favorites entry. Without a filter `parts` stays empty and the song count is the
// sum over the DAW choices.
MusicDnaScope dnaScope (const DnaFigures& figures)
{
    MusicDnaScope scope;
    const auto total = allSongs (figures);
    if (dnaview::filterIsSet (figures.filter))
    {
        scope.text = withPlaceholders (TRANS ("Only the songs of your filter: SONGS of TOTAL songs"),
                                       { { "SONGS", count (figures.songCount) }, { "TOTAL", count (total) } });
        scope.parts = dnaview::filterParts (figures.filter, dnaview::filterView (figures), false, true, true);
    }
    else
        scope.text = withPlaceholders (allProjectsLine ((std::int64_t) total, (std::int64_t) figures.projectCount),
                                       { { "SONGS", count (total) }, { "PROJECTS", count (figures.projectCount) } });
    return scope;
}
