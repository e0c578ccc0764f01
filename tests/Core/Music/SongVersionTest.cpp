/*
 * Checks which version stands for a song: the newest one that holds enough of the notes and
 * tracks, with fallbacks when none does or note counts are absent.
 */
#include "Core/Music/SongVersion.h"

#include <gtest/gtest.h>

using tonvik::SongVersionFacts;

TEST (SongVersion, TheNewestFullEnoughVersionStandsForTheSong)
{
    struct Case
    {
        const char* what;
        std::vector<SongVersionFacts> facts;
        std::size_t picked;
    };
    // Each entry gives notes, tracks and time. In the first, 700 of 1000 notes and 5 of 8 tracks
    // are enough, while 100 notes are not.
    const Case cases[] {
        { "the third has too few notes, the second is newer than the first",
          { { 1000, 8, 1 }, { 700, 5, 2 }, { 100, 8, 3 } }, 1 },
        { "none passes both tests: the most notes win", { { 1000, 2, 1 }, { 100, 10, 2 } }, 0 },
        { "without note counts tracks decide", { { std::nullopt, 10, 5 }, { std::nullopt, 5, 9 }, { std::nullopt, 6, 3 } }, 0 },
        { "equal times pick the later entry", { { std::nullopt, 10, 5 }, { std::nullopt, 9, 5 } }, 1 },
        { "a version without a note count is no candidate once any has one",
          { { 1000, 8, 1 }, { std::nullopt, 8, 9 } }, 0 },
        { "60 percent exactly passes", { { 1000, 10, 1 }, { 600, 6, 2 } }, 1 },
        { "just below 60 percent does not", { { 1000, 10, 1 }, { 599, 6, 2 } }, 0 },
        { "one version", { { std::nullopt, 0, 0 } }, 0 },
        { "no versions", {}, 0 },
    };
    // An empty list also gives 0, so a caller has to check for that before using the result as an
    // index.
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::pickSongVersion (c.facts), c.picked) << c.what;
}
