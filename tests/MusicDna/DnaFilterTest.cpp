/*
 * Checks which songs a filter keeps and which choices the filter can offer. The smaller rules come
 * first, whether a path lies in a folder and which DAW a song counts under, then filterDnaSongs
 * and dnaFilterChoices as a whole. Most tests walk through a table of cases, and each failure
 * prints the case it belongs to.
 */
#include "DnaSongRows.h"

#include "MusicDna/DnaFilter.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// Keeps the order of the filtered songs, so comparing the names also checks that filtering does
// not reorder them.
std::vector<std::string> namesOf (const DnaFiltered& filtered)
{
    std::vector<std::string> names;
    for (const auto& song : filtered.songs)
        names.push_back (song.name);
    return names;
}

TEST (DnaFilter, InsideAFolder)
{
    struct Case
    {
        const char* path;
        const char* folder;
        bool inside;
    };
    // A folder matches only up to a separator, which keeps "/musicx" out of "/music", and a folder
    // does not lie inside itself. Both slashes count as separators, and case matters for Windows
    // paths too.
    const Case cases[] = {
        { "/music/a.als", "/music", true },     { "/music/deep/er/a.als", "/music", true },
        { "/musicx/a.als", "/music", false },   { "/music", "/music", false },
        { "C:\\Music\\a.als", "C:\\Music", true }, { "C:\\Music/a.als", "C:\\Music", true },
        { "c:\\music\\a.als", "C:\\Music", false }, { "/Music/a.als", "/music", false },
        { "", "/music", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (liesInside (c.path, c.folder), c.inside) << c.path << " in " << c.folder;
}

TEST (DnaFilter, SongDaw)
{
    std::vector<DnaProject> projects { dnaRow (1, "/a.als", "ableton", 100), dnaRow (2, "/b.bwproject", "bitwig", 100),
                                       dnaRow (3, "/c.dawproject", "dawproject", 900), dnaRow (4, "/d.dawproject", "dawproject", 50) };
    // The standing version is the exchange file at index 2, but the song has another version from
    // a real DAW, and that one decides. Only a song made up of such files counts under
    // "dawproject".
    EXPECT_EQ (songDaw (songOf ({ 0, 2 }, 2), projects), "ableton") << "an export's song counts under its DAW";
    EXPECT_EQ (songDaw (songOf ({ 0, 1, 2 }, 2), projects), "ableton") << "equal times: the earlier version";
    EXPECT_EQ (songDaw (songOf ({ 2, 3 }, 2), projects), "dawproject");
    EXPECT_EQ (songDaw (songOf ({ 0, 2 }, 0), projects), "ableton");
}

TEST (DnaFilter, Tests)
{
    const FixedNow now (2024);
    const auto firstImport = msOf (2022);
    std::vector<DnaProject> projects {
        dnaRow (1, "/m/A/a1.als", "ableton", msOf (2018)), dnaRow (2, "/m/A/a2.als", "ableton", msOf (2018)),
        dnaRow (3, "/m/B/b.rpp", "reaper", msOf (2023)),   dnaRow (4, "/x/c.rpp", "reaper", msOf (2015)),
        dnaRow (5, "/m/B/d.bwproject", "bitwig", msOf (2010)),
    };
    // The favourite is the older version of "a", not its standing one at index 1.
    projects[0].favorite = true;
    projects[4].userYear = 2020;
    // "a" is dated by its file (kind 2), "b" and "c" are undated, "d" was set to 2020 by hand.
    const std::vector<DnaSong> songs { songOf ({ 0, 1 }, 1, "a"), songOf ({ 2 }, 2, "b"), songOf ({ 3 }, 3, "c"),
                                       songOf ({ 4 }, 4, "d") };
    struct Case
    {
        const char* what;
        DnaFilter filter;
        std::vector<std::string> kept;
        std::uint64_t undatedLeftOut;
    };
    // Fields a case does not name keep their defaults and test nothing. The last number counts
    // songs dropped for want of a year: from 2019 on, "a" is dropped as well, but as a dated song
    // from 2018 it is not among the 2. In the last case the DAW has already dropped "b" and "c",
    // so the number is 0.
    const Case cases[] = {
        { "no filter keeps every song", {}, { "a", "b", "c", "d" }, 0 },
        { "DAWs", { .daws = { "reaper", "bitwig" } }, { "b", "c", "d" }, 0 },
        { "a DAW no song has", { .daws = { "cubase" } }, {}, 0 },
        { "folders, by the standing version", { .folders = { "/m/B", "/x" } }, { "b", "c", "d" }, 0 },
        { "one favourite version is enough", { .favoritesOnly = true }, { "a" }, 0 },
        { "only a last year drops the undated songs", { .toYear = 2020 }, { "a", "d" }, 2 },
        { "both bounds are inclusive", { .fromYear = 2018, .toYear = 2018 }, { "a" }, 2 },
        { "a first year", { .fromYear = 2019 }, { "d" }, 2 },
        { "undated songs count only when every other test passed", { .daws = { "ableton" }, .toYear = 2030 }, { "a" }, 0 },
    };
    for (const auto& c : cases)
    {
        const auto filtered = filterDnaSongs (songs, projects, firstImport, c.filter);
        EXPECT_EQ (namesOf (filtered), c.kept) << c.what;
        EXPECT_EQ (filtered.undatedLeftOut, c.undatedLeftOut) << c.what;
    }
}

TEST (DnaFilter, Choices)
{
    const FixedNow now (2024);
    std::vector<DnaProject> projects {
        dnaRow (1, "/m/A/a1.als", "ableton"),    dnaRow (2, "/m/A/old/a2.als", "ableton"), dnaRow (3, "/m/B/b.rpp", "reaper"),
        dnaRow (4, "/n/c.dawproject", "dawproject"),
    };
    projects[0].userYear = 2019;
    projects[2].userYear = 2019;
    projects[3].userYear = 2021;
    // The first song stands in "/m/A", and only its other version lies in "/m/A/old". That folder
    // therefore holds a project but no song of its own.
    const std::vector<DnaSong> songs { songOf ({ 0, 1 }, 0), songOf ({ 2 }, 2), songOf ({ 3 }, 3) };
    const auto choices = dnaFilterChoices (songs, projects, std::nullopt, { "/e", "/m", "/m/A", "/m/A/old", "/n" });

    EXPECT_EQ (choices.daws, (std::vector<std::pair<std::string, std::uint64_t>> { { "ableton", 1 }, { "dawproject", 1 }, { "reaper", 1 } }));
    // Years are counted per song through the standing version, so the two songs from 2019 share
    // one entry.
    EXPECT_EQ (choices.years, (std::vector<std::pair<std::int32_t, std::uint64_t>> { { 2019, 2 }, { 2021, 1 } }));
    EXPECT_TRUE (choices.periods.empty()) << "too few dated songs";
    EXPECT_EQ (choices.folders, (std::vector<std::string> { "/m", "/m/A", "/m/A/old", "/n" })) << "/e holds no project";
    EXPECT_EQ (choices.folderSongs, (std::vector<std::pair<std::string, std::uint64_t>> {
                                        { "/m", 2 }, { "/m/A", 1 }, { "/m/A/old", 0 }, { "/n", 1 } }))
        << "nested folders both count; a folder of other versions only is offered with 0";

    std::vector<DnaProject> many;
    std::vector<DnaSong> manySongs;
    for (int i = 0; i < 30; ++i)
    {
        many.push_back (dnaRow (i + 1, "/p/" + std::to_string (i) + ".rpp", "reaper"));
        // 15 songs in each of two years are enough for periods, one per year, while the three
        // dated songs above gave none.
        many.back().userYear = i < 15 ? 2019 : 2020;
        manySongs.push_back (songOf ({ (std::size_t) i }, (std::size_t) i));
    }
    EXPECT_EQ (dnaFilterChoices (manySongs, many, std::nullopt, {}).periods,
               (std::vector<DnaPeriod> { { 2019, 2019 }, { 2020, 2020 } }));
}
} // namespace
} // namespace tonvik::test
