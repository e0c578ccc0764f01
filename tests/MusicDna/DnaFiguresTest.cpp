/*
 * Checks the figures computed from projects and songs, first the single values per project, then
 * the whole result with and without a filter, and last the rows of the years list made from it.
 * dnaFigures takes the lists directly, while dnaFiguresFor takes a library and narrows it by a
 * filter first. A song holds indexes into the project list and names one of them as its standing
 * version, whose values count on the cards. Tests that depend on years hold a FixedNow for their
 * whole length.
 */
#include "DnaSongRows.h"

#include "MusicDna/DnaFigures.h"
#include "MusicDna/Reading/DnaLibraryRead.h"
#include "MusicDna/DnaYearRows.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
DnaProject keyed (std::int64_t id, std::optional<std::string> key)
{
    auto project = dnaRow (id, "/k.x");
    project.songKey = std::move (key);
    return project;
}

DnaProject notes (std::optional<std::int64_t> count, std::optional<std::int64_t> ticks)
{
    auto project = dnaRow (1, "/n.x");
    project.noteCount = count;
    project.usedTicks = ticks;
    return project;
}

TEST (DnaFigures, MinorAndDensityValues)
{
    EXPECT_EQ (minorOf (keyed (1, "A minor")), 1.0);
    EXPECT_EQ (minorOf (keyed (1, "C major")), 0.0);
    EXPECT_EQ (minorOf (keyed (1, "major or minor")), 1.0) << "minor is looked for first";
    EXPECT_EQ (minorOf (keyed (1, "A Minor")), std::nullopt) << "case counts";
    EXPECT_EQ (minorOf (keyed (1, "Dorian")), std::nullopt);
    EXPECT_EQ (minorOf (keyed (1, std::nullopt)), std::nullopt);

    // The length is counted in units of 960 ticks: 96 notes over 48 units give 2.0.
    EXPECT_EQ (densityOf (notes (96, 960 * 48)), 2.0);
    EXPECT_EQ (densityOf (notes (0, 960)), 0.0) << "no notes over a used length is a value";
    // A used length of 0 has no density, which also keeps the division from being one by zero.
    EXPECT_EQ (densityOf (notes (5, 0)), std::nullopt);
    EXPECT_EQ (densityOf (notes (std::nullopt, 960)), std::nullopt);
    EXPECT_EQ (densityOf (notes (5, std::nullopt)), std::nullopt);
}

TEST (DnaFigures, EmptyResult)
{
    const FixedNow now (2024);
    DnaLibrary library;
    library.projects = { dnaRow (1, "/a.rpp", "reaper") };
    library.songs = { songOf ({ 0 }, 0) };
    library.excludedCount = 3;
    DnaFilter nothing;
    // No project is from this DAW, so the filter leaves no song. The project count and the
    // excluded count still describe the library as a whole.
    nothing.daws = { "cubase" };
    const auto figures = dnaFiguresFor (library, nothing);
    EXPECT_EQ (figures.projectCount, 1u);
    EXPECT_EQ (figures.excludedProjects, 3u);
    // The counts are unsigned, so one comparison of their sum with 0 covers them all.
    EXPECT_EQ (figures.songCount + figures.datedSongs + figures.plausibleSongs + figures.unsureSongs + figures.multiVersionSongs, 0u);
    EXPECT_TRUE (figures.periods.empty());
    for (const auto* card : { &figures.tempo, &figures.minor, &figures.tracks, &figures.density })
    {
        EXPECT_EQ (card->count, 0u);
        EXPECT_EQ (card->figure, 0.0);
        EXPECT_FALSE (card->spread.has_value());
        EXPECT_EQ (card->trend.kind, DnaTrendKind::none);
    }
    EXPECT_EQ (figures.medianVersions + figures.medianVersionDays, 0.0);
    EXPECT_TRUE (figures.commonKeys.empty() && figures.songYears.empty() && figures.songRefs.empty());
    EXPECT_EQ (figures.filter, nothing);
    // The device bars stay in place without songs and show a dash.
    ASSERT_EQ (figures.deviceBars.size(), 2u);
    EXPECT_EQ (figures.deviceBars[0].top, "-");
}

