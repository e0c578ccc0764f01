/*
 * Covers how project rows are gathered into songs, how versions are grouped by shared clip hashes,
 * and how a song gets its year. Rows from dnaRow are passed to buildDnaSongs, dnaVersionGroups or
 * dnaSongYear as plain vectors, and songs refer to them by index, so a row's position matters as
 * much as its id. The year tests also depend on a shared clock, which FixedNow sets and clears.
 */
#include "DnaSongRows.h"

#include "MusicDna/DnaSongYear.h"
#include "MusicDna/DnaSongs.h"
#include "MusicDna/DnaVersionGroups.h"

#include <gtest/gtest.h>

#include <set>

namespace tonvik::test
{
namespace
{
/** The songs as sets of project ids, in song order. */
std::vector<std::set<std::int64_t>> idsOf (const std::vector<DnaSong>& songs, const std::vector<DnaProject>& projects)
{
    // Sets make the comparison independent of the order of versions within a song, while the outer
    // vector still checks the order of the songs.
    std::vector<std::set<std::int64_t>> ids;
    for (const auto& song : songs)
    {
        auto& set = ids.emplace_back();
        for (const auto index : song.versions)
            set.insert (projects[index].id);
    }
    return ids;
}

TEST (DnaSongs, FolderLayouts)
{
    // groupOf maps a project id to its group id, and compared holds the ids whose content was
    // compared. The expected songs and names run in parallel, one name for each song.
    struct Case
    {
        const char* what;
        std::vector<DnaProject> projects;
        std::unordered_map<std::int64_t, std::int64_t> groupOf;
        std::unordered_set<std::int64_t> compared;
        std::vector<std::set<std::int64_t>> songs;
        std::vector<std::string> names;
    };
    // A song alone in its folder takes the folder's name; where several songs share a folder, each
    // takes a file name from its own versions. In the case with five Live sets, groups 1 and 3
    // keep their sets and set 5 is left as a third song. All rows here have the same time and no
    // notes, and the expected name is then that of the last version listed, such as "b" for sets 1
    // and 2.
    const Case cases[] = {
        { "two Live sets of one folder, not compared, are the folder's song",
          { dnaRow (1, "/m/Tune/a.als"), dnaRow (2, "/m/Tune/b.als") }, {}, {}, { { 1, 2 } }, { "Tune" } },
        { "a set not compared joins the group in its folder",
          { dnaRow (1, "/m/Tune/a.als"), dnaRow (2, "/m/Tune/b.als"), dnaRow (3, "/m/Tune/c.als") },
          { { 1, 1 }, { 2, 1 } }, { 1, 2 }, { { 1, 2, 3 } }, { "Tune" } },
        { "a compared set without a group is a song of its own; the other follows its key",
          { dnaRow (1, "/m/Tune/a.als"), dnaRow (2, "/m/Tune/b.als") }, {}, { 1 }, { { 1, 2 } }, { "Tune" } },
        { "two groups in a folder give a third set a folder song of its own",
          { dnaRow (1, "/m/Tune/a.als"), dnaRow (2, "/m/Tune/b.als"), dnaRow (3, "/m/Tune/c.als"), dnaRow (4, "/m/Tune/d.als"),
            dnaRow (5, "/m/Tune/e.als") },
          { { 1, 1 }, { 2, 1 }, { 3, 3 }, { 4, 3 } }, { 1, 2, 3, 4 }, { { 5 }, { 1, 2 }, { 3, 4 } }, { "e", "b", "d" } },
        { "two REAPER projects of one folder stay two songs",
          { dnaRow (1, "/m/Tune/a.rpp", "reaper"), dnaRow (2, "/m/Tune/b.rpp", "reaper") }, {}, {}, { { 1 }, { 2 } }, { "a", "b" } },
        { "a compared DAWproject file in a Bitwig song folder joins it",
          { dnaRow (1, "/m/Tune/Tune.bwproject", "bitwig"), dnaRow (2, "/m/Tune/Tune.dawproject", "dawproject") }, {}, { 2 },
          { { 1, 2 } }, { "Tune" } },
        { "... unless the folder holds two keys already",
          { dnaRow (1, "/m/Tune/a.bwproject", "bitwig"), dnaRow (2, "/m/Tune/b.bwproject", "bitwig"),
            dnaRow (3, "/m/Tune/c.dawproject", "dawproject") },
          {}, { 1, 2, 3 }, { { 3 }, { 1 }, { 2 } }, { "c", "a", "b" } },
        { "a DAWproject file outside a song folder is a song of its own",
          { dnaRow (1, "/m/Tune/a.dawproject", "dawproject"), dnaRow (2, "/m/Tune/b.dawproject", "dawproject") }, {}, { 1 },
          { { 1 }, { 2 } }, { "a", "b" } },
        { "a Studio One version in History joins the song's folder",
          { dnaRow (1, "/m/Tune/Tune.song", "studioone"), dnaRow (2, "/m/Tune/History/Tune (3).song", "studioone") }, {}, {},
          { { 1, 2 } }, { "Tune" } },
        { "group ids sort as text: 10 before 9",
          { dnaRow (9, "/m/a.rpp", "reaper"), dnaRow (10, "/m/b.rpp", "reaper"), dnaRow (11, "/m/c.rpp", "reaper"),
            dnaRow (12, "/m/d.rpp", "reaper") },
          { { 9, 9 }, { 11, 9 }, { 10, 10 }, { 12, 10 } }, { 9, 10, 11, 12 }, { { 10, 12 }, { 9, 11 } }, { "d", "c" } },
    };
    for (const auto& c : cases)
    {
        DnaVersionGroups groups;
        groups.groupOf = c.groupOf;
        groups.compared = c.compared;
        const auto songs = buildDnaSongs (c.projects, groups);
        EXPECT_EQ (idsOf (songs, c.projects), c.songs) << c.what;
        std::vector<std::string> names;
        for (const auto& song : songs)
            names.push_back (song.name);
        EXPECT_EQ (names, c.names) << c.what;
    }
}

TEST (DnaSongs, StandingVersionAndForeignWord)
{
    std::vector<DnaProject> projects { dnaRow (1, "/m/Tune/full.als", "ableton", 100), dnaRow (2, "/m/Tune/sketch.als", "ableton", 300),
                                       dnaRow (3, "/m/My Remake/x.als", "ableton"), dnaRow (4, "/m/Demo 3.rpp", "reaper") };
    // The sketch was saved later (300 against 100) but has 10 notes against 100 with the same
    // track count, so the fuller set stands for the song.
    projects[0].noteCount = 100;
    projects[0].trackCount = 8;
    projects[1].noteCount = 10;
    projects[1].trackCount = 8;
    const auto songs = buildDnaSongs (projects, {});
    ASSERT_EQ (songs.size(), 3u);
    EXPECT_EQ (songs[0].name, "My Remake");
    EXPECT_EQ (songs[0].foreignWord, "remake") << "from the song folder's name";
    // The representative is an index into projects, not an id: 0 is the row with id 1.
    EXPECT_EQ (songs[1].representative, 0u) << "the newer version has too few notes";
    EXPECT_EQ (songs[1].foreignWord, "");
    EXPECT_EQ (songs[2].foreignWord, "demo") << "from the file name when the folder says nothing";
}

TEST (DnaVersionGroups, OnlyTheListedProjectsAreGrouped)
{
    // Gives a project a run of consecutive hash names: firstHash 5 and hashes 5 yield h5 to h9.
    // Overlapping runs are how two inputs come to share content.
    auto input = [] (std::int64_t id, std::string folder, int firstHash, int hashes)
    {
        VersionInput in;
        in.id = id;
        in.folder = std::move (folder);
        for (int h = firstHash; h < firstHash + hashes; ++h)
            in.clipHashes.push_back ("h" + std::to_string (h));
        return in;
    };
    TonvikVersionQueries::Loaded loaded;
    // 3 bridges 1 and 2, but it is excluded.
    loaded.inputs = { input (1, "/m", 0, 5), input (2, "/m", 5, 5), input (3, "/m", 0, 10), input (4, "/m", 0, 0) };
    // These 5001 inputs fill one folder, which is too many for it to be compared. The first ten
    // carry h0 to h9, the same names as in "/m", and still end up in no group.
    for (int i = 0; i < 5001; ++i)
        loaded.inputs.push_back (input (100 + i, "/big", i, 1));
    // Id 3 has an input but no row here, so it must not take part. Inputs 1 and 2 have no hash in
    // common without it.
    std::vector<DnaProject> projects { dnaRow (1, "/m/a.x"), dnaRow (2, "/m/b.x"), dnaRow (4, "/m/d.x") };
    for (int i = 0; i < 5001; ++i)
        projects.push_back (dnaRow (100 + i, "/big/e.x"));

    auto groups = dnaVersionGroups (loaded, projects);
    EXPECT_TRUE (groups.groupOf.empty());
    // Id 4 has no hashes and the big folder is skipped, so neither counts as compared, although
    // ids 1 and 2 do without having found a partner.
    EXPECT_EQ (groups.compared, (std::unordered_set<std::int64_t> { 1, 2 })) << "no hashes, or a folder left out";

    // Once id 3 is listed, its hashes h0 to h9 overlap with both h0 to h4 and h5 to h9. This links
    // ids 1 and 2 through it, and all three carry group id 1.
    projects.push_back (dnaRow (3, "/m/c.x"));
    groups = dnaVersionGroups (loaded, projects);
    EXPECT_EQ (groups.groupOf, (std::unordered_map<std::int64_t, std::int64_t> { { 1, 1 }, { 2, 1 }, { 3, 1 } }));
}

TEST (DnaSongYear, WhereTheYearComesFrom)
{
    // Must stay alive for the whole test, since the latest accepted year follows the clock: 2025
    // passes and 2026 doesn't.
    const FixedNow now (2024);
    // 1 June 2020 by msOf's defaults. A file time of 1 January 2020 therefore lies before the
    // import but in its year, which isn't enough for a reliable year.
    const auto firstImport = msOf (2020);
    struct Case
    {
        const char* what;
        std::optional<std::int32_t> standingYear, otherYear;
        std::optional<std::int64_t> dateInFile;
        std::int64_t modified;
        std::size_t versions;
        std::optional<std::int64_t> firstImport;
        DnaSongYear expected;
    };
    // The second expected number is the source: 0 a year set on a version, 1 the date in the file,
    // 2 a file time from a year before the first import, 3 nothing reliable. dateInFile is in
    // seconds, unlike the milliseconds of modified: 1262304000 is the start of 2010, and minus
    // 36500 days from 1970 falls in January 1870.
    const Case cases[] = {
        { "the standing version's year first", 2001, 2010, std::nullopt, msOf (2019), 2, firstImport, { 2001, 0 } },
        { "a year on any version dates the song", std::nullopt, 2010, std::nullopt, msOf (2019), 2, firstImport, { 2010, 0 } },
        { "1949 is passed over", 1949, std::nullopt, std::nullopt, msOf (2019), 2, firstImport, { 2019, 2 } },
        { "next year is accepted", 2025, std::nullopt, std::nullopt, msOf (2019), 2, firstImport, { 2025, 0 } },
        { "two years from now is passed over", 2026, std::nullopt, 1262304000, msOf (2019), 2, firstImport, { 2010, 1 } },
        { "a date in the file, whatever its year", std::nullopt, std::nullopt, -86400LL * 365 * 100, msOf (2019), 1,
          std::nullopt, { 1870, 1 } },
        { "a file date before the first import with two versions", std::nullopt, std::nullopt, std::nullopt,
          msOf (2019, 12, 31), 2, firstImport, { 2019, 2 } },
        { "... of the import's own year is no reliable year", std::nullopt, std::nullopt, std::nullopt, msOf (2020, 1, 1), 2,
          firstImport, { 2020, 3 } },
        { "... with one version neither", std::nullopt, std::nullopt, std::nullopt, msOf (2015), 1, firstImport, { 2015, 3 } },
        { "... nor without an import", std::nullopt, std::nullopt, std::nullopt, msOf (2015), 2, std::nullopt, { 2015, 3 } },
        { "no file time is no year at all", std::nullopt, std::nullopt, std::nullopt, 0, 2, firstImport, { 0, 3 } },
    };
    for (const auto& c : cases)
    {
        // Index 1 is the standing version and carries the file time under test. The other row is
        // fixed at 2000, a year that no case expects, so taking the wrong row's time would show.
        std::vector<DnaProject> projects { dnaRow (1, "/m/a.x", "reaper", msOf (2000)), dnaRow (2, "/m/b.x", "reaper", c.modified) };
        projects[1].userYear = c.standingYear;
        projects[1].dateInFile = c.dateInFile;
        projects[0].userYear = c.otherYear;
        // With one version the song leaves out index 0 but keeps index 1 as its standing version.
        const auto song = c.versions == 2 ? songOf ({ 0, 1 }, 1) : songOf ({ 1 }, 1);
        EXPECT_EQ (dnaSongYear (song, projects, c.firstImport), c.expected) << c.what;
    }
}

TEST (DnaSongYear, FollowsTheClock)
{
    std::vector<DnaProject> projects { dnaRow (1, "/m/a.x") };
    projects[0].userYear = 2031;
    const auto song = songOf ({ 0 }, 0);
    {
        // In 2029 the latest accepted year is 2030, so 2031 is passed over, and with a file time
        // of 0 only kind 3 is left. The block ends this clock before the next one starts, because
        // the destructor clears the shared setting instead of restoring an earlier one.
        const FixedNow now (2029);
        EXPECT_EQ (dnaSongYear (song, projects, std::nullopt).kind, 3);
    }
    const FixedNow later (2030);
    EXPECT_EQ (dnaSongYear (song, projects, std::nullopt), (DnaSongYear { 2031, 0 }));
}
} // namespace
} // namespace tonvik::test
