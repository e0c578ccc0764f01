/*
 * Checks the folding of an outer clip with one inner audio clip into a single clip. A helper
 * builds the simplest nested shape; the tests change one thing at a time and look either at the
 * merged fields or for an empty result. Place and range come from the outer clip, the sound comes
 * from the inner one, and outer positions in beats are translated to the inner clip's seconds by
 * the tempo.
 */
#include "Core/Analysis/Uses/InnerAudioClip.h"

#include <gtest/gtest.h>

#include <functional>

// g++ 12 warns falsely about overlapping copies when short literals are assigned to
// std::optional<std::string> members inside these lambdas.
#pragma GCC diagnostic ignored "-Wrestrict"

using namespace tonvik;

namespace
{
    /** An outer clip of 4 beats at time 8 holding one aligned inner clip of a 3-second sample. */
    Clip nested()
    {
        // Time, duration and play range stay unset, so the inner clip starts with the outer one
        // and the tests add what they need.
        Clip inner;
        inner.placement = Placement::inner;
        inner.contentTimeUnit = "seconds";
        Content audio;
        audio.kind = ContentKind::audio;
        audio.audioDuration = "3";
        inner.contents.push_back (audio);

        Clip outer;
        outer.time = "8";
        outer.duration = "4";
        outer.timeUnit = "beats";
        outer.innerClips.push_back (inner);
        return outer;
    }
} // namespace

TEST (ResolveInnerAudioClip, CarriesTheOuterPlaceAndRange)
{
    auto outer = nested();
    outer.playStart = "2";
    outer.enable = "false";
    const auto result = resolveInnerAudioClip (outer, 120.0);
    ASSERT_TRUE (result);
    EXPECT_EQ (result->time, "8");
    EXPECT_EQ (result->duration, "4");
    EXPECT_EQ (result->timeUnit, "beats");
    // 2 beats * 60 / 120 = 1 second. Time and duration above stay in beats, because they place the
    // clip in the outer timeline.
    EXPECT_EQ (result->playStart, "1"); // 2 beats at 120 bpm, in the inner's seconds
    EXPECT_EQ (result->contentTimeUnit, "seconds");
    EXPECT_EQ (result->enable, "false");
    EXPECT_EQ (result->contents, outer.innerClips.front().contents);
    EXPECT_TRUE (result->innerClips.empty());
}

TEST (ResolveInnerAudioClip, InnerOffsetMovesTheClip)
{
    auto outer = nested();
    // A reference into the outer clip, so the later changes to it are seen by the next calls.
    auto& inner = outer.innerClips.front();
    inner.time = "1";
    inner.duration = "2";
    inner.timeUnit = "beats";
    const auto result = resolveInnerAudioClip (outer, 120.0);
    ASSERT_TRUE (result);
    // The outer time 8 plus the inner offset 1. The length is the inner's 2 beats, not the outer's
    // 4.
    EXPECT_EQ (result->time, "9");
    EXPECT_EQ (result->duration, "2");

    // Past the outer's end, or in another time unit, it is not the simple shape.
    inner.duration = "3.5";
    // 1 + 3.5 = 4.5 beats, more than the outer clip's 4.
    EXPECT_FALSE (resolveInnerAudioClip (outer, 120.0));
    inner.duration = "2";
    inner.timeUnit = "seconds";
    EXPECT_FALSE (resolveInnerAudioClip (outer, 120.0));
}

TEST (ResolveInnerAudioClip, OuterLoopBecomesTheInnerLoop)
{
    auto outer = nested();
    outer.loopStart = "0";
    outer.loopEnd = "4";
    auto result = resolveInnerAudioClip (outer, 120.0);
    ASSERT_TRUE (result);
    EXPECT_EQ (result->loopStart, "0");
    // 4 beats at 120 bpm last 2 seconds.
    EXPECT_EQ (result->loopEnd, "2");

    // An inner play stop at the sample's end must meet the translated loop end.
    outer.innerClips.front().playStop = "3";
    EXPECT_FALSE (resolveInnerAudioClip (outer, 120.0)); // 3 s against a loop end of 2 s
    outer.loopEnd = "6";
    result = resolveInnerAudioClip (outer, 120.0);
    ASSERT_TRUE (result);
    // 6 beats are 3 seconds, equal to the play stop, which is then dropped because the loop end
    // already says the same.
    EXPECT_FALSE (result->playStop);
    EXPECT_EQ (result->loopEnd, "3");
}

TEST (ResolveInnerAudioClip, GivesNothingForOtherShapes)
{
    struct Case
    {
        const char* what;
        // Breaks one condition of the simple shape in the clip it is given.
        std::function<void (Clip&)> change;
        double bpm = 120.0;
    };
    // The tempo is 120 unless a row names another. A loop needs both ends and a length above zero,
    // and text that is not a number is refused, not read as 0.
    const Case cases[] = {
        { "outer content", [] (Clip& c) { c.contents.push_back (c.innerClips.front().contents.front()); } },
        { "two inner clips", [] (Clip& c) { c.innerClips.push_back (c.innerClips.front()); } },
        { "deeper nesting", [] (Clip& c) { c.innerClips.front().innerClips.emplace_back(); } },
        { "notes inside", [] (Clip& c) { c.innerClips.front().contents.front().kind = ContentKind::notes; } },
        { "no outer unit", [] (Clip& c) { c.timeUnit.reset(); } },
        { "no outer duration", [] (Clip& c) { c.duration.reset(); } },
        { "no inner content unit", [] (Clip& c) { c.innerClips.front().contentTimeUnit.reset(); } },
        { "half a loop", [] (Clip& c) { c.loopStart = "0"; } },
        { "inner starts late, outer has a range", [] (Clip& c)
          {
              c.innerClips.front().playStart = "0.5";
              c.playStop = "4";
          } },
        { "inner stops before the sample's end", [] (Clip& c) { c.innerClips.front().playStop = "2"; } },
        { "inner loop", [] (Clip& c) { c.innerClips.front().loopStart = "0"; c.innerClips.front().loopEnd = "1"; } },
        { "no tempo to translate", [] (Clip& c) { c.playStart = "2"; }, 0.0 },
        { "unreadable play start", [] (Clip& c) { c.playStart = "two"; } },
        { "empty outer loop", [] (Clip& c) { c.loopStart = "2"; c.loopEnd = "2"; } },
    };
    for (const auto& c : cases)
    {
        // Built anew for each row, since the change edits the clip in place.
        auto outer = nested();
        c.change (outer);
        EXPECT_FALSE (resolveInnerAudioClip (outer, c.bpm)) << c.what;
    }

    // A zero position needs no tempo.
    auto outer = nested();
    outer.playStart = "0";
    // The same tempo of 0 that refused a play start of 2 in the table is enough here, as 0 beats
    // are 0 seconds at any tempo.
    const auto result = resolveInnerAudioClip (outer, 0.0);
    ASSERT_TRUE (result);
    EXPECT_EQ (result->playStart, "0");
}