TEST (DnaFigures, CardsCountTheStandingVersions)
{
    const FixedNow now (2024);
    std::vector<DnaProject> projects;
    // Ids follow the position in the list, starting at 1. All projects share one file time and one
    // density, 960 notes over 480 units, so that only the arguments make a difference.
    auto add = [&] (std::optional<double> tempo, std::optional<std::string> key, std::int64_t tracks, std::optional<std::int32_t> year)
    {
        auto project = dnaRow ((std::int64_t) projects.size() + 1, "/p.x", "reaper", msOf (2010));
        project.tempo = tempo;
        project.songKey = std::move (key);
        project.trackCount = tracks;
        project.userYear = year;
        project.noteCount = 960;
        project.usedTicks = 960 * 480;
        projects.push_back (std::move (project));
    };
    add (100, "A minor", 4, 2019);
    add (120, "C major", 6, std::nullopt); // no reliable year
    add (std::nullopt, "D minor", 0, 2020);
    add (140, "Dorian", 8, std::nullopt);
    add (90, "A minor", 2, 2021);
    // A richer older version of song 0 must not count.
    add (300, "E major", 99, 2000);
    // Song "b" has two versions, and its standing one is index 0. The values of index 5, such as
    // the tempo of 300, would shift the medians below if they counted.
    std::vector<DnaSong> songs { songOf ({ 0, 5 }, 0, "b"), songOf ({ 1 }, 1, "a"), songOf ({ 2 }, 2, "c"),
                                 songOf ({ 3 }, 3, "a"), songOf ({ 4 }, 4, "d") };

    const auto figures = dnaFigures (projects, songs, std::nullopt, {});
    EXPECT_EQ (figures.songCount, 5u);
    // Counts all versions, while the song count above takes each song once.
    EXPECT_EQ (figures.projectCount, 6u);
    EXPECT_EQ (figures.datedSongs, 3u);
    EXPECT_EQ (figures.unsureSongs, 2u);

    EXPECT_EQ (figures.tempo.count, 4u) << "a song without tempo is missing from the tempo card only";
    // The tempos are 90, 100, 120 and 140, so the median is the mean of the middle two.
    EXPECT_EQ (figures.tempo.figure, 110.0);
    ASSERT_TRUE (figures.tempo.spread.has_value());
    EXPECT_EQ (figures.tempo.spread->lowest, 90.0);
    // Three songs are dated, but the one from 2020 has no tempo and gives no dot either.
    EXPECT_EQ (figures.tempo.dots, (std::vector<DnaDot> { { 2019, 100, false }, { 2021, 90, false } })) << "undated: no dot";
    EXPECT_EQ (figures.tracks.count, 5u) << "0 tracks is a value";
    EXPECT_EQ (figures.tracks.figure, 4.0);
    EXPECT_EQ (figures.minor.count, 4u) << "Dorian names neither";
    // Three of the four keys that name major or minor are minor.
    EXPECT_EQ (figures.minor.figure, 0.75);
    EXPECT_FALSE (figures.minor.spread.has_value()) << "no spread for a share";
    EXPECT_EQ (figures.density.figure, 2.0);
    // Any key text counts here, also "Dorian". Equal counts are in byte order, where the space in
    // "D minor" comes before the "o" of "Dorian".
    EXPECT_EQ (figures.commonKeys, (std::vector<std::pair<std::string, std::uint64_t>> {
                                       { "A minor", 2 }, { "C major", 1 }, { "D minor", 1 }, { "Dorian", 1 } }));

    std::vector<std::string> names;
    for (const auto& row : figures.songYears)
        names.push_back (row.name);
    EXPECT_EQ (names, (std::vector<std::string> { "a", "a", "b", "c", "d" })) << "sorted by name, same names twice";

    EXPECT_EQ (figures.multiVersionSongs, 1u);
    // Only songs with more than one version enter this median. With the four single ones it would
    // be 1.
    EXPECT_EQ (figures.medianVersions, 2.0);
    EXPECT_EQ (figures.medianVersionDays, 0.0) << "versions of one file time";

    auto fewer = songs;
    // The first three songs have the tempos 100, 120 and none, so two values remain, too few for a
    // spread.
    fewer.resize (3);
    EXPECT_FALSE (dnaFigures (projects, fewer, std::nullopt, {}).tempo.spread.has_value()) << "2 values";
}

