/*
 * Runs the inspection tool on older session files from the fixture folder and expects exit code 1
 * together with a message that names the oldest version read.
 */
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

TEST (InspectProTools, OlderSessionsEndWithTheirReason)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    for (const auto* older : { "Fa_16_48.pts", "goodplaylists2.ptf" })
    {
        const auto [output, exitCode] = inspect ({ (fixtures / older).string() });
        EXPECT_EQ (exitCode, 1) << older;
        EXPECT_NE (output.find ("Pro Tools sessions before version 10 are not read"), std::string::npos) << output;
    }
}
} // namespace
