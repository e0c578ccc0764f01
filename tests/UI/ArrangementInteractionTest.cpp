/*
 * Drives the arrangement view with synthetic presses, drags, wheel turns and scroll bar moves, and
 * checks what it reports and how it scrolls, zooms and selects. Each test builds its own
 * RecordingView, whose lists collect the view's notices; a test clears a list when an earlier step
 * would spoil the next count. State otherwise carries on from step to step, so the order inside a
 * test matters. Positions are pixels in the view: the timeline starts at x 180, right of the track
 * column, with the ruler and section strip above the lanes.
 */
#include "ArrangementFixture.h"
#include "Support/MessagePump.h"
#include "UI/Theme/LineIcon.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace tonvik::test;
using Point = juce::Point<int>;

namespace
{
Point inside (juce::Rectangle<int> box, int dx, int dy)
{
    // The offset is not clamped, so a test can also name a point just past the box's edge.
    return box.getTopLeft() + Point (dx, dy);
}

const juce::ModifierKeys rightButton (juce::ModifierKeys::rightButtonModifier);
} // namespace

TEST (ArrangementInteraction, PressingABoxSelectsPlaysOrArmsItsDrag)
{
    RecordingView view;
    const auto bassline = view.box (21);

    // Right after setData nothing is hovered: the play button's corner only selects.
    click (view, inside (bassline, 3, 3));
    EXPECT_TRUE (view.plays.empty());
    EXPECT_EQ (view.selected, std::vector<long long> { 21 });
    EXPECT_EQ (view.selectedClip(), 21);

    // Hovered, the same press plays and leaves the selection alone.
    view.setSelectedClip (0);
    hover (view, inside (bassline, 3, 3));
    EXPECT_EQ (view.hoveredClipForTest(), 21);
    click (view, inside (bassline, 3, 3));
    EXPECT_EQ (view.plays, (std::vector<std::pair<long long, long long>> { { 21, 0 } }));
    EXPECT_EQ (view.selectedClip(), 0);

    // The picture plays from the pressed fraction.
    click (view, inside (bassline, 109, 25));
    ASSERT_EQ (view.playsFrom.size(), 1u);
    EXPECT_EQ (view.playsFrom[0].clip, 21);
    // The divisor is the width less one, so the first pixel gives 0 and the last gives exactly 1.
    EXPECT_NEAR (view.playsFrom[0].fraction, 109.0 / (bassline.getWidth() - 1), 1e-9);
    // A press on the picture selects as well as plays, unlike the play button, which left the
    // selection at 0.
    EXPECT_EQ (view.selectedClip(), 21);

    // The grip of the hovered box: a drag of more than 5 px hands the clip over once.
    const auto grip = inside (bassline, bassline.getWidth() - 10, 25);
    hover (view, grip);
    // The picture press above left one entry, which would hide whether the armed press plays.
    view.playsFrom.clear();
    // The steps are sent one by one so the lists can be read between press and drag. The last
    // argument of eventAt stays at the grip, because the distance is measured from the press.
    view.mouseDown (eventAt (view, grip, grip));
    EXPECT_TRUE (view.playsFrom.empty()) << "an armed drag plays nothing";
    view.mouseDrag (eventAt (view, grip + Point (5, 0), grip));
    EXPECT_TRUE (view.clipDrags.empty()) << "5 px is not yet a drag";
    view.mouseDrag (eventAt (view, grip + Point (6, 0), grip));
    // A second move beyond the threshold, in the same gesture, must not hand the clip over again.
    view.mouseDrag (eventAt (view, grip + Point (20, 0), grip));
    view.mouseUp (eventAt (view, grip + Point (20, 0), grip));
    EXPECT_EQ (view.clipDrags, (std::vector<std::pair<long long, long long>> { { 21, 0 } }));
}

