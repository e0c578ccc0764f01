/*
 * Checks how a drop area animates, answers a drag and adapts to its height. Time comes from a
 * variable that the tests advance by hand, and timerCallback() is called directly, so no test
 * waits for real time. The motion is checked as a function of elapsed milliseconds alone; the
 * other tests drive play(), setDragState(), setActive() and setSize() and look at the timer, the
 * colours and the painted result.
 */
#include "UI/Import/ImportDropArea.h"

#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The clock lambda reads `now` through `this`, so the object has to stay where it was built, and
// `now` is declared first so that it has its value before `area` can ask for the time. The default
// height of 200 px and the active state let play() start.
struct Area
{
    explicit Area (juce::uint32 startAt = 1000, int height = 200) : now (startAt)
    {
        area.setSize (400, height);
        area.setActive (true);
    }
    juce::uint32 now;
    ImportDropArea area { [this] { return now; } };
};

const juce::Colour grey (0xFF454B56), orange (0xFFFF8C00), red (0xFFE04040);
} // namespace

// One cycle lasts 2600 ms. The drop moves from -6 to 40 in the first 1430 ms, along an ease whose
// first half is 8p^4: at 520 ms p is 4/11, so the offset is -6 + 368 * 256 / 14641, about 0.43.
// The pair 7799 and 7800 marks the end of the third cycle, where the picture goes from invisible
// straight to its resting pose.
TEST (ImportDropArea, MotionRunsThreeCyclesThenRests)
{
    struct Case
    {
        juce::uint32 ms;
        float offset, alpha;
    };
    const Case cases[] = {
        { 0, -6.0f, 0.0f },        { 520, -6.0f + 46.0f * 8.0f * std::pow (520.0f / 1430.0f, 4.0f), 1.0f },
        { 195, -6.0f + 46.0f * 8.0f * std::pow (195.0f / 1430.0f, 4.0f), 0.5f },
        { 1430, 40.0f, 1.0f },     { 1690, 40.0f, 0.5f },
        { 2000, 40.0f, 0.0f },     { 2600, -6.0f, 0.0f },
        { 7799, 40.0f, 0.0f },     { 7800, 40.0f, 1.0f },
        { 100000, 40.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        const auto m = ImportDropArea::motionAt (c.ms);
        EXPECT_NEAR (m.dropOffset, c.offset, 0.01f) << c.ms;
        EXPECT_NEAR (m.alpha, c.alpha, 0.01f) << c.ms;
    }
    EXPECT_NEAR (ImportDropArea::motionAt (1170).lift, 1.0f, 0.001f) << "the outline peaks at 45 % of a cycle";
    EXPECT_NEAR (ImportDropArea::motionAt (0).lift, 0.0f, 0.001f);
    EXPECT_NEAR (ImportDropArea::motionAt (7800).lift, 0.0f, 0.001f);
}

TEST (ImportDropArea, PlaysOnceAndStopsAfterItsThirdCycleAcrossAClockWrap)
{
    // Starts 3000 ms before the largest 32-bit value, so the wrap falls into the second cycle.
    // Elapsed time has to be an unsigned difference to come out right here.
    Area a (0xFFFFFFFFu - 3000u);
    a.area.play();
    ASSERT_TRUE (a.area.isTimerRunning());
    EXPECT_NEAR (a.area.currentMotion().dropOffset, -6.0f, 0.01f);
    EXPECT_EQ (a.area.outlineColour(), grey);

    a.now += 1170; // still before the wrap
    EXPECT_EQ (a.area.outlineColour(), orange);
    // 1170 + 2600 = 3770 ms have passed, while the clock itself reads 769.
    a.now += 2600; // past the wrap, the same phase of the next cycle
    EXPECT_LT (a.now, 2000u);
    EXPECT_EQ (a.area.outlineColour(), orange);
    a.area.timerCallback();
    EXPECT_TRUE (a.area.isTimerRunning());

    // The sum wraps to 4799, exactly 7800 ms after the start. The callback at this time is what
    // stops the timer.
    a.now = 0xFFFFFFFFu - 3000u + 7800u;
    a.area.timerCallback();
    EXPECT_FALSE (a.area.isTimerRunning());
    const auto rest = a.area.currentMotion();
    EXPECT_EQ (rest.dropOffset, 40.0f);
    EXPECT_EQ (rest.alpha, 1.0f);
    EXPECT_EQ (a.area.outlineColour(), grey);

    a.area.play();
    EXPECT_TRUE (a.area.isTimerRunning()) << "the next play starts again";
}

// The first two blocks refuse to start, the last two stop an animation that already runs. Each has
// its own Area, as state left by one would change the next.
TEST (ImportDropArea, PlaysOnlyWhenActiveHighEnoughAndNotDragging)
{
    {
        Area a;
        a.area.setActive (false);
        a.area.play();
        EXPECT_FALSE (a.area.isTimerRunning());
    }
    {
        Area a (1000, 159);
        a.area.play();
        EXPECT_FALSE (a.area.isTimerRunning()) << "no animation below 160 px";
    }
    {
        Area a;
        a.area.play();
        a.area.setSize (400, 150);
        EXPECT_FALSE (a.area.isTimerRunning()) << "shrinking below 160 px stops it";
    }
    {
        Area a;
        a.area.play();
        a.area.setActive (false);
        EXPECT_FALSE (a.area.isTimerRunning());
    }
}

TEST (ImportDropArea, ADragStopsTheAnimationAndSaysWhatItAccepts)
{
    Area a;
    a.area.play();
    a.now += 500;
    // The first flag says that something is dragged, the second that it is refused: true, true
    // gives red, true, false orange and false, false the idle grey.
    a.area.setDragState (true, true);
    EXPECT_FALSE (a.area.isTimerRunning());
    EXPECT_EQ (a.area.headline(), "Drop folders, not files");
    EXPECT_EQ (a.area.outlineColour(), red);
    juce::Image picture;
    auto text = tonvik::test::paintedText (a.area, &picture);
    EXPECT_EQ (text.colourOf ("Drop folders, not files"), red);
    // Counts along the top edge of the outline. Dashes leave gaps, so just over 100 of the 400
    // pixels have to be red.
    int redOnTop = 0;
    for (int x = 0; x < picture.getWidth(); ++x)
        redOnTop += tonvik::test::near (picture.getPixelAt (x, 0), red, 40) ? 1 : 0;
    EXPECT_GT (redOnTop, 100) << "the dashed outline";
    EXPECT_TRUE (tonvik::test::contains (picture, juce::Colour (0xFFFFA12E))) << "the folder rests in the tray";

    a.area.play();
    EXPECT_FALSE (a.area.isTimerRunning()) << "no animation while dragging";

    a.area.setDragState (true, false);
    EXPECT_EQ (a.area.headline(), "Drop one or more folders here");
    EXPECT_EQ (a.area.outlineColour(), orange);
    text = tonvik::test::paintedText (a.area);
    EXPECT_EQ (text.colourOf ("Drop one or more folders here"), juce::Colour (0xFFE6E8EA));

    a.area.setDragState (false, false);
    EXPECT_EQ (a.area.headline(), "Drop project folders here");
    EXPECT_EQ (a.area.outlineColour(), grey);
}

// Heights come in pairs around each limit, 160 and 159 for the picture, 56 and 55 for the second
// line, and the headline has to remain even at 30 px. play() is not called, so the picture is
// looked for at rest, by the folder's colour.
TEST (ImportDropArea, LowAreasDropThePictureThenTheSecondLine)
{
    struct Case
    {
        int height;
        bool picture, secondLine;
    };
    for (const auto& c : { Case { 200, true, true }, Case { 160, true, true }, Case { 159, false, true },
                           Case { 56, false, true }, Case { 55, false, false }, Case { 30, false, false } })
    {
        Area a (1000, c.height);
        juce::Image image;
        const auto text = tonvik::test::paintedText (a.area, &image);
        EXPECT_EQ (tonvik::test::contains (image, juce::Colour (0xFFFFA12E)), c.picture) << c.height;
        EXPECT_TRUE (text.has ("Drop project folders here")) << c.height;
        EXPECT_EQ (text.has ("or anywhere in this window"), c.secondLine) << c.height;
    }
}
