// The capture loop's rules on a clock of the test's own: when a picture is stable, when the
// window goes on screen or the editor is made anew, and when the capture ends.
#include "Look/LookCapture.h"

#include <gtest/gtest.h>

#include <vector>

namespace tonvik
{
namespace
{
// Sampling keeps one pixel in four both ways, so a frame of this size has 80 x 60 = 4800 samples
// and one changed sample is a share of 1/4800.
constexpr LookSize reference { 320, 240 };

/** A frame of the reference size whose 4800 samples all hold `value`, with `colours` as if
    counted. */
LookFrame frame (std::uint32_t value, int colours = 500, int width = 320, int height = 240)
{
    LookFrame f;
    f.width = width;
    f.height = height;
    f.colours = colours;
    // Integer division keeps 321 x 240 at 80 x 60 samples, comparable with the reference size,
    // while 400 x 300 gives 100 x 75 = 7500. Frames with different sample counts differ
    // completely, whatever value they hold.
    f.samples.assign ((std::size_t) (width / 4) * (std::size_t) (height / 4), value);
    return f;
}

/** The frame with its first `changed` samples moved far off. */
LookFrame changedIn (LookFrame f, std::size_t changed)
{
    // Against the value 1 that the tests use, the three colour channels move by 254 or 255, far
    // over the limit of 24. `changed` must not exceed the number of samples.
    for (std::size_t i = 0; i < changed; ++i)
        f.samples[i] = 0xFFFFFFFFu;
    return f;
}

/** Runs rounds every 100 ms from time 0, with the frame that `next(round)` gives, until a step
    other than `again`; returns that step and the time it came. */
template <typename Next>
std::pair<LookStep, double> runUntilStep (LookCaptureRounds& rounds, Next next, double start = 0, bool sizeChanged = false)
{
    // The bound of 1000 rounds, 100 seconds of test time, ends the loop even when the rules never
    // give another step.
    for (int round = 0; round < 1000; ++round)
    {
        const double now = start + 100.0 * (round + 1);
        const auto step = rounds.add (next (round), now, sizeChanged);
        if (step != LookStep::again)
            return { step, now };
    }
    return { LookStep::again, -1 };
}

TEST (LookCaptureRounds, ThreeAgreeingFramesAreStableTwoAreNot)
{
    LookCaptureRounds rounds (reference, 0);
    EXPECT_EQ (rounds.add (frame (1), 100, false), LookStep::again);
    EXPECT_EQ (rounds.add (frame (1), 200, false), LookStep::again) << "two equal captures are not enough";
    EXPECT_EQ (rounds.add (frame (1), 300, false), LookStep::finish);
    EXPECT_EQ (rounds.frames().size(), 3u);
}

TEST (LookCaptureRounds, StableNeedsUnderOnePercentToBothOlderFrames)
{
    // 4800 samples: 48 changed is exactly 0.01, which is not stable; 47 is.
    struct Case
    {
        const char* name;
        std::size_t toSecond, toThird;
        bool stable;
    };
    const Case cases[] = {
        { "all equal", 0, 0, true },
        { "47 to both", 47, 47, true },
        { "exactly 1 % to the second", 48, 0, false },
        { "exactly 1 % to the third", 0, 48, false },
    };
    for (const auto& c : cases)
    {
        LookCaptureRounds rounds (reference, 0);
        const auto newest = frame (1);
        // Frames go in oldest first, so the one compared as third comes at 100 ms. Both older
        // frames are altered from the first sample on: with 47 and 47 they equal each other and
        // differ from the newest by 47/4800, about 0.0098.
        rounds.add (changedIn (newest, c.toThird), 100, false);
        rounds.add (changedIn (newest, c.toSecond), 200, false);
        EXPECT_EQ (rounds.add (newest, 300, false) == LookStep::finish, c.stable) << c.name;
    }
}

TEST (LookCaptureRounds, OffScreenEveryOneOfThreeFramesMustHaveColoursAndFit)
{
    struct Case
    {
        const char* name;
        LookFrame oldest;
    };
    const Case cases[] = {
        { "a blank older frame", frame (1, 64) },
        { "an older frame of another size", frame (1, 500, 400, 300) },
    };
    for (const auto& c : cases)
    {
        LookCaptureRounds rounds (reference, 0);
        // The blank frame has the same samples as the other two, so its 64 colours alone must stop
        // the finish at 300 ms. The fourth frame pushes it out. All times stay below 1500 ms, so
        // the move on screen cannot interfere.
        rounds.add (c.oldest, 100, false);
        rounds.add (frame (1), 200, false);
        EXPECT_EQ (rounds.add (frame (1), 300, false), LookStep::again) << c.name;
        EXPECT_EQ (rounds.add (frame (1), 400, false), LookStep::finish) << c.name << ": it drops out";
    }
}

TEST (LookCaptureRounds, AFlatEditorGoesOnScreenAfter1500MsAndEndsUnusableAfter8000More)
{
    LookCaptureRounds rounds (reference, 0);
    const auto flat = [] (int) { return frame (1, 1); };
    const auto [step, at] = runUntilStep (rounds, flat);
    EXPECT_EQ (step, LookStep::moveOnScreen);
    EXPECT_EQ (at, 1600) << "the first check after more than 1500 ms";

    // The time given here starts the on-screen limit anew, and the frames taken off screen are
    // dropped so that they cannot count towards stability on screen.
    rounds.wentOnScreen (at);
    EXPECT_TRUE (rounds.onScreen());
    EXPECT_TRUE (rounds.frames().empty());
    const auto [end, endAt] = runUntilStep (rounds, flat, at);
    EXPECT_EQ (end, LookStep::finish);
    // The limit has to be exceeded, as off screen: the round at exactly 8000 ms still continues
    // and the next one ends it.
    EXPECT_EQ (endAt - at, 8100);
    EXPECT_EQ (finishLookPicture (rounds.newest(), rounds.reference(), rounds.onScreen(), juce::File()), lookNoPicture);
}

TEST (LookCaptureRounds, AnAnimatedEditorIsWrittenAfter9500MsOffScreen)
{
    LookCaptureRounds rounds (reference, 0);
    // A round adds 0x40 to the red byte, with wrap-around, so a frame's red is at least 64 away
    // from those of the two rounds before it. That is over the limit of 24 and keeps the capture
    // unstable to the end.
    const auto [step, at] = runUntilStep (rounds, [] (int round) { return frame ((std::uint32_t) round * 0x404040u); });
    EXPECT_EQ (step, LookStep::finish);
    EXPECT_EQ (at, 9600);
    EXPECT_FALSE (rounds.onScreen());
    EXPECT_TRUE (usable (*rounds.newest(), rounds.reference(), false));
}

TEST (LookCaptureRounds, OneUnusableCheckAfter1500MsBringsTheAnimationOnScreen)
{
    LookCaptureRounds rounds (reference, 0);
    // Animated throughout; one blank frame at 5000 ms.
    const auto [step, at] = runUntilStep (rounds, [] (int round) {
        // Round 49 is at 100 * (49 + 1) = 5000 ms. A blank frame at 100 ms would merely have meant
        // another round; after 1500 ms it moves the capture at once.
        return frame ((std::uint32_t) round * 0x404040u, round == 49 ? 10 : 500);
    });
    EXPECT_EQ (step, LookStep::moveOnScreen);
    EXPECT_EQ (at, 5000);
}

TEST (LookCaptureRounds, RightContentAtTheWrongPixelSizeGoesOnScreenWhereTheFitIsNotNeeded)
{
    LookCaptureRounds rounds (reference, 0);
    const auto wrongSize = [] (int) { return frame (1, 500, 400, 300); };
    const auto [step, at] = runUntilStep (rounds, wrongSize);
    EXPECT_EQ (step, LookStep::moveOnScreen);
    EXPECT_EQ (at, 1600);

    rounds.wentOnScreen (at);
    const auto [end, endAt] = runUntilStep (rounds, wrongSize, at);
    EXPECT_EQ (end, LookStep::finish);
    EXPECT_EQ (endAt - at, 300) << "stable after three frames";
    EXPECT_TRUE (usable (*rounds.newest(), rounds.reference(), true));
}

TEST (LookCaptureRounds, ASizeChangeRemakesTheEditorOnlyWhenItsFramesNoLongerFit)
{
    {
        LookCaptureRounds rounds (reference, 0);
        rounds.add (frame (1), 100, false);
        // A changed size with a frame that no longer fits is answered at 200 ms, without waiting
        // for the 1500 ms check.
        EXPECT_EQ (rounds.add (frame (2, 500, 400, 300), 200, true), LookStep::recreateOnScreen);
        rounds.wentOnScreen (500);
        EXPECT_EQ (rounds.reference().width, 320) << "the reference size is never updated";
        EXPECT_EQ (rounds.reference().height, 240);
        // On screen the grown editor needs no fit.
        rounds.add (frame (3, 500, 400, 300), 600, true);
        rounds.add (frame (3, 500, 400, 300), 700, true);
        // The size flag is still set here, yet the third agreeing frame ends the capture: on
        // screen it does not ask for another editor.
        EXPECT_EQ (rounds.add (frame (3, 500, 400, 300), 800, true), LookStep::finish);
    }
    {
        // Changed by a pixel: the frames still fit, the capture goes on off screen.
        LookCaptureRounds rounds (reference, 0);
        EXPECT_EQ (rounds.add (frame (1, 500, 321, 240), 100, true), LookStep::again);
        EXPECT_EQ (rounds.add (frame (1, 500, 321, 240), 200, true), LookStep::again);
        EXPECT_EQ (rounds.add (frame (1, 500, 321, 240), 300, true), LookStep::finish);
        EXPECT_FALSE (rounds.onScreen());
    }
}

TEST (LookCaptureRounds, ANullReferenceSizeIsNeverStableNorUsable)
{
    for (const auto size : { LookSize { 0, 240 }, LookSize { 320, 0 } })
    {
        LookCaptureRounds rounds (size, 0);
        const auto [step, at] = runUntilStep (rounds, [] (int) { return frame (1); });
        EXPECT_EQ (step, LookStep::moveOnScreen);
        EXPECT_EQ (at, 1600);
        rounds.wentOnScreen (at);
        EXPECT_EQ (runUntilStep (rounds, [] (int) { return frame (1); }, at).first, LookStep::finish);
        EXPECT_EQ (finishLookPicture (rounds.newest(), rounds.reference(), true, juce::File()), lookNoPicture);
    }
}

TEST (LookCaptureRounds, KeepsAtMostThreeFramesBetweenRounds)
{
    LookCaptureRounds rounds (reference, 0);
    // Ten rounds end at 1000 ms, before any time limit, and the changing value prevents a stable
    // finish, so the count is checked in plain running.
    for (int round = 0; round < 10; ++round)
    {
        rounds.add (frame ((std::uint32_t) round * 0x404040u), 100.0 * (round + 1), false);
        EXPECT_LE (rounds.frames().size(), 3u);
    }
}
} // namespace
} // namespace tonvik