TEST (DnaFigures, PeriodsAndTrends)
{
    const FixedNow now (2024);
    // The larger library has its trends tested on a thread of their own, the smaller on the spot.
    for (const std::size_t count : { 32u, 160u })
    {
        // For 32 songs this gives 15 early, 15 late and 2 undated ones; for 160 it is 75, 83 and
        // 2.
        const std::size_t early = count * 15 / 32, undated = 2;
        std::vector<DnaProject> projects;
        std::vector<DnaSong> songs;
        for (std::size_t i = 0; i < count; ++i)
        {
            auto project = dnaRow ((std::int64_t) i + 1, "/p.x", "reaper", msOf (2015));
            project.userYear = i < early ? 2018 : 2021;
            // Must come after the year is set above, as it takes the year away from the last two
            // songs again. They keep their tempo of 150.
            if (i >= count - undated)
                project.userYear.reset();
            project.tempo = i < early ? 100.0 : 150.0;
            project.trackCount = 4;
            projects.push_back (project);
            songs.push_back (songOf ({ i }, i));
        }
        const auto figures = dnaFigures (projects, songs, msOf (2020), {});
        // The years between 2018 and 2021 have no songs and belong to neither period.
        ASSERT_EQ (figures.periods, (std::vector<DnaPeriod> { { 2018, 2018 }, { 2021, 2021 } })) << count;
        ASSERT_EQ (figures.tempo.periodValues.size(), 2u);
        EXPECT_EQ (figures.tempo.periodValues[0].size(), early);
        EXPECT_EQ (figures.tempo.periodValues[1].size(), count - undated - early) << "the undated songs are in no period";
        EXPECT_EQ (figures.tempo.count, count) << "but in the count";
        EXPECT_EQ (figures.tempo.trend.kind, DnaTrendKind::rising) << count;
        EXPECT_EQ (figures.tracks.trend.kind, DnaTrendKind::stable) << count;
        EXPECT_EQ (figures.minor.trend.kind, DnaTrendKind::none) << "no song has a key";
        EXPECT_EQ (figures.distributions.dawsPerPeriod.size(), 2u);
    }
}

