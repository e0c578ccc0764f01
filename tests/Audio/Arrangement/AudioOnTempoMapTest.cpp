/*
 * Checks how audio clips are laid on a timeline whose tempo changes: whether the audio follows the
 * beat, which average tempo a clip covers, and how one section is cut at tempo changes. The maps
 * are a start tempo plus changes at given beats, kept small enough to convert between beats and
 * seconds by hand. In the last two tests a section timed in seconds of the clip goes into
 * `appendSectionOnTempoMap`, which adds its pieces in timeline seconds to the end of a list.
 */
#include "Audio/Arrangement/AudioOnTempoMap.h"
#include "Audio/TempoFixtures.h"

#include <gtest/gtest.h>

namespace tonvikAudio
{
namespace
{
    // The three values stay optional because a missing unit and a missing duration are cases of
    // their own in these tests.
    tonvik::Clip clipOf (std::optional<std::string> timeUnit, std::optional<std::string> contentUnit,
                         std::optional<std::string> duration)
    {
        tonvik::Clip c;
        c.timeUnit = std::move (timeUnit);
        c.contentTimeUnit = std::move (contentUnit);
        c.duration = std::move (duration);
        return c;
    }

    TEST (AudioOnTempoMap, ContentUnitDecidesWhetherAudioFollowsTheBeat)
    {
        // The content unit wins when present; without it the clip's time unit decides, and with
        // neither the audio is taken not to follow the beat.
        EXPECT_TRUE (audioFollowsBeats (clipOf ("seconds", "beats", "1")));
        EXPECT_TRUE (audioFollowsBeats (clipOf ("beats", std::nullopt, "1")));
        EXPECT_FALSE (audioFollowsBeats (clipOf ("beats", "seconds", "1")));
        EXPECT_FALSE (audioFollowsBeats (clipOf (std::nullopt, std::nullopt, "1")));
    }

    TEST (AudioOnTempoMap, AverageTempoOverTheClip)
    {
        const tonvik::TempoMap steady (120.0, {});
        // Four beats from the start take 1 s for the first two and 2 s for the others: 4 beats in
        // 3 s average 80 bpm.
        const tonvik::TempoMap slower (120.0, { tempoAt ("2", "60") });
        // Three seconds hold 1 beat at 60 and then 4 beats in 2 s at 120: 5 beats in 3 s average
        // 100 bpm.
        const tonvik::TempoMap faster (60.0, { tempoAt ("1", "120") });
        const tonvik::TempoMap invalid (0.0, {});

        // Without a duration the play span gives the length, 5 - 1 = 4 beats. Only that length
        // counts, laid out from the clip's position at 0: measured over map beats 1 to 5 the
        // average would be about 68.6, not 80.
        auto playSpan = clipOf ("beats", "beats", std::nullopt);
        playSpan.playStart = "1";
        playSpan.playStop = "5";
        // The play span is read in the content unit, not the time unit: 0 to 3 is taken as 3
        // seconds here, hence 100 bpm.
        auto playSeconds = clipOf ("beats", "seconds", std::nullopt);
        playSeconds.playStart = "0";
        playSeconds.playStop = "3";

        struct Case
        {
            const char* what;
            tonvik::Clip clip;
            // Only a reference is held, so the maps have to outlive the table; they are locals
            // declared above it.
            const tonvik::TempoMap& map;
            std::optional<double> bpm;
        };
        const Case cases[] = {
            { "4 beats, steady", clipOf ("beats", std::nullopt, "4"), steady, 120.0 },
            { "4 beats over a slowdown", clipOf ("beats", std::nullopt, "4"), slower, 80.0 },
            { "3 s over a speed-up", clipOf ("seconds", std::nullopt, "3"), faster, 100.0 },
            { "play span in beats", playSpan, slower, 80.0 },
            { "play span in seconds", playSeconds, faster, 100.0 },
            { "no length", clipOf ("beats", std::nullopt, "0"), steady, std::nullopt },
            { "length not a number", clipOf ("beats", std::nullopt, "four"), steady, std::nullopt },
            { "no duration, no play span", clipOf ("beats", std::nullopt, std::nullopt), steady, std::nullopt },
            { "unit unknown", clipOf ("bars", std::nullopt, "4"), steady, std::nullopt },
            { "invalid map", clipOf ("beats", std::nullopt, "4"), invalid, std::nullopt },
        };
        for (const auto& c : cases)
        {
            const auto bpm = averageBpmOverClip (c.clip, 0.0, c.map);
            // Must be an ASSERT: the comparison below dereferences both optionals and relies on
            // them agreeing.
            ASSERT_EQ (bpm.has_value(), c.bpm.has_value()) << c.what;
            if (bpm)
            {
                EXPECT_DOUBLE_EQ (*bpm, *c.bpm) << c.what;
            }
        }
    }

