/*
 * Builds small lists of projects and songs by hand, runs dnaDistributions over them and compares
 * the counts that come back. The tests go through distributionsOf, which fills up the list of song
 * years before the call. Songs refer to projects by index, while samples are keyed by project id,
 * which starts at 1 here, so reordering the projects of a test means changing its songs too.
 */
#include "DnaSongRows.h"

#include "MusicDna/DnaDistributions.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
/** One single-version song per project, all undated. */
std::vector<DnaSong> oneSongEach (const std::vector<DnaProject>& projects)
{
    std::vector<DnaSong> songs;
    for (std::size_t i = 0; i < projects.size(); ++i)
        songs.push_back (songOf ({ i }, i));
    return songs;
}

// Takes years by value to resize it: the call gets one entry per song, so a test that does not
// care about years can leave them out. Entries beyond the number of songs are cut off.
DnaDistributions distributionsOf (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                                  const std::vector<DnaPeriod>& periods = {}, const DnaSamplesByProject& samples = {},
                                  std::vector<DnaSongYear> years = {})
{
    years.resize (songs.size());
    return dnaDistributions (projects, songs, years, periods, samples);
}

TEST (DnaDistributions, NoSongs)
{
    const auto empty = distributionsOf ({}, {}, { { 2019, 2019 }, { 2020, 2021 } });
    auto expected = DnaDistributions {};
    expected.dawsPerPeriod.resize (2);
    EXPECT_EQ (empty, expected) << "one empty list per period, everything else empty";
}

TEST (DnaDistributions, TimeSignatures)
{
    std::vector<DnaProject> projects;
    for (const char* signature : { "4/4", "3/4", "4/4", "", "6/8", "3/4", "4/4" })
    {
        projects.push_back (dnaRow ((std::int64_t) projects.size() + 1, "/p.x"));
        projects.back().timeSignature = signature;
    }
    // The first project is one of three in 4/4. As a changing one it leaves that count, so 4/4
    // drops to 2 and ties with 3/4.
    projects[0].timeSignatureAutomated = true;
    const auto counts = distributionsOf (projects, oneSongEach (projects));
    EXPECT_EQ (counts.timeSignatures, (std::vector<DnaCount> { { "3/4", 2 }, { "4/4", 2 }, { "6/8", 1 } }))
        << "most first, equal counts by text; a changing one only counts as changing";
    EXPECT_EQ (counts.changingTimeSignature, 1u);
    EXPECT_EQ (counts.noTimeSignature, 1u);
}

TEST (DnaDistributions, Sounds)
{
    std::vector<DnaProject> projects;
    DnaSamplesByProject samples;
    // Eleven files of three songs each: the ten smallest paths stay.
    for (int song = 0; song < 3; ++song)
    {
        projects.push_back (dnaRow (song + 1, "/p.x"));
        auto& entry = samples[song + 1];
        for (char file = 'a'; file <= 'k'; ++file)
            entry.paths.push_back (std::string ("/s/") + file + ".wav");
        // Three songs with 2 each and the fourth song with 1 give the 7 expected below.
        entry.partialPathCount = 2;
    }
    // A fourth song uses "k" again through a Windows path and another version uses "z".
    projects.push_back (dnaRow (4, "/p.x"));
    projects.push_back (dnaRow (5, "/p.x"));
    samples[4] = { { "C:\\s\\k.wav" }, 1 };
    samples[5] = { { "/s/z.wav" }, 0 };
    std::vector<DnaSong> songs = oneSongEach ({ projects[0], projects[1], projects[2] });
    // Index 3 is the standing version, so only the samples of id 4 count for this song and "z" of
    // id 5 stays out.
    songs.push_back (songOf ({ 3, 4 }, 3));

    const auto counts = distributionsOf (projects, songs, {}, samples);
    ASSERT_EQ (counts.sounds.size(), dnaMaxSounds);
    EXPECT_EQ (counts.sounds.front(), (DnaCount { "a.wav", 3 }));
    EXPECT_EQ (counts.sounds.back(), (DnaCount { "j.wav", 3 })) << "k.wav is the eleventh";
    EXPECT_EQ (counts.samplesWithoutFullPath, 7u);

    // With fewer files the Windows path of "k" shows beside the other "k".
    for (auto& [id, entry] : samples)
        if (id <= 3)
            entry.paths.resize (1);
    // The first three songs now share only a.wav. The fourth still has its Windows path, which is
    // cut at the backslash and shows as k.wav with a count of 1.
    const auto fewer = distributionsOf (projects, songs, {}, samples);
    EXPECT_EQ (fewer.sounds, (std::vector<DnaCount> { { "a.wav", 3 }, { "k.wav", 1 } }));
}