TEST (ArrangementInteraction, SlicedSamplesPlayOnlyWhereTheSlicesReach)
{
    RecordingView view;
    const auto loop = view.box (41);
    // The picture is the strip from 14 to 38 px below the box's top. Presses at y 25 land in it,
    // those at y 3 in the row above.
    const auto picture = juce::Rectangle<int> (loop.getX(), loop.getY() + 14, loop.getWidth(), 24);

    // The first slice plays the clip's first half; the second half has no sound under it.
    click (view, { picture.getX() + picture.getWidth() / 4, picture.getCentreY() });
    ASSERT_EQ (view.playsFrom.size(), 1u);
    EXPECT_EQ (view.playsFrom[0].sample, 401);
    // A quarter across the box is the middle of the slice, yet the answer is 0.25 and not 0.5. The
    // tolerance covers the whole-pixel division of the width.
    EXPECT_NEAR (view.playsFrom[0].fraction, 0.25, 0.01);

    click (view, { picture.getX() + picture.getWidth() * 3 / 4, picture.getCentreY() });
    EXPECT_EQ (view.playsFrom.size(), 1u) << "no slice there: nothing plays";
    EXPECT_EQ (view.selectedClip(), 41) << "but the clip is selected";
    EXPECT_EQ (view.selectedSampleId(), 401);

    // A bar without a picture cannot be played from a point.
    auto data = arrangementOf();
    // The index must be that of clip 41's bar, since its picture is pressed below. Wave and slices
    // both go, as either could give the press something to play.
    data.bars[4].wave.reset();
    data.bars[4].slices.clear();
    view.setData (data);
    view.playsFrom.clear();
    click (view, { picture.getX() + 10, picture.getCentreY() });
    EXPECT_TRUE (view.playsFrom.empty());
}

TEST (ArrangementInteraction, EmptyTimelineClearsTheSelectionAndPans)
{
    RecordingView view;
    // At factor 1 the arrangement fits the width and the scroll stays at 0, so panning needs a
    // larger factor.
    view.setZoomFactor (4.0);
    view.setSelectedClip (21);
    view.setDetail ({ "Bassline", "", "", "", "", "" });
    // Five lanes of 46 px end well above y 500, so no box or lane lies under this point.
    const Point empty (600, 500);

    click (view, empty, empty + Point (30, 0), rightButton);
    EXPECT_EQ (view.selectedClip(), 0);
    EXPECT_TRUE (view.detailForTest().empty());
    EXPECT_EQ (view.emptyClicks, 1);
    EXPECT_EQ (view.scrollPosition().x, 0) << "a right-click does not pan";

    view.setScrollPosition ({ 400, 0 });
    click (view, empty, empty + Point (-100, 0));
    EXPECT_EQ (view.emptyClicks, 2);
    // The content follows the mouse: dragging 100 px to the left raises the scroll from 400 to
    // 500.
    EXPECT_EQ (view.scrollPosition().x, 500);
    EXPECT_TRUE (view.selected.empty());
    view.setArrangementPlayhead (15 * barTicks);
    EXPECT_EQ (view.scrollPosition().x, 500) << "the pan holds the playhead off";
}

