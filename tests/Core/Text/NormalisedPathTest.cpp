#include "Core/Text/NormalisedPath.h"

#include <gtest/gtest.h>

namespace
{
TEST (NormalisedPath, WorksOutStepsAsTextAndStopsAtTheRoot)
{
    const struct
    {
        const char* path;
        const char* normalised;
    } cases[] = {
        { "/a/b/../c", "/a/c" },
        { "/a//b/./c/", "/a/b/c" },
        // Nothing lies above the root, so climbing past it ends there.
        { "/a/../../../Music/x.wav", "/Music/x.wav" },
        { "/..", "/" },
        { "/", "/" },
        // A relative path has no root to stop at and keeps what it climbs.
        { "../../a", "../../a" },
        { "a/../../b", "../b" },
        { "a/..", "" },
        { "", "" },
        { "a/...", "a/..." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::normalisedPath (c.path), c.normalised) << c.path;
}
} // namespace