TEST (DnaFigures, ForAFilter)
{
    const FixedNow now (2024);
    DnaLibrary library;
    library.projects = { dnaRow (1, "/imp/Tune/Tune.als", "ableton", msOf (2015)), dnaRow (2, "/imp/Tune/Tune 2.als", "ableton", msOf (2016)),
                         dnaRow (3, "/imp/x.rpp", "reaper", msOf (2019)),          dnaRow (4, "/imp/y.rpp", "reaper", msOf (2020)),
                         dnaRow (5, "/imp/z.rpp", "reaper", msOf (2023)) };
    // Index 1 is the standing version of "Tune", so its signature, file time and folder are the
    // ones that reach the song reference.
    library.projects[1].timeSignature = "3/4";
    library.projects[1].userYear = 2016;
    library.projects[2].userYear = 2019;
    // The date in the file is in seconds, msOf gives milliseconds.
    library.projects[3].dateInFile = msOf (2020) / 1000;
    library.songs = { songOf ({ 0, 1 }, 1, "Tune"), songOf ({ 2 }, 2, "x"), songOf ({ 3 }, 3, "y"), songOf ({ 4 }, 4, "z") };
    library.songs[3].foreignWord = "demo";
    library.firstImport = msOf (2021);
    // Made over all songs before any filter. "z" gets no year, so the list has 2016, 2019 and
    // 2020.
    library.choices = dnaFilterChoices (library.songs, library.projects, library.firstImport, { "/imp" });
    ASSERT_EQ (library.choices.years.size(), 3u);

    DnaFilter filter;
    filter.daws = { "reaper" };
    filter.fromYear = 2020;
    const auto figures = dnaFiguresFor (library, filter);
    // The DAW drops "Tune", the first year drops "x" from 2019, and "z" passes the DAW but has no
    // year to test. Only "y" is left.
    EXPECT_EQ (figures.songCount, 1u);
    EXPECT_EQ (figures.undatedFilteredOut, 1u) << "z has no reliable year";
    // 2016 stays in the list with 0, because its only song fails the DAW test.
    EXPECT_EQ (figures.choices.years, (std::vector<std::pair<std::int32_t, std::uint64_t>> { { 2016, 0 }, { 2019, 1 }, { 2020, 1 } }))
        << "the years under the other settings, whatever years are chosen";
    filter.fromYear.reset();
    EXPECT_EQ (dnaFiguresFor (library, filter).choices.years, figures.choices.years) << "and with no years chosen";
    ASSERT_EQ (figures.songRefs.size(), 1u);
    // This is the project's id, not its index, which is 3.
    EXPECT_EQ (figures.songRefs[0].projectId, 4);
    EXPECT_FALSE (figures.songRefs[0].inImportFolder);

    const auto all = dnaFiguresFor (library, {});
    ASSERT_EQ (all.songRefs.size(), 4u);
    EXPECT_EQ (all.foreignLookingSongs, 1u);
    EXPECT_TRUE (all.songRefs[3].looksForeign);
    EXPECT_EQ (all.songRefs[0].timeSignature, "3/4");
    EXPECT_EQ (all.songRefs[0].modified, msOf (2016));
    EXPECT_FALSE (all.songRefs[0].inImportFolder) << "/imp/Tune is no import folder";
    EXPECT_EQ (all.choices.years.size(), 3u);

    library.choices.folders.push_back ("/imp/Tune");
    // The projects and songs are unchanged; listing the song's own folder is enough to turn the
    // flag on.
    EXPECT_TRUE (dnaFiguresFor (library, {}).songRefs[0].inImportFolder);
    library.projects[1].timeSignatureAutomated = true;
    // A signature that changes within the project is passed on as empty, although the text "3/4"
    // is still stored.
    EXPECT_EQ (dnaFiguresFor (library, {}).songRefs[0].timeSignature, "");
}

TEST (DnaYearRows, RowsOfTheYearsList)
{
    const FixedNow now (2024);
    std::vector<DnaProject> projects { dnaRow (1, "/m/Tune/a.als", "ableton", msOf (2017)), dnaRow (2, "/m/Tune/b.als", "ableton", 0),
                                       dnaRow (3, "/m/Old/c.als", "ableton", 0) };
    projects[1].userYear = 2019;
    // The first project belongs to two songs here. In "Tune" it is only the older version, in the
    // second song it is the standing one, so its file time of 2017 shows in that row alone.
    const auto figures = dnaFigures (projects, { songOf ({ 0, 1 }, 1, "Tune"), songOf ({ 0 }, 0, "Ä"), songOf ({ 2 }, 2, "Ö") },
                                     std::nullopt, {});
    const auto rows = dnaYearRows (figures);
    ASSERT_EQ (rows.size(), 3u);
    EXPECT_EQ (rows[0].name, "Tune");
    // The file year comes from the standing version. The older version's 2017 does not step in for
    // it.
    EXPECT_EQ (rows[0].fileYear, "") << "a file time of 0";
    EXPECT_EQ (rows[0].folder, "Tune");
    EXPECT_EQ (rows[0].daw, "ableton");
    EXPECT_EQ (rows[0].versionUids, juce::StringArray ("uid1", "uid2"));
    EXPECT_EQ (rows[0].firstUid, "uid1");
    EXPECT_EQ (rows[0].year, "2019");
    // Kind 0 is a year set by hand, kind 3 one that is not reliable.
    EXPECT_EQ (rows[0].kind, 0);
    EXPECT_EQ (rows[1].name, juce::String::fromUTF8 ("Ä"));
    EXPECT_EQ (rows[1].fileYear, "2017");
    EXPECT_EQ (rows[1].year, "2017") << "a year that is not reliable is shown too";
    EXPECT_EQ (rows[1].kind, 3);
    EXPECT_EQ (rows[2].name, juce::String::fromUTF8 ("Ö"));
    EXPECT_EQ (rows[2].year, "") << "no file time and no year set: undated, not 1970";
    EXPECT_EQ (rows[2].kind, 3);
}
} // namespace
} // namespace tonvik::test
