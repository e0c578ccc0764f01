/*
 * Checks that Notices behaves like a plain list of texts while storing equal neighbours once with
 * a count. Texts go in one by one, with a count or from another Notices, and are read back both as
 * the full list and as runs.
 */
#include "Core/Encoders/Plan/Notices.h"

#include <gtest/gtest.h>

namespace tonvikExport
{
namespace
{
TEST (Notices, ReadAsTheListOfTextsGivenWithEachRunKeptOnce)
{
    Notices notices;
    notices.push_back ("Riff: velocity was missing");
    notices.append ("Riff: velocity was missing", 3);
    notices.emplace_back ("Bass: clip length was 0");
    // A count of 0 must add nothing, not even an empty run, which would show up in runs() below.
    notices.append ("Riff: velocity was missing", 0);
    // Opens a third run: only neighbours are joined, and the Bass text lies between. Joining it to
    // the first run would change the order.
    notices.push_back ("Riff: velocity was missing");

    const std::vector<std::string> expected { "Riff: velocity was missing", "Riff: velocity was missing",
                                              "Riff: velocity was missing", "Riff: velocity was missing",
                                              "Bass: clip length was 0",    "Riff: velocity was missing" };
    EXPECT_EQ (notices, expected);
    EXPECT_EQ (std::vector<std::string> (notices.begin(), notices.end()), expected);
    EXPECT_EQ (notices.size(), 6u);
    EXPECT_EQ (notices.runs(), (std::vector<Notices::Run> { { "Riff: velocity was missing", 4 },
                                                            { "Bass: clip length was 0", 1 },
                                                            { "Riff: velocity was missing", 1 } }));
    for (std::size_t i = 0; i < expected.size(); ++i)
        EXPECT_EQ (notices[i], expected[i]) << i;
    EXPECT_EQ (notices.front(), expected.front());
    EXPECT_EQ (notices.back(), expected.back());

    EXPECT_FALSE (notices == std::vector<std::string> (expected.begin(), expected.end() - 1));
    notices.clear();
    EXPECT_TRUE (notices.empty());
    EXPECT_EQ (notices.begin(), notices.end());
}

// The writer's last run (1) and the plan's first run (2) hold the same text and become one run of
// 3. That leaves 3 runs for 5 texts.
TEST (Notices, AppendingJoinsARunAcrossTheSeam)
{
    Notices writer { "A tempo ramp was split", "Clip: velocity was missing" };
    const Notices plan { "Clip: velocity was missing", "Clip: velocity was missing", "Scenes were appended" };
    writer.append (plan);

    EXPECT_EQ (writer, (Notices { "A tempo ramp was split", "Clip: velocity was missing", "Clip: velocity was missing",
                                  "Clip: velocity was missing", "Scenes were appended" }));
    EXPECT_EQ (writer.runs().size(), 3u);
    EXPECT_EQ (writer.runs()[1].count, 3u);
}
} // namespace
} // namespace tonvikExport