TEST (ArrangementInteraction, RulerAndSectionsPlayFromAPointOrZoom)
{
    RecordingView view;
    const double ppt = view.currentPixelsPerTick();
    // Turns an x into a tick by taking off the 180 px column. It leaves out the scroll and uses
    // the starting scale, so it holds just until the first zoom or scroll.
    const auto tickAt = [&] (int x) { return std::llround ((x - 180) / ppt); };

    click (view, { 500, 10 }, Point (504, 10));
    EXPECT_EQ (view.playFrom, std::vector<long long> { tickAt (504) }) << "4 px still plays, from the release";
    EXPECT_TRUE (view.zooms.empty());

    view.playFrom.clear();
    click (view, { 500, 10 }, Point (505, 10));
    EXPECT_TRUE (view.playFrom.empty()) << "5 px is a zoom drag";

    // Dragging up zooms in 90 px per doubling, keeping the pressed tick under the mouse.
    const Point press (500, 20);
    // Taken before the drag, while the old scale applies. The press lies 320 px into the timeline;
    // at twice the scale that is 640 px, so a scroll of about 310 puts the tick at 510, under the
    // mouse.
    const auto tick = (press.x - 180) / ppt;
    view.mouseDown (eventAt (view, press, press));
    view.mouseDrag (eventAt (view, press + Point (10, -90), press));
    EXPECT_DOUBLE_EQ (view.zoomFactor(), 2.0);
    // This point is in the track column, which has the arrow when nothing is held, so the held
    // ruler decides the cursor for the whole view.
    EXPECT_EQ (view.cursorAtForTest ({ 10, 500 }), magnifierCursor()) << "while the ruler is held";
    view.mouseUp (eventAt (view, press + Point (10, -90), press));
    EXPECT_TRUE (view.playFrom.empty());
    EXPECT_NEAR (180 + tick * view.currentPixelsPerTick() - view.scrollPosition().x, press.x + 10, 1.0);

    // A section press plays when released within the strip less than 5 px away.
    click (view, { 600, 38 }, Point (604, 38));
    EXPECT_EQ (view.playFrom.size(), 1u);
    // Just 2 px sideways, but y 60 is below the strip. The count stays at 1 from here on, so a
    // wrongly accepted press would show as 2.
    click (view, { 600, 38 }, Point (602, 60));
    EXPECT_EQ (view.playFrom.size(), 1u) << "released outside the strip";
    click (view, { 600, 38 }, Point (605, 38));
    EXPECT_EQ (view.playFrom.size(), 1u) << "moved 5 px";

    // Nothing to play from without a timeline.
    view.setData (ArrangementData());
    click (view, { 500, 10 });
    EXPECT_EQ (view.playFrom.size(), 1u);
}

TEST (ArrangementInteraction, WheelScrollsOrZoomsAndHoldsThePlayheadOff)
{
    RecordingView view;
    view.setZoomFactor (4.0);
    // Drops anything the setup zoom recorded, so the sizes below count wheel zooms alone.
    view.zooms.clear();
    const Point mouse (400, 300);
    const auto ctrl = juce::ModifierKeys (juce::ModifierKeys::ctrlModifier);

    // A Ctrl-wheel notch (X11 gives 0.195 a notch) zooms by 2^(4 dy) around the mouse.
    const double ppt = view.currentPixelsPerTick();
    const double tick = (mouse.x - 180) / ppt;
    view.mouseWheelMove (eventAt (view, mouse, mouse, ctrl), wheelOf (0.0f, 0.195f));
    ASSERT_EQ (view.zooms.size(), 1u);
    // 2^0.78 is about 1.717, so the factor goes from 4 to about 6.87. The wheel delta is a float,
    // hence the looser tolerance.
    EXPECT_NEAR (view.zoomFactor(), 4.0 * std::pow (2.0, 4 * 0.195), 1e-5);
    EXPECT_NEAR (180 + tick * view.currentPixelsPerTick() - view.scrollPosition().x, mouse.x, 1.0);
    // The third argument marks the movement as inertial. It and the sideways turn below must leave
    // the list at one entry.
    view.mouseWheelMove (eventAt (view, mouse, mouse, ctrl), wheelOf (0.0f, 0.195f, true));
    view.mouseWheelMove (eventAt (view, mouse, mouse, ctrl), wheelOf (0.3f, 0.0f));
    EXPECT_EQ (view.zooms.size(), 1u) << "inertial or sideways: no zoom";

    // The zoom did not hold the playhead off: it still pages.
    view.setArrangementPlayhead (15 * barTicks);
    EXPECT_GT (view.scrollPosition().x, 5000);

    // A plain wheel scrolls 138 px per unit and holds the playhead off.
    view.setZoomFactor (1.0);
    // Thirty more lanes make 35 rows of 46 px, taller than the view, so there is something to
    // scroll vertically. Passing through factor 1 also brings the horizontal scroll back to 0 for
    // the sums below.
    auto tall = arrangementOf();
    for (int i = 0; i < 30; ++i)
        tall.lanes.push_back (laneOf ("More", TrackLaneKind::Midi));
    view.setData (tall);
    view.setZoomFactor (4.0);
    view.mouseWheelMove (eventAt (view, mouse, mouse, {}), wheelOf (0.0f, -1.0f));
    EXPECT_EQ (view.scrollPosition(), Point (0, 138));
    // Half a unit gives 69 px, added to the position already reached; the vertical scroll keeps
    // its 138.
    view.mouseWheelMove (eventAt (view, mouse, mouse, {}), wheelOf (-0.5f, 0.0f));
    EXPECT_EQ (view.scrollPosition(), Point (69, 138));
    view.mouseWheelMove (eventAt (view, mouse, mouse, juce::ModifierKeys::shiftModifier), wheelOf (0.0f, -1.0f));
    EXPECT_EQ (view.scrollPosition(), Point (69 + 138, 138)) << "shift turns the wheel sideways";
    view.setArrangementPlayhead (15 * barTicks);
    EXPECT_EQ (view.scrollPosition().x, 69 + 138) << "held off";
}

