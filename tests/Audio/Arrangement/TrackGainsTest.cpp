/*
 * Works through tables of inputs with exact expected results for track gains and shared channels,
 * then checks the meters and the test tone. Each gain case stands alone. The meter checks depend
 * on their order: the caller hands level, peak and hold back in, while `ArrangementNoteMeter`
 * itself remembers the time of its last call.
 */
#include "Audio/Players/TestTone.h"
#include "Audio/Arrangement/TrackGains.h"
#include "Audio/Arrangement/TrackMeters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tonvikAudio
{
namespace
{
    TEST (TrackGains, ControllerVolumeFollowsTheLoudnessLawOfTheTarget)
    {
        struct Case
        {
            std::int32_t value;
            float gain;
            double exponent;
            float volume;
        };
        const double nan = std::numeric_limits<double>::quiet_NaN();
        // The results fit value * gain^(1 / exponent) as a whole number: 100 at gain 0.25 gives 50
        // with exponent 2, and 127 * 0.5^(1 / 1.6) = 82.35 gives 82. Gains are held to 0..1 and
        // values to 0..127. An exponent of 0, below 0 or NaN acts as 1.
        const Case cases[] = {
            { 100, 1.0f, 2.0, 100.0f },  { 100, 0.25f, 2.0, 50.0f }, { 100, 0.25f, 1.0, 25.0f },
            { 127, 0.5f, 1.6, 82.0f },   { 100, 1.5f, 1.0, 100.0f }, { 100, -0.2f, 1.0, 0.0f },
            { 100, 0.25f, 0.0, 25.0f },  { 100, 0.25f, -2.0, 25.0f }, { 100, 0.25f, nan, 25.0f },
            { 200, 1.0f, 1.0, 127.0f },  { -5, 1.0f, 1.0, 0.0f },
        };
        for (const auto& c : cases)
            EXPECT_EQ (controllerVolumeGain (c.value, c.gain, c.exponent), c.volume)
                << c.value << " at gain " << c.gain << " exponent " << c.exponent;
    }

    TEST (TrackGains, MuteAndSoloReachEveryMemberOfAGroup)
    {
        struct Case
        {
            const char* what;
            std::vector<TrackGainInput> tracks;
            std::vector<float> gains;
        };
        // Inputs are gain, mute, solo and the index of the group, -1 for none. A member of the
        // soloed group sounds at its own 0.5, not at 0.5 * 0.9. In the cycle each track is the
        // other's group, so the walk up must end and still find the mute.
        const std::vector<Case> cases = {
            { "muted group", { { 1.0f, true, false, -1 }, { 0.5f, false, false, 0 }, { 0.7f, false, false, 0 } }, { 0, 0, 0 } },
            { "soloed group", { { 0.9f, false, true, -1 }, { 0.5f, false, false, 0 }, { 0.7f, false, false, -1 } }, { 0.9f, 0.5f, 0 } },
            { "gain clamped", { { 1.5f, false, false, -1 }, { -1.0f, false, false, -1 } }, { 1.0f, 0.0f } },
            { "cycle", { { 0.5f, false, false, 1 }, { 0.6f, true, false, 0 } }, { 0, 0 } },
            { "parent beyond the list", { { 0.5f, false, false, 7 } }, { 0.5f } },
            { "nothing", {}, {} },
        };
        for (const auto& c : cases)
            EXPECT_EQ (effectiveTrackGains (c.tracks), c.gains) << c.what;
    }

    TEST (TrackGains, SharedChannelPlaysAtItsLoudestTrack)
    {
        const std::vector<TrackGainInput> tracks = { { 0.5f, false, false, -1 }, { 0.8f, false, false, -1 }, { 1.0f, true, false, -1 } };
        // Pairs are track and channel. The highest channel named sets the size, so channel 3 gives
        // four entries.
        EXPECT_EQ (sharedChannelGains (tracks, { { 0, 3 }, { 1, 3 } }), (std::vector<float> { 0, 0, 0, 0.8f }));
        // A track past the list and a negative channel add nothing, not even an entry.
        EXPECT_EQ (sharedChannelGains (tracks, { { 2, 1 }, { 9, 0 }, { 0, -1 } }), (std::vector<float> { 0, 0 }));
    }

    TEST (TrackMeters, LevelFallsAndPeakHoldsForOneSecond)
    {
        float level = 1.0f;
        // Ten falls match a factor of 0.94 a call: 0.94^10 is about 0.539.
        for (int i = 0; i < 10; ++i)
            level = updateMeterLevel (level, 0.0f);
        EXPECT_NEAR (level, 0.539, 0.001);
        EXPECT_EQ (updateMeterLevel (0.2f, 0.7f), 0.7f);
        EXPECT_FLOAT_EQ (updateMeterLevel (0.5f, 0.48f), 0.48f);

        MeterPeak peak { 0.0f, 0 };
        peak = updateMeterPeak (peak.peak, 0.8f, peak.hold, true);
        EXPECT_EQ (peak, (MeterPeak { 0.8f, 0 }));
        // The peak holds for thirty updates, then loses a twentieth at each: 0.8, 0.76, 0.722.
        for (int i = 0; i < 30; ++i)
        {
            peak = updateMeterPeak (peak.peak, 0.0f, peak.hold, true);
            EXPECT_EQ (peak.peak, 0.8f) << "update " << i;
        }
        peak = updateMeterPeak (peak.peak, 0.0f, peak.hold, true);
        EXPECT_FLOAT_EQ (peak.peak, 0.76f);
        peak = updateMeterPeak (peak.peak, 0.0f, peak.hold, true);
        EXPECT_FLOAT_EQ (peak.peak, 0.722f);
        EXPECT_EQ (updateMeterPeak (peak.peak, 0.9f, peak.hold, false), MeterPeak {});
    }

    TEST (TrackMeters, NoteMeterShowsTheLoudestStrikeSinceTheLastCall)
    {
        ArrangementProgramme arrangement;
        arrangement.tracks.resize (2);
        arrangement.tracks[0].programme.events = { { 0.1, 0x90, 60, 127 }, { 0.2, 0x90, 62, 64 }, { 0.2, 0x80, 60, 0 },
                                                   { 1.0, 0x90, 64, 32 }, { 1.3, 0x90, 65, 127 }, { 1.6, 0x90, 66, 100 } };
        // Neither is a strike: a controller change, and a note-on with velocity 0, which MIDI
        // treats as a note-off.
        arrangement.tracks[1].programme.events = { { 0.15, 0xB1, 7, 127 }, { 0.15, 0x91, 40, 0 } };

        ArrangementNoteMeter meter;
        EXPECT_TRUE (meter.levelsAt (arrangement, std::numeric_limits<double>::infinity()).empty());
        EXPECT_EQ (meter.levelsAt (arrangement, 0.0), (std::vector<float> { 0, 0 }));
        // Covers the strikes after 0.0 up to and including 0.2, and shows 127 over 64.
        EXPECT_EQ (meter.levelsAt (arrangement, 0.2), (std::vector<float> { 1.0f, 0 }));
        EXPECT_EQ (meter.levelsAt (arrangement, 0.25), (std::vector<float> { 0, 0 }));

        // Over 0.25 s later: the strikes skipped (1.0 s) are not shown, one exactly at the new time is.
        EXPECT_EQ (meter.levelsAt (arrangement, 1.3), (std::vector<float> { 1.0f, 0 }));

        // Backwards: starts over at the new time.
        EXPECT_EQ (meter.levelsAt (arrangement, 0.2), (std::vector<float> { 64.0f / 127.0f, 0 }));
    }

    TEST (TestTone, OneSecondOfCMajorOnThePiano)
    {
        const auto tone = buildTestTone();
        ASSERT_NE (tone, nullptr);
        // Bank select (controllers 0 and 32) must precede the program change, which uses the bank
        // already set.
        const std::vector<PlayEvent> expected = {
            { 0, 0xB0, 0, 0 },    { 0, 0xB0, 32, 0 },   { 0, 0xC0, 0, 0 },  { 0, 0x90, 60, 100 }, { 0, 0x90, 64, 100 },
            { 0, 0x90, 67, 100 }, { 1, 0x80, 60, 0 }, { 1, 0x80, 64, 0 }, { 1, 0x80, 67, 0 },
        };
        EXPECT_EQ (tone->events, expected);
        EXPECT_EQ (tone->lengthSeconds, 1.0);
        EXPECT_EQ (tone->loopSeconds, 0.0);
        EXPECT_EQ (tone->noteCount, 3);
        EXPECT_EQ (tone->problem, "");
    }
} // namespace
} // namespace tonvikAudio