    TEST (AudioOnTempoMap, SectionOverTwoChangesBecomesThreeJoinedPieces)
    {
        // 120 bpm to beat 2, 60 to beat 4, 240 after.
        const tonvik::TempoMap map (120.0, { tempoAt ("2", "60"), tempoAt ("4", "240") });
        ArrangementAudioSection base;
        base.track = 3;
        base.sample = "7";
        base.repitch = true;

        // Analysed at 120: 0.5 s to 2.5 s of the clip are beats 1 to 5 on the map.
        const tonvik::AudioSection section { 0.5, 2.5, 10.0, 14.0, tonvik::AudioCertainty::exact, {} };
        std::vector<ArrangementAudioSection> out;
        appendSectionOnTempoMap (out, base, section, true, 0.0, 120.0, map);

        ASSERT_EQ (out.size(), 3u);
        // Beat 1 is 0.5 s, beat 2 is 1 s, beat 4 is 3 s after two slow beats, and beat 5 comes
        // 0.25 s later at 240 bpm.
        const double starts[] = { 0.5, 1.0, 3.0 };
        const double ends[] = { 1.0, 3.0, 3.25 };
        // Four borders for three pieces. The section plays 4 s of audio over 4 beats, 1 s per
        // beat, so the cuts at beats 2 and 4 fall at 11 and 13.
        const double sources[] = { 10.0, 11.0, 13.0, 14.0 };
        for (std::size_t i = 0; i < out.size(); ++i)
        {
            EXPECT_EQ (out[i].track, 3);
            EXPECT_EQ (out[i].sample, "7");
            EXPECT_TRUE (out[i].repitch);
            EXPECT_DOUBLE_EQ (out[i].start, starts[i]);
            EXPECT_DOUBLE_EQ (out[i].end, ends[i]);
            EXPECT_DOUBLE_EQ (out[i].sourceStart, sources[i]);
            EXPECT_DOUBLE_EQ (out[i].sourceEnd, sources[i + 1]);
            if (i > 0)
            {
                // Compared exactly, unlike the values above: neighbouring pieces must share the
                // very same border, or rounding could leave a gap or an overlap.
                EXPECT_EQ (out[i].start, out[i - 1].end);
                EXPECT_EQ (out[i].sourceStart, out[i - 1].sourceEnd);
            }
        }
    }

    TEST (AudioOnTempoMap, SecondsClipKeepsItsLengthAndEmptySpansAppendNothing)
    {
        const tonvik::TempoMap map (120.0, { tempoAt ("2", "60") });
        const tonvik::AudioSection section { 0.5, 2.5, 10.0, 12.0, tonvik::AudioCertainty::exact, {} };
        std::vector<ArrangementAudioSection> out;
        // With `false` the audio does not follow the beat, and 4.0 is the clip's position in
        // beats. Beat 4 lies at 1 + 2 = 3 s on this map, so the section runs from 3.5 to 5.5 s and
        // keeps its 2 s.
        appendSectionOnTempoMap (out, {}, section, false, 4.0, 120.0, map);
        ASSERT_EQ (out.size(), 1u);
        EXPECT_DOUBLE_EQ (out[0].start, 3.5);
        EXPECT_DOUBLE_EQ (out[0].end, 5.5);
        EXPECT_DOUBLE_EQ (out[0].sourceStart, 10.0);
        EXPECT_DOUBLE_EQ (out[0].sourceEnd, 12.0);

        out.clear();
        // A span of no length and one that ends before it starts both append nothing, even though
        // the second names a second of audio.
        appendSectionOnTempoMap (out, {}, { 1.0, 1.0, 0.0, 0.0, tonvik::AudioCertainty::exact, {} }, true, 0.0, 120.0, map);
        appendSectionOnTempoMap (out, {}, { 2.0, 1.0, 0.0, 1.0, tonvik::AudioCertainty::exact, {} }, true, 0.0, 120.0, map);
        EXPECT_TRUE (out.empty());
    }
} // namespace
} // namespace tonvikAudio