TEST (ArrangementInteraction, ScrollBarEchoesAreNoUserScrolls)
{
    RecordingView view;
    view.setZoomFactor (4.0);
    // The scroll bar tells its listeners asynchronously, so the notices from the setup are let
    // through before the test begins.
    pumpMessagesFor (50);

    view.setScrollPosition ({ 500, 0 });
    // The echo has to arrive before the playhead moves. Without this wait the check below could
    // pass simply because the echo was still queued.
    pumpMessagesFor (50);
    EXPECT_EQ (view.horizontalScrollBarForTest().getCurrentRangeStart(), 500.0);
    view.setArrangementPlayhead (15 * barTicks);
    EXPECT_GT (view.scrollPosition().x, 500) << "the bar's echo of the view's own move leaves the playhead paging";
    pumpMessagesFor (50);

    view.horizontalScrollBarForTest().setCurrentRangeStart (800.0);
    // The bar's notice comes through the message queue, so the view follows a little later; the
    // wait gives up after 1000 ms.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return view.scrollPosition().x == 800; }, 1000));
    view.setArrangementPlayhead (0);
    EXPECT_EQ (view.scrollPosition().x, 800) << "the user's scroll bar holds the playhead off";
}

TEST (ArrangementInteraction, RevealAndZoomKeepTheirAnchors)
{
    auto tall = arrangementOf();
    for (int i = 0; i < 30; ++i)
        tall.lanes.push_back (laneOf ("More", TrackLaneKind::Midi));
    // Row 30 lies far below the view and bar 12 beyond its right edge at factor 4, so revealing
    // this clip must scroll both ways.
    tall.bars.push_back (barOf (99, 30, 12 * barTicks, barTicks, "Deep"));
    RecordingView view (tall);
    view.setZoomFactor (4.0);

    view.revealClip (21);
    EXPECT_EQ (view.scrollPosition(), Point (0, 0)) << "already in view";
    view.revealClip (99);
    // Boxes are given in view coordinates and move with the scroll, so this one has to be fetched
    // after the reveal.
    const auto deep = view.box (99);
    EXPECT_EQ (deep.getBottom(), view.timelineAreaForTest().getBottom()) << "its box bottom at the timeline's bottom";
    EXPECT_EQ (deep.getX(), 180) << "its start at the left edge";
    view.revealClip (11);
    EXPECT_EQ (view.box (11).getY(), view.timelineAreaForTest().getY()) << "from below, its top at the top";
    // No bar has this id, and the scroll must stay where the last reveal left it.
    view.revealClip (12345);
    EXPECT_EQ (view.box (11).getY(), view.timelineAreaForTest().getY());

    // Steps keep the timeline's centre tick in place.
    const auto centreTick = [&]
    { return (view.timelineAreaForTest().getWidth() / 2 + view.scrollPosition().x) / view.currentPixelsPerTick(); };
    view.setScrollPosition ({ 1000, 0 });
    const double before = centreTick();
    view.zoomInStep();
    EXPECT_DOUBLE_EQ (view.zoomFactor(), 8.0);
    // The scroll is a whole number of pixels, so the centre may slip by up to one pixel, written
    // here in ticks.
    EXPECT_NEAR (centreTick(), before, 1.0 / view.currentPixelsPerTick());
    view.zoomOutStep();
    view.zoomOutStep();
    // Each step doubles or halves: 8 goes to 4 and then to 2.
    EXPECT_DOUBLE_EQ (view.zoomFactor(), 2.0);
    view.zoomAroundCentre (500.0);
    // 500 is beyond the upper limit and ends at 128.
    EXPECT_DOUBLE_EQ (view.zoomFactor(), 128.0);

    view.zooms.clear();
    view.zoomToFit();
    EXPECT_EQ (view.zooms, std::vector<double> { 1.0 });
    EXPECT_EQ (view.scrollPosition().x, 0);
    view.setZoomFactor (0.2);
    EXPECT_EQ (view.zooms.size(), 1u) << "clamped to 1, unchanged";
}

