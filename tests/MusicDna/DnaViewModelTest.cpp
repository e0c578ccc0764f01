/*
 * Checks the text and structure that the Music DNA view gets from its computed figures. Most tests
 * start from the small set made by twelveSongs, change the fields they need and pass it to
 * musicDnaViewData, or to the filter functions below it. Cards don't hold their charts: each
 * points by index into the histories or the bars of the same view data, so these lists have to
 * stay in step. Number formatting is tested on its own first because the card texts build on it.
 */
#include "MusicDna/DnaViewModel.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

TEST (DnaText, NumbersDropTrailingZerosAndRoundHalvesToEven)
{
    struct Case
    {
        double value;
        std::int32_t decimals;
        const char* text;
    };
    // Halves go to the even neighbour: 12.5 gives 12, 37.5 gives 38, and -1.25 with one decimal
    // gives -1.2. A value that rounds to zero loses its minus sign, as -0.04 does. With 0 decimals
    // 5e9 stops at the largest 32-bit integer, while 1e20 with one decimal is written out in full.
    const Case cases[] {
        { 64.0, 1, "64" },         { 32.5, 1, "32.5" },      { 120.0, 1, "120" },   { 121.5, 1, "121.5" },
        { 0.50, 2, "0.5" },        { 1.5, 2, "1.5" },        { 2.0, 2, "2" },       { 1.006, 2, "1.01" },
        { 12.5, 0, "12" },         { 37.5, 0, "38" },        { 13.5, 0, "14" },     { -2.5, 0, "-2" },
        { 99.4, 0, "99" },         { 1e20, 1, "100000000000000000000" },            { 0.04, 1, "0" },
        { -0.04, 1, "0" },         { -1.25, 1, "-1.2" },     { 5e9, 0, "2147483647" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (dnatext::number (c.value, c.decimals), juce::String (c.text)) << c.value << " with " << c.decimals;

    // Not a number becomes "0" instead of reaching the user as text such as "nan".
    EXPECT_EQ (dnatext::number (std::numeric_limits<double>::quiet_NaN(), 1), "0");
    // The largest double has 309 digits before the point, and its zero decimals are dropped, so
    // the length shows that no digit is lost to an exponent.
    EXPECT_EQ (dnatext::number (std::numeric_limits<double>::max(), 2).length(), 309) << "never in exponent form";
}

//==============================================================================
#include "MusicDna/DnaFigures.h"

namespace
{
using Tone = MusicDnaCard::Tone;

// Fills only the count, the figure and the kind of trend. The spread keeps its default, so a test
// that needs one sets it afterwards.
DnaCardFigures valued (std::uint64_t count, double figure, tonvik::DnaTrendKind trend = tonvik::DnaTrendKind::none)
{
    DnaCardFigures card;
    card.count = count;
    card.figure = figure;
    card.trend.kind = trend;
    return card;
}

// The baseline has no filter, no periods and no values for the metric cards. The two DAW counts
// add up to the 12 songs, and the device bars hold instruments at index 0 and effects at index 1,
// both without rows.
DnaFigures twelveSongs()
{
    DnaFigures figures;
    figures.projectCount = 15;
    figures.songCount = 12;
    figures.choices.daws = { { "ableton", 8 }, { "reaper", 4 } };
    figures.deviceBars = { DnaDeviceBars { "Go-to instruments", "-", 0, 0, {}, {} }, DnaDeviceBars { "Go-to effects", "-", 0, 0, {}, {} } };
    return figures;
}

// Returns a reference into data, so the view data has to outlive it; callers keep the data in a
// local variable first. A missing title records a failure but doesn't stop the test.
const MusicDnaCard& cardTitled (const MusicDnaViewData& data, const juce::String& title)
{
    for (const auto& card : data.cards)
        if (card.title == title)
            return card;
    // Static, so that the returned reference stays valid after the function ends.
    static const MusicDnaCard none;
    ADD_FAILURE() << "no card " << title;
    return none;
}
} // namespace

TEST (DnaViewData, ScopeAndNotesFollowTheFilterAndTheUndatedSongs)
{
    auto figures = twelveSongs();
    auto data = musicDnaViewData (figures);
    EXPECT_EQ (data.scope, "All projects: 12 songs from 15 projects.");
    EXPECT_FALSE (data.filter.filtered);
    EXPECT_TRUE (data.yearFilterNote.isEmpty());
    EXPECT_TRUE (data.undatedNote.isEmpty());
    EXPECT_TRUE (data.foreignNote.isEmpty());
    EXPECT_EQ (data.sections, juce::StringArray ({ "Your sound", "How you work" }));

    // With a filter on, the scope gives the filter and the song count and no longer mentions
    // projects.
    figures.filter.toYear = 2020;
    figures.songCount = 7;
    data = musicDnaViewData (figures);
    EXPECT_EQ (data.scope, "Filter: until 2020. 7 songs.");
    EXPECT_TRUE (data.filter.filtered);
    EXPECT_TRUE (data.yearFilterNote.isEmpty()) << "no undated song was left out";

    // The year filter note needs both a year filter and songs left out by it. The check above had
    // the filter alone and expects an empty note.
    figures.undatedFilteredOut = 3;
    figures.foreignLookingSongs = 2;
    EXPECT_EQ (musicDnaViewData (figures).yearFilterNote,
               "3 songs have no reliable year and are not counted while a year filter is on.");
    EXPECT_EQ (musicDnaViewData (figures).foreignNote, "Songs that look like downloads, templates or tests: 2");

    struct Case
    {
        std::uint64_t unsure;
        const char* note;
    };
    // One song and several songs have their own wording ("Set it", "Set them"), and zero gives no
    // note at all.
    const Case cases[] {
        { 0, "" },
        { 1, "1 song has no reliable year. Set it to see how your music changed over time." },
        { 3, "3 songs have no reliable year. Set them to see how your music changed over time." },
    };
    for (const auto& c : cases)
    {
        figures.unsureSongs = c.unsure;
        EXPECT_EQ (musicDnaViewData (figures).undatedNote, c.note) << c.unsure;
    }
}

TEST (DnaViewData, CardsStandInOrderWithTheirSectionsAndIndexes)
{
    const auto data = musicDnaViewData (twelveSongs());
    const char* const titles[] { "Tempo", "Major or minor", "Most common keys", "Time signatures", "Signature sounds",
                                 "Go-to instruments", "Go-to effects", "Tracks per song", "Notes per beat",
                                 "Versions per song", "DAWs over the years", "When you work" };
    ASSERT_EQ (data.cards.size(), std::size (titles));
    // Four histories and eight bars make up the twelve cards, one chart for each. These asserts
    // come first because the loop uses the card indexes on both lists.
    ASSERT_EQ (data.histories.size(), 4u);
    ASSERT_EQ (data.bars.size(), 8u);
    for (std::size_t i = 0; i < data.cards.size(); ++i)
    {
        const auto& card = data.cards[i];
        EXPECT_EQ (card.title, titles[i]);
        // Tempo to "Go-to effects" are the first seven cards and belong to section 0, "Your
        // sound"; the other five belong to section 1, "How you work".
        EXPECT_EQ (card.section, i < 7 ? 0 : 1) << titles[i];
        // Comparing the two conditions for inequality demands that exactly one index is set; a
        // negative index stands for no chart.
        EXPECT_NE (card.historyIndex >= 0, card.barsIndex >= 0) << titles[i] << ": a history or bars, not both";
        if (card.historyIndex >= 0)
            EXPECT_EQ (data.histories[(std::size_t) card.historyIndex].title, card.title);
        else
            EXPECT_EQ (data.bars[(std::size_t) card.barsIndex].title, card.title);
    }
    EXPECT_FALSE (cardTitled (data, "Go-to effects").inDescription);
    EXPECT_TRUE (cardTitled (data, "Tempo").inDescription);
}

TEST (DnaViewData, MetricCardsShowTheirNumbersAndTrends)
{
    struct Case
    {
        double tempo, minor, tracks, density;
        const char *tempoText, *minorText, *tracksText, *densityText;
    };
    // The minor figure is a fraction shown as a whole percentage: 0.125 is 12.5 %, which rounds to
    // the even 12, and 0.375 becomes 38. For the same reason 7.25 tracks are shown as 7.2.
    const Case cases[] {
        { 120.0, 0.125, 6.0, 1.50, "120 BPM", "12 % minor", "6", "1.5" },
        { 121.5, 0.375, 7.25, 2.00, "121.5 BPM", "38 % minor", "7.2", "2" },
    };
    for (const auto& c : cases)
    {
        auto figures = twelveSongs();
        figures.tempo = valued (10, c.tempo, tonvik::DnaTrendKind::rising);
        figures.minor = valued (9, c.minor);
        figures.tracks = valued (8, c.tracks);
        figures.density = valued (7, c.density, tonvik::DnaTrendKind::stable);
        const auto data = musicDnaViewData (figures);
        EXPECT_EQ (cardTitled (data, "Tempo").value, c.tempoText);
        EXPECT_EQ (cardTitled (data, "Major or minor").value, c.minorText);
        EXPECT_EQ (cardTitled (data, "Tracks per song").value, c.tracksText);
        EXPECT_EQ (cardTitled (data, "Notes per beat").value, c.densityText);
    }

    auto figures = twelveSongs();
    // The tracks figure is left unset on purpose, so that the card without values can be checked
    // at the end of this test.
    figures.tempo = valued (10, 120, tonvik::DnaTrendKind::rising);
    figures.minor = valued (9, 0.5);
    figures.density = valued (7, 1, tonvik::DnaTrendKind::stable);
    const auto data = musicDnaViewData (figures);
    const auto& tempo = cardTitled (data, "Tempo");
    EXPECT_EQ (tempo.detail, "Median of 10 songs");
    EXPECT_EQ (tempo.state, "Rising");
    EXPECT_EQ (tempo.trendWord, "Rising");
    EXPECT_EQ (tempo.tone, Tone::changed);
    EXPECT_EQ (cardTitled (data, "Major or minor").detail, "Of 9 songs with a detected key");
    // A metric with values but no trend has a neutral tone, while a stable trend has a tone of its
    // own.
    EXPECT_EQ (cardTitled (data, "Major or minor").tone, Tone::none);
    EXPECT_EQ (cardTitled (data, "Notes per beat").detail, "In note clips, median of 7 songs");
    EXPECT_EQ (cardTitled (data, "Notes per beat").tone, Tone::stable);

    // A metric without values still has its history.
    const auto& tracks = cardTitled (data, "Tracks per song");
    EXPECT_EQ (tracks.value, "-");
    EXPECT_EQ (tracks.detail, "No song has this value");
    EXPECT_EQ (tracks.tone, Tone::none);
    EXPECT_TRUE (tracks.state.isEmpty());
    EXPECT_TRUE (tracks.trendWord.isEmpty());
    // Has to hold before the cast below, which would turn a negative index into a huge one.
    ASSERT_GE (tracks.historyIndex, 0);
    EXPECT_EQ (data.histories[(std::size_t) tracks.historyIndex].unit, "tracks");
}

TEST (DnaViewData, OnlyTheTempoHistoryGetsASpreadAndOnlyFromFourValues)
{
    auto figures = twelveSongs();
    // Tempo is the first card with a history, so its chart is histories[0] throughout this test.
    figures.tempo = valued (3, 120);
    auto data = musicDnaViewData (figures);
    EXPECT_FALSE (data.histories[0].spread.has_value()) << "fewer than four values";
    EXPECT_TRUE (data.histories[0].spreadText.isEmpty());

    figures.tempo = valued (20, 112);
    // The values are minimum, quartiles around the median, maximum, and then the two ends of the
    // drawn band. The chart therefore runs from 80 to 160, while the text names the full range of
    // 70 to 174.
    figures.tempo.spread = tonvik::DnaSpread { 70, 96, 112, 128.5, 174, 80, 160 };
    // Tracks gets a complete spread with enough values too, so the loop at the end proves that the
    // view leaves it out rather than lacking the data.
    figures.tracks = valued (20, 6);
    figures.tracks.spread = tonvik::DnaSpread { 1, 2, 6, 8, 12, 1, 11 };
    data = musicDnaViewData (figures);
    ASSERT_TRUE (data.histories[0].spread.has_value());
    const auto& band = *data.histories[0].spread;
    EXPECT_EQ (std::vector<double> ({ band.low, band.lowerQuartile, band.median, band.upperQuartile, band.high }),
               std::vector<double> ({ 80, 96, 112, 128.5, 160 }));
    EXPECT_EQ (data.histories[0].spreadText, "Half of your songs: 96 to 128.5 BPM. All songs: 70 to 174 BPM");
    for (std::size_t i = 1; i < data.histories.size(); ++i)
        EXPECT_FALSE (data.histories[i].spread.has_value()) << data.histories[i].title;
}

TEST (DnaViewData, FolderNamesTellApartEqualBaseNamesAndKeepLostFolders)
{
    auto figures = twelveSongs();
    // Two of the folders end in "Projects", so they need their parent's name to be told apart,
    // while "Beats" is unique and stays short.
    figures.choices.folders = { "/m/A/Projects", "/m/B/Projects", "/m/Beats" };
    figures.choices.folderSongs = { { "/m/A/Projects", 5 }, { "/m/Beats", 2 } };
    // "/m/Gone" is in the filter but not among the choices. It must still be listed, after the
    // others, or the user couldn't see and undo that part of the filter.
    figures.filter.folders = { "/m/B/Projects", "/m/Gone" };
    const auto view = dnaview::filterView (figures);
    ASSERT_EQ (view.folders.size(), 4u);
    // "/m/B/Projects" has no entry in folderSongs and shows 0 songs. The lost folder comes with an
    // empty name, which marks it apart from the known ones.
    const std::tuple<const char*, const char*, int, bool> expected[] {
        { "/m/A/Projects", "A/Projects", 5, false },
        { "/m/B/Projects", "B/Projects", 0, true },
        { "/m/Beats", "Beats", 2, false },
        { "/m/Gone", "", 0, true },
    };
    for (std::size_t i = 0; i < view.folders.size(); ++i)
    {
        const auto& [path, name, songs, selected] = expected[i];
        EXPECT_EQ (view.folders[i].path, path);
        EXPECT_EQ (view.folders[i].name, name);
        EXPECT_EQ (view.folders[i].songs, songs);
        EXPECT_EQ (view.folders[i].selected, selected) << path;
    }

    // The scope names folders as the view does; the description request by their base names.
    EXPECT_EQ (musicDnaViewData (figures).scope, "Filter: B/Projects, Gone. 12 songs.");
    // "/m/B/Projects" becomes plain "Projects" here, without its parent, and the lost folder keeps
    // its base name in both texts.
    EXPECT_EQ (dnaScope (figures).parts, juce::StringArray ({ "Projects", "Gone" }));
}

TEST (DnaViewData, FilterPartsInOrderAndFoldersShortenedFromSeven)
{
    DnaFilter filter;
    // The DAWs are given in the opposite order to the one expected, so the parts don't depend on
    // the order of insertion. They also appear under their display names.
    filter.daws = { "reaper", "ableton" };
    filter.favoritesOnly = true;
    filter.fromYear = 2015;
    filter.toYear = 2019;
    EXPECT_EQ (dnaview::filterParts (filter, {}, false, true, false),
               juce::StringArray ({ "Ableton Live", "REAPER", "2015-2019", "favorites only" }));

    struct Years
    {
        std::optional<std::int32_t> from, to;
        const char* text;
    };
    // Equal ends shrink to a single year, and an open end is put into words instead of leaving a
    // dangling dash.
    const Years years[] { { 2020, 2020, "2020" }, { 2020, {}, "from 2020" }, { {}, 2020, "until 2020" } };
    for (const auto& y : years)
    {
        DnaFilter only;
        only.fromYear = y.from;
        only.toYear = y.to;
        EXPECT_EQ (dnaview::filterParts (only, {}, false, false, false), juce::StringArray (y.text));
    }

    // Seven folders are one more than are listed by name, so the short form gives just their
    // number. The last argument decides whether the favorites part starts with a capital.
    DnaFilter folders;
    for (int i = 0; i < 7; ++i)
        folders.folders.insert ("/m/f" + std::to_string (i));
    folders.favoritesOnly = true;
    EXPECT_EQ (dnaview::filterParts (folders, {}, false, true, true), juce::StringArray ({ "7 folders", "Favorites only" }));
    EXPECT_EQ (dnaview::filterParts (folders, {}, false, false, true).size(), 8) << "without shortFolders every name";
    // Six folders remain, and the short form names each of them again.
    folders.folders.erase ("/m/f6");
    EXPECT_EQ (dnaview::filterParts (folders, {}, false, true, true),
               juce::StringArray ({ "f0", "f1", "f2", "f3", "f4", "f5", "Favorites only" }));
}

TEST (DnaViewData, FilterViewMarksChoicesAndTheChosenPeriod)
{
    auto figures = twelveSongs();
    figures.choices.years = { { 2019, 3 }, { 2020, 4 } };
    // A period counts as selected when the filter has its exact ends, as with 2015 and 2019 here.
    // The one that starts and ends in 2020 is labelled with the single year.
    figures.choices.periods = { { 2015, 2019 }, { 2020, 2020 } };
    figures.filter.daws = { "reaper" };
    figures.filter.fromYear = 2015;
    figures.filter.toYear = 2019;
    const auto view = dnaview::filterView (figures);
    ASSERT_EQ (view.daws.size(), 2u);
    EXPECT_FALSE (view.daws[0].selected);
    EXPECT_TRUE (view.daws[1].selected);
    // The song count comes from the DAW choices of the baseline, where "reaper" has 4.
    EXPECT_EQ (view.daws[1].songs, 4);
    ASSERT_EQ (view.periods.size(), 2u);
    EXPECT_EQ (view.periods[0].label, "2015-2019");
    EXPECT_TRUE (view.periods[0].selected);
    EXPECT_EQ (view.periods[1].label, "2020");
    EXPECT_FALSE (view.periods[1].selected);
    EXPECT_EQ (view.years.size(), 2u);
    EXPECT_EQ (view.fromYear, 2015);
}

TEST (DnaViewData, FootnoteNamesTheComparedPeriods)
{
    auto figures = twelveSongs();
    const juce::String counted = "Each song counts once, with its newest complete version. Songs: 12, projects: 15. ";
    EXPECT_EQ (musicDnaViewData (figures).footnote, counted + "Too few dated songs to compare periods.");
    // Without periods the footnote gives the reason for the missing comparison; with them it lists
    // each one after the same opening sentence.
    figures.periods = { { 2015, 2019 }, { 2020, 2024 } };
    EXPECT_EQ (musicDnaViewData (figures).footnote, counted + "Compared periods: 2015-2019, 2020-2024");
}

TEST (DnaViewData, DeviceCardsNameTheTopPluginItsShareAndTheNextOnes)
{
    auto figures = twelveSongs();
    figures.periods = { { 2015, 2019 }, { 2020, 2024 } };
    DnaDeviceBars instruments;
    instruments.title = "Go-to instruments";
    instruments.top = "Serum";
    // 5 of 8 readable songs are 62.5 %, which rounds to the even 62 in the card's detail.
    instruments.topSongs = 5;
    instruments.readableSongs = 8;
    instruments.next = { "Diva", "Operator (Ableton Live)" };
    // The numbers in braces are songs per period and add up to the row's total: Serum's 2 and 3
    // make 5. They have to match the two periods set above, since those label the columns.
    instruments.sections = { { "Third-party plugins", { { "Serum", 5, { 2, 3 } }, { "Diva", 2, { 0, 2 } } } },
                             { "DAW devices", { { "Operator (Ableton Live)", 1, { 1, 0 } } } } };
    figures.deviceBars[0] = instruments;
    // Together with the 8 readable songs these make up the 12 of the baseline. They are left out
    // of the share and named in the note under the bars.
    figures.songsWithoutDevices = 4;
    const auto data = musicDnaViewData (figures);

    const auto& card = cardTitled (data, "Go-to instruments");
    EXPECT_EQ (card.value, "Serum");
    // The middle dot takes two bytes in UTF-8, so the text is decoded explicitly; JUCE's plain
    // constructor for char pointers expects ASCII.
    EXPECT_EQ (card.detail, juce::String::fromUTF8 ("in 62 % of readable songs \xc2\xb7 Then Diva, Operator (Ableton Live)"));
    const auto& bars = data.bars[(std::size_t) card.barsIndex];
    EXPECT_EQ (bars.columnLabels, juce::StringArray ({ "2015-2019", "2020-2024" }));
    ASSERT_EQ (bars.deviceSections.size(), 2u);
    EXPECT_EQ (bars.deviceSections[0].title, "Third-party plugins");
    EXPECT_EQ (bars.deviceSections[1].title, "DAW devices");
    EXPECT_EQ (bars.deviceSections[0].rows[1].countText, "2");
    EXPECT_EQ (bars.deviceSections[0].rows[0].perPeriod, std::vector<double> ({ 2, 3 }));
    EXPECT_EQ (bars.extraNote, "Songs without readable plugins are not counted: 4");

    // No row: "-" and still its bars with the periods.
    const auto& effects = cardTitled (data, "Go-to effects");
    EXPECT_EQ (effects.value, "-");
    EXPECT_EQ (effects.detail, "No song has this value");
    EXPECT_EQ (data.bars[(std::size_t) effects.barsIndex].columnLabels.size(), 2);
}
