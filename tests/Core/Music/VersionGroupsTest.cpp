/*
 * Checks how versionGroups gathers projects that are versions of one song. Projects join through
 * enough shared clip hashes inside one folder, through an equal non-empty checksum, or through a
 * matching song key; joins chain, and the smallest id in a group names it. groupOf lists only
 * projects that joined another, so a project standing alone is absent from the map. The second
 * argument limits the clip comparison per folder, and folders beyond a limit are reported in
 * tooLargeFolders while the other ways of joining still apply to them.
 */
#include "Core/Music/VersionGroups.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

using namespace tonvik;

namespace
{
/** Hashes "prefix from" to "prefix (to - 1)". */
std::vector<std::string> hashes (const std::string& prefix, int from, int to)
{
    // The range is half open, so from == to gives an empty list. Two lists with the same prefix
    // overlap in their common numbers, which is how the tests set the count of shared clips.
    std::vector<std::string> list;
    for (int i = from; i < to; ++i)
        list.push_back (prefix + std::to_string (i));
    return list;
}

VersionInput clipsIn (std::int64_t id, const std::string& folder, std::vector<std::string> clipHashes)
{
    // The name key is unique per id within a folder, and checksum and song key stay unset, so two
    // projects built here can join through their clips alone unless a test adds more.
    VersionInput input;
    input.id = id;
    input.folder = folder;
    input.nameKey = folder + "/p" + std::to_string (id);
    input.clipHashes = std::move (clipHashes);
    return input;
}

std::vector<std::string> joined (std::vector<std::string> a, const std::vector<std::string>& b)
{
    // Duplicates are kept on purpose: the "duplicates count once" case needs a list that really
    // holds s0 to s4 twice.
    a.insert (a.end(), b.begin(), b.end());
    return a;
}
} // namespace

TEST (VersionGroups, SharedClipsOfOneFolder)
{
    struct Case
    {
        const char* what;
        std::vector<std::string> a, b;
        bool together;
    };
    const auto shared = [] (int n) { return hashes ("s", 0, n); };
    // The cases fit two conditions at once: at least 5 distinct shared clips, and these at least
    // half of the smaller project. With 10 and 25 clips, 5 of 10 is exactly half and joins; with
    // 11 and 12 clips, 5 of 11 is less than half and does not.
    const Case cases[] = {
        { "4 shared is too few", shared (4), shared (4), false },
        { "5 shared of 10 joins", joined (shared (5), hashes ("a", 0, 5)), joined (shared (5), hashes ("b", 0, 20)), true },
        { "5 shared of 11 and more is too little", joined (shared (5), hashes ("a", 0, 6)), joined (shared (5), hashes ("b", 0, 7)), false },
        // Counted with its duplicates the first would hold 15 clips, and 5 would be too few.
        { "duplicates count once", joined (joined (shared (5), shared (5)), hashes ("a", 0, 5)), joined (shared (5), hashes ("b", 0, 10)), true },
        { "a duplicate is no second shared clip", { "s0", "s0", "s1", "s2", "s3" }, { "s0", "s0", "s1", "s2", "s3" }, false },
    };
    for (const auto& c : cases)
    {
        // Id 7 is passed before id 3, so the group name 3 shows that the smallest id counts and
        // not the first input.
        const auto result = versionGroups ({ clipsIn (7, "/m", c.a), clipsIn (3, "/m", c.b) }, {});
        EXPECT_EQ (result.groupOf.size(), c.together ? 2u : 0u) << c.what;
        if (c.together)
        {
            EXPECT_EQ (result.groupOf.at (7), 3) << c.what;
            EXPECT_EQ (result.groupOf.at (3), 3) << c.what;
        }
        EXPECT_TRUE (result.tooLargeFolders.empty()) << c.what;
    }

    // The same clips in two folders are two songs.
    EXPECT_TRUE (versionGroups ({ clipsIn (1, "/m/a", shared (8)), clipsIn (2, "/m/b", shared (8)) }, {}).groupOf.empty());
}