TEST (ArrangementInteraction, CursorsAndTooltips)
{
    RecordingView view;
    const auto bassline = view.box (21);
    const auto arrow = juce::MouseCursor (juce::MouseCursor::NormalCursor);
    const auto hand = juce::MouseCursor (juce::MouseCursor::DraggingHandCursor);
    EXPECT_EQ (view.cursorAtForTest ({ 500, 10 }), magnifierCursor());
    EXPECT_EQ (view.cursorAtForTest ({ 600, 500 }), hand);
    EXPECT_EQ (view.cursorAtForTest (inside (bassline, 50, 20)), arrow);
    // Below the lanes, but inside the 180 px track column, where there is nothing to pan.
    EXPECT_EQ (view.cursorAtForTest ({ 90, 500 }), arrow);

    EXPECT_EQ (view.tooltipForPositionForTest ({ 500, 10 }),
               "Click to play from here. Drag sideways to scroll, up or down to zoom");
    EXPECT_EQ (view.tooltipForPositionForTest ({ 500, 38 }), "Click to play from here");
    EXPECT_EQ (view.tooltipForPositionForTest (inside (bassline, 50, 5)), "Play Bassline");
    EXPECT_EQ (view.tooltipForPositionForTest (inside (bassline, 50, 30)), "Play Bassline");
    EXPECT_EQ (view.tooltipForPositionForTest ({ 600, 500 }), "");
    EXPECT_EQ (view.tooltipForPositionForTest (view.soloArea (0).getCentre()), "Solo this track");

    // Later bars lie on top and win the hit.
    auto data = arrangementOf();
    data.bars.push_back (barOf (22, 1, 2 * barTicks, barTicks, "Over"));
    view.setData (data);
    // Stops the test here on a miss, since the next line dereferences the result.
    ASSERT_NE (view.barAtForTest (view.box (22).getCentre()), nullptr);
    EXPECT_EQ (view.barAtForTest (view.box (22).getCentre())->clipId, 22);
    // The box is 38 px high, so row 37 is its last and row 38 already belongs to the gap before
    // the next lane.
    EXPECT_EQ (view.barAtForTest (inside (view.box (21), 5, 37))->clipId, 21);
    EXPECT_EQ (view.barAtForTest (inside (view.box (21), 5, 38)), nullptr);

    // Without a timeline every place has the arrow.
    view.setData (ArrangementData());
    EXPECT_EQ (view.cursorAtForTest ({ 500, 10 }), arrow);
    EXPECT_EQ (view.cursorAtForTest ({ 600, 500 }), arrow);
}
