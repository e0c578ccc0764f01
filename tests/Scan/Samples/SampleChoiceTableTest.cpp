/*
 * Checks how a stored sample path becomes a lookup key, and how a table of choices answers that
 * key. Keys made with of are marked as valid in every project when the path is absolute, while
 * inProject clears that mark for the same path. The table is asked with a scope and a key, and the
 * tests compare the id of the choice that comes back.
 */
#include "Scan/Samples/SampleChoiceTable.h"

#include <gtest/gtest.h>

namespace
{
SampleChoice choice (std::int64_t id, std::string scope, std::string path, std::string size = {})
{
    SampleChoice c;
    c.id = id;
    c.scope = std::move (scope);
    c.lookupPath = std::move (path);
    c.lookupSize = std::move (size);
    c.chosenPath = "/chosen/" + std::to_string (id) + ".wav";
    c.rule = SampleChoice::byHand;
    c.actionId = 1;
    return c;
}

// The ids in these tests start at 1, so 0 can stand for a null result and one column of numbers
// covers hits and misses.
std::int64_t idOf (const SampleChoice* found)
{
    return found == nullptr ? 0 : found->id;
}

TEST (SampleChoiceTable, KeysKnowWhichPathsHoldInEveryProject)
{
    // On Windows, C: and C:a.wav depend on the drive's current folder, and 1: is no drive letter,
    // so none of them counts as absolute. The file: prefix counts in any letter case.
    const struct
    {
        const char* path;
        bool anyProject;
    } cases[] = {
        { "C:\\Samples\\kick.wav", true },
        { "d:/loops/a.wav", true },
        { "FILE:///x/a.wav", true },
        { "File:/x/a.wav", true },
        { "/Users/me/a.wav", true },
        { "Samples/a.wav", false },
        { "../a.wav", false },
        { "C:", false },
        { "C:a.wav", false },
        { "1:/a.wav", false },
        { "", false },
    };
    for (const auto& c : cases)
    {
        const auto key = SampleChoiceKey::of (c.path, "12");
        EXPECT_EQ (key.anyProject, c.anyProject) << c.path;
        EXPECT_EQ (key.path, c.path);
        EXPECT_EQ (key.size, "12");
        EXPECT_FALSE (SampleChoiceKey::inProject (c.path, "").anyProject) << c.path;
    }
}

TEST (SampleChoiceTable, ScopedChoiceFirstAndOnlyAbsoluteKeysReachUnscopedOnes)
{
    // Row 2 must never answer: its path is relative and its scope empty, and a relative key only
    // reaches rows of the scope that was asked.
    const SampleChoiceTable table ({
        choice (1, "A", "Samples/a.wav"),
        choice (2, "", "Samples/a.wav"),
        choice (3, "", "/abs/b.wav"),
        choice (4, "A", "/abs/b.wav"),
        choice (5, "", "/abs/b.wav"), // same triple as 3: the first stays
        choice (6, "", "/abs/sized.wav", "1024"),
    });

    const struct
    {
        const char* what;
        std::string scope;
        SampleChoiceKey key;
        std::int64_t expected;
    } cases[] = {
        { "scoped row for a relative path", "A", SampleChoiceKey::of ("Samples/a.wav", ""), 1 },
        { "relative path in another project", "B", SampleChoiceKey::of ("Samples/a.wav", ""), 0 },
        { "relative path in a new project", "", SampleChoiceKey::of ("Samples/a.wav", ""), 0 },
        { "scoped row wins over the unscoped one", "A", SampleChoiceKey::of ("/abs/b.wav", ""), 4 },
        { "unscoped row in another project", "B", SampleChoiceKey::of ("/abs/b.wav", ""), 3 },
        { "unscoped row in a new project", "", SampleChoiceKey::of ("/abs/b.wav", ""), 3 },
        { "in-project key never reaches an unscoped row", "B", SampleChoiceKey::inProject ("/abs/b.wav", ""), 0 },
        { "size must match byte for byte", "", SampleChoiceKey::of ("/abs/sized.wav", ""), 0 },
        { "size matches", "", SampleChoiceKey::of ("/abs/sized.wav", "1024"), 6 },
        { "letter case matters", "", SampleChoiceKey::of ("/ABS/b.wav", ""), 0 },
        { "empty path", "A", SampleChoiceKey::of ("", ""), 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (idOf (table.find (c.scope, c.key)), c.expected) << c.what;
}

TEST (SampleChoiceTable, EmptyPathIsNotLookedUpEvenWhenAChoiceHasOne)
{
    // The key is built by hand with anyProject set, because of would clear it for an empty path
    // and row 7 would be out of reach for that reason alone. Row 8 has the scope asked for, so
    // only the empty path explains the null.
    const SampleChoiceTable table ({ choice (7, "", ""), choice (8, "A", "") });
    EXPECT_EQ (table.find ("A", SampleChoiceKey { "", "", true }), nullptr);
}
} // namespace