TEST (VersionGroups, ChecksumsAndSongKeys)
{
    // The folder is the path up to its last slash. No clip hashes are set, so nothing here can
    // join by clips.
    const auto input = [] (std::int64_t id, std::string path, std::string checksum, std::string songKey = {})
    {
        VersionInput in;
        in.id = id;
        in.folder = path.substr (0, path.rfind ('/'));
        in.nameKey = path;
        in.checksum = std::move (checksum);
        in.songKey = std::move (songKey);
        return in;
    };

    // Equal file content joins across folders; empty checksums never join.
    auto result = versionGroups ({ input (5, "/a/Song", "abc"), input (9, "/b/Copy", "abc"), input (2, "/c/X", ""), input (4, "/d/Y", "") }, {});
    // Projects 2 and 4 have empty checksums and no partner, so they are missing from the map
    // instead of forming groups of one.
    EXPECT_EQ (result.groupOf, (std::unordered_map<std::int64_t, std::int64_t> { { 5, 5 }, { 9, 5 } }));

    // The song file and its history copy, two history copies of a song that is not stored, and
    // a copy whose own song key differs though its name key matches.
    result = versionGroups ({ input (10, "/S/Tune/Tune", ""), input (11, "/S/Tune/History/Tune (3)", "", "/S/Tune/Tune"),
                              input (20, "/S/Gone/History/Gone (1)", "", "/S/Gone/Gone"),
                              input (21, "/S/Gone/History/Gone (2)", "", "/S/Gone/Gone"),
                              input (30, "/S/Tune/Tune", "", "/S/Other/Other") },
                            {});
    // Project 10 has no song key, so its name key is what the song key of 11 meets. Projects 20
    // and 21 meet in a song key that no project has as its name. Project 30 has the name key of
    // 10, but its own song key takes precedence and leaves it alone.
    EXPECT_EQ (result.groupOf, (std::unordered_map<std::int64_t, std::int64_t> { { 10, 10 }, { 11, 10 }, { 20, 20 }, { 21, 20 } }));

    EXPECT_TRUE (versionGroups ({}, {}).groupOf.empty());
}

TEST (VersionGroups, JoinsAreTransitiveAndNamedByTheSmallestId)
{
    // Project 50 shares only the checksum with 40, and 40 shares six clips with 8. So 50 reaches
    // group 8 only by way of 40, while 60 has clips of its own and stays out.
    auto a = clipsIn (50, "/m", hashes ("x", 0, 3));
    a.checksum = "same";
    auto b = clipsIn (40, "/m", hashes ("s", 0, 6));
    b.checksum = "same";
    auto c = clipsIn (8, "/m", hashes ("s", 0, 6));
    const auto d = clipsIn (60, "/m", hashes ("y", 0, 6));
    std::vector<VersionInput> inputs { a, b, c, d };
    const std::unordered_map<std::int64_t, std::int64_t> expected { { 50, 8 }, { 40, 8 }, { 8, 8 } };
    EXPECT_EQ (versionGroups (inputs, {}).groupOf, expected);

    // The seed is fixed, so a failing order can be repeated. The result must not depend on the
    // order in which joins are found.
    std::mt19937 random (3);
    for (int round = 0; round < 5; ++round)
    {
        std::shuffle (inputs.begin(), inputs.end(), random);
        EXPECT_EQ (versionGroups (inputs, {}).groupOf, expected);
    }
}

TEST (VersionGroups, FoldersPastTheLimitsAreNotCompared)
{
    // Three projects sharing the same six clips: 6 hashes x 3 pairs = 18 incidences.
    const auto folderOf = [] (const std::string& folder, int count, std::int64_t firstId)
    {
        std::vector<VersionInput> list;
        for (int i = 0; i < count; ++i)
            list.push_back (clipsIn (firstId + i, folder, hashes ("s", 0, 6)));
        return list;
    };
    // The /z projects get ids 1 to 3 and the /a projects ids 10 to 13, so inputs[3] and inputs[4]
    // below are 10 and 11.
    auto inputs = folderOf ("/z", 3, 1);
    const auto more = folderOf ("/a", 4, 10);
    inputs.insert (inputs.end(), more.begin(), more.end());
    // A checksum still joins projects of a folder that is too large.
    inputs[3].checksum = inputs[4].checksum = "same";

    // The first limit is projects per folder, the second is incidences. /z with 3 projects just
    // fits, /a with 4 does not, so 12 and 13 stay ungrouped although they hold the same six clips
    // as 10 and 11.
    auto result = versionGroups (inputs, { 3, 1000 });
    EXPECT_EQ (result.tooLargeFolders, (std::vector<std::string> { "/a" }));
    EXPECT_EQ (result.groupOf, (std::unordered_map<std::int64_t, std::int64_t> { { 1, 1 }, { 2, 1 }, { 3, 1 }, { 10, 10 }, { 11, 10 } }));

    // Both limits are inclusive: 18 incidences pass a limit of 18 and fail one of 17.
    result = versionGroups (folderOf ("/z", 3, 1), { 3, 18 });
    EXPECT_TRUE (result.tooLargeFolders.empty());
    EXPECT_EQ (result.groupOf.size(), 3u);
    result = versionGroups (folderOf ("/z", 3, 1), { 3, 17 });
    EXPECT_EQ (result.tooLargeFolders, (std::vector<std::string> { "/z" }));
    EXPECT_TRUE (result.groupOf.empty());

    // Sorted by bytes, each folder once.
    inputs = folderOf ("/b", 2, 1);
    // The folders arrive as /b, /B, /a, each with two projects against a limit of one. In byte
    // order capitals come before small letters, hence /B, /a, /b.
    for (const auto& folder : { "/B", "/a" })
    {
        const auto extra = folderOf (folder, 2, 100);
        inputs.insert (inputs.end(), extra.begin(), extra.end());
    }
    EXPECT_EQ (versionGroups (inputs, { 1, 1000 }).tooLargeFolders, (std::vector<std::string> { "/B", "/a", "/b" }));
}
