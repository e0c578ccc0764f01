/*
 * Checks the tempo of a sample as read from its file name, as computed from warp markers, and as
 * settled between the two. The first two yield a value with its origin or a reason for having
 * none. The third takes two such results and either picks one or refuses when they disagree.
 * Reasons are compared as exact text, so the order in which conditions are tested matters wherever
 * several apply.
 */
#include "Core/Model/SampleTempo.h"

#include <gtest/gtest.h>

using namespace tonvik;

namespace
{
// Each marker pairs a position in beats with one in seconds, both as text. The defaults are the
// one unit combination accepted here, and a test passes others to provoke a refusal.
WarpTempoUse warped (std::vector<WarpTempoMarker> markers, std::string timeUnit = "beats",
                     std::string contentUnit = "seconds")
{
    return { std::move (timeUnit), std::move (contentUnit), std::move (markers) };
}
} // namespace

TEST (SampleTempo, TempoFromFilename)
{
    // Repeating the same tempo is no conflict, and both ends of the range, 40 and 220, are
    // accepted.
    const std::pair<const char*, std::int32_t> known[] = {
        { "Drums_120bpm.wav", 120 }, { "/x/Loop 95 BPM.aif", 95 }, { "120bpm 120 bpm.wav", 120 },
        { "C:\\Loops\\Break-174BPM.wav", 174 }, { "40bpm.wav", 40 }, { "220 bpm", 220 },
    };
    for (const auto& [name, tempo] : known)
        EXPECT_EQ (tempoFromFilename (name), Value<std::int32_t>::of (tempo, Origin::filename)) << name;

    // A leading zero is refused, and "1200bpm" must not be read as 200. Folder names do not count,
    // and a path without a file name is an error rather than a name without a tempo.
    const std::pair<const char*, const char*> refused[] = {
        { "a_090bpm.wav", "nicht_im_namen" },  { "30bpm.wav", "nicht_im_namen" },
        { "221bpm.wav", "nicht_im_namen" },    { "1200bpm.wav", "nicht_im_namen" },
        { "Loop_120.wav", "nicht_im_namen" },  { "bpm_120.wav", "nicht_im_namen" },
        { "120bpm_128bpm.wav", "mehrere_werte" }, { "90 BPM 100bpm", "mehrere_werte" },
        { "folder/", "fehler" },               { "", "fehler" },
        { "___", "nicht_im_namen" },           { "/120bpm/loop.wav", "nicht_im_namen" },
    };
    for (const auto& [name, reason] : refused)
        EXPECT_EQ (tempoFromFilename (name), Value<std::int32_t>::none (reason)) << name;
}

TEST (SampleTempo, TempoFromWarps)
{
    // Four beats in two seconds give 4 / 2 * 60 = 120.
    const auto tempo = tempoFromWarps ({ warped ({ { "0", "0" }, { "4", "2" } }) });
    EXPECT_EQ (tempo, Value<double>::of (120.0, Origin::computed));

    EXPECT_EQ (tempoFromWarps ({ warped ({ { "0", "0" }, { "4", "2" } }), warped ({ { "0", "1" }, { "4", "3" } }) }).value,
               120.0);
    // 120 then 120.005: close enough, and the first tempo is the answer.
    EXPECT_EQ (tempoFromWarps ({ warped ({ { "0", "0" }, { "2", "1" }, { "4", "1.99995833" } }) }).value, 120.0);

    // A use with fewer than two markers is passed over before its units matter, so "x" and "y" do
    // no harm in the second row. The 1e308 row ascends but its tempo overflows. In the last row, 4
    // beats in 1.9996667 seconds are about 120.02, too far from 120, while 120.005 above was close
    // enough.
    const std::pair<std::vector<WarpTempoUse>, const char*> refused[] = {
        { { warped ({ { "0", "0" }, { "4", "4" } }, "beats", "beats") }, "warp markers in other units" },
        { { warped ({}, "x", "y"), warped ({ { "0", "0" } }) }, "not warped in the project" },
        { {}, "not warped in the project" },
        { { warped ({ { "0", "0" }, { "0", "1" } }) }, "warp markers are not ascending" },
        { { warped ({ { "0", "1" }, { "4", "1" } }) }, "warp markers are not ascending" },
        { { warped ({ { "4", "0" }, { "0", "1" } }) }, "warp markers are not ascending" },
        { { warped ({ { "0", "0" }, { "x", "1" } }) }, "warp markers are not ascending" },
        { { warped ({ { "0", "0" }, { "1e308", "1e-308" } }) }, "warp markers are not ascending" },
        { { warped ({ { "0", "0" }, { "4", "2" } }), warped ({ { "0", "0" }, { "4", "1.9996667" } }) },
          "the warp markers give different tempos" },
    };
    for (const auto& [uses, reason] : refused)
        EXPECT_EQ (tempoFromWarps (uses), Value<double>::none (reason)) << reason;
}

TEST (SampleTempo, SampleTempoPrefersTheName)
{
    const auto name120 = Value<double>::of (120.0, Origin::filename);
    // A gap of 0.04 still counts as agreement and 0.06 does not. On agreement the name's value is
    // returned unchanged, including its origin.
    EXPECT_EQ (sampleTempo (name120, Value<double>::of (120.04, Origin::computed)), name120);
    EXPECT_EQ (sampleTempo (name120, Value<double>::none ("not warped in the project")), name120);
    EXPECT_EQ (sampleTempo (name120, Value<double>::of (120.06, Origin::computed)),
               Value<double>::none ("the file name and warp markers give different tempos"));

    const auto warps = Value<double>::of (98.5, Origin::computed);
    EXPECT_EQ (sampleTempo (Value<double>::none ("nicht_im_namen"), warps), warps);

    // When neither source has a tempo, the warp reason replaces a plain "not in the name", but
    // conflicting values in the name are the more telling reason and win.
    EXPECT_EQ (sampleTempo (Value<double>::none ("nicht_im_namen"), Value<double>::none ("not warped in the project")),
               Value<double>::none ("not warped in the project"));
    EXPECT_EQ (sampleTempo (Value<double>::none ("mehrere_werte"), Value<double>::none ("not warped in the project")),
               Value<double>::none ("mehrere_werte"));
}