TEST (DnaDistributions, DawsPerPeriod)
{
    std::vector<DnaProject> projects { dnaRow (1, "/a.als", "ableton"), dnaRow (2, "/b.rpp", "reaper"),
                                       dnaRow (3, "/c.rpp", "reaper"), dnaRow (4, "/d.rpp", "reaper") };
    // Each entry is a year and its kind. The second song has a year inside the first period, but
    // its kind 3 keeps it out, so the year alone must not place a song.
    const std::vector<DnaSongYear> years { { 2019, 0 }, { 2019, 3 }, { 2021, 2 }, { 2015, 1 } };
    const auto counts = distributionsOf (projects, oneSongEach (projects), { { 2019, 2019 }, { 2020, 2021 } }, {}, years);
    EXPECT_EQ (counts.daws, (std::vector<DnaCount> { { "reaper", 3 }, { "ableton", 1 } }));
    ASSERT_EQ (counts.dawsPerPeriod.size(), 2u);
    EXPECT_EQ (counts.dawsPerPeriod[0], (std::vector<DnaCount> { { "ableton", 1 } })) << "the undated song is in no period";
    EXPECT_EQ (counts.dawsPerPeriod[1], (std::vector<DnaCount> { { "reaper", 1 } })) << "2015 is in no period";
}

TEST (DnaDistributions, Months)
{
    auto countsFor = [] (const std::vector<std::int64_t>& dates)
    {
        std::vector<DnaProject> projects;
        for (const auto date : dates)
            projects.push_back (dnaRow ((std::int64_t) projects.size() + 1, "/p.x", "reaper", date));
        std::vector<std::size_t> all (projects.size());
        for (std::size_t i = 0; i < all.size(); ++i)
            all[i] = i;
        // One song of every version: the months count versions, not songs.
        return distributionsOf (projects, { songOf (all, 0) });
    };

    std::vector<std::int64_t> spread;
    for (int i = 0; i < 19; ++i)
        spread.push_back (msOf (2020, 1 + i % 12, 10));
    auto counts = countsFor (spread);
    EXPECT_EQ (counts.versionDates, 19u);
    EXPECT_FALSE (counts.monthsKnown) << "19 dates are too few";

    // A day has 86,400,000 ms, so this is the last one of 31 December. It is December's second
    // date; January already has two, from i = 0 and i = 12.
    spread.push_back (msOf (2021, 12, 31) + 86'399'999);
    spread.push_back (0);
    counts = countsFor (spread);
    EXPECT_EQ (counts.versionDates, 20u) << "a time of 0 is no date";
    EXPECT_TRUE (counts.monthsKnown);
    EXPECT_FALSE (counts.datesBunched);
    EXPECT_EQ (counts.months[0], 2u);
    EXPECT_EQ (counts.months[11], 2u) << "the last millisecond of the year is December";
    std::uint64_t sum = 0;
    for (const auto month : counts.months)
        sum += month;
    EXPECT_EQ (sum, 20u);

    std::vector<std::int64_t> bunched;
    // Steps of 50,000,000 ms put the eleventh date 500,000,000 ms after the first, about 5.8 days.
    for (int i = 0; i < 11; ++i)
        bunched.push_back (msOf (2022, 3, 1) + i * 50'000'000LL);
    for (int i = 0; i < 9; ++i)
        bunched.push_back (msOf (2019, 1 + i, 1));
    counts = countsFor (bunched);
    EXPECT_TRUE (counts.datesBunched) << "11 of 20 within six days";
    EXPECT_FALSE (counts.monthsKnown);

    // Ten within one window are not more than half.
    bunched.erase (bunched.begin());
    // Keeps the total at 20, so the bunch is exactly half.
    bunched.push_back (msOf (2019, 11, 1));
    EXPECT_FALSE (countsFor (bunched).datesBunched);

    // The window is under 7 days: the last of 11 dates a whole week after the first breaks it.
    std::vector<std::int64_t> week;
    for (int i = 0; i < 10; ++i)
        week.push_back (msOf (2022, 3, 1) + i);
    week.push_back (msOf (2022, 3, 1) + dnaBunchWindowMs);
    for (int i = 0; i < 9; ++i)
        week.push_back (msOf (2018, 1 + i, 1));
    EXPECT_TRUE (countsFor (week).datesBunched);
    // The span from the first to the eleventh date is now dnaBunchWindowMs + 1. A window can hold
    // the first ten or the last ten of them, but no longer all eleven.
    week[10] += 1;
    EXPECT_FALSE (countsFor (week).datesBunched);
}

TEST (DnaDistributions, VersionBuckets)
{
    std::vector<DnaProject> projects;
    for (int i = 0; i < 10; ++i)
        projects.push_back (dnaRow (i + 1, "/p.x"));
    auto firstOf = [] (std::size_t n)
    {
        std::vector<std::size_t> versions (n);
        for (std::size_t i = 0; i < n; ++i)
            versions[i] = i;
        return songOf (versions, 0);
    };
    const auto counts = distributionsOf (projects, { firstOf (1), firstOf (3), firstOf (4), firstOf (9), firstOf (10), firstOf (2) });
    // One version falls into the first bucket, 2 and 3 into the second, 4 and 9 into the third and
    // 10 into the fourth.
    EXPECT_EQ (counts.versionBuckets, (std::array<std::uint64_t, 4> { 1, 2, 2, 1 }));
}
} // namespace
} // namespace tonvik::test
