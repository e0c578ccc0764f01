/*
 * Checks how table cells are ordered and how the drag grip in a row turns mouse events into a
 * drag. The ordering tests compare pairs of cells in both directions and then run a real stable
 * sort with the same comparison. The grip tests call the mouse handlers directly with made-up
 * events, so the order of press, drag and release is exactly the order of the calls. What the grip
 * remembers between those calls, its row, hover and press, is what most of them probe.
 */
#include "UI/Theme/Palette.h"
#include "UI/Widgets/CellOrder.h"
#include "UI/Widgets/DragGripCell.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace tonvik::test;

namespace
{
// Without a number the text decides the order. When known is false, the text is the reason shown
// in place of a value.
CellView cell (const char* text, bool known = true, std::optional<double> number = std::nullopt)
{
    CellView c;
    c.text = text;
    c.known = known;
    c.number = number;
    return c;
}

juce::MouseEvent pointer (juce::Component& c, juce::Point<float> at, juce::Point<float> down, bool dragged)
{
    return mouseAt (c, at, down, dragged);
}
} // namespace

TEST (CellOrder, KnownCellsFirstInBothDirectionsThenNumbersThenNaturalText)
{
    // Every comparison with NaN is false, so neither side is less or greater and the result is 0.
    // It must not fall back to the texts, where "x" would come before "y".
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // The first two rows have the same sign in both directions, since cells without a value stay
    // at the end however the column is sorted. In all other rows the descending result is the
    // ascending one negated.
    const struct { const char* what; CellView a, b; int ascending, descending; } cases[] = {
        { "known before reason", cell ("9"), cell ("unknown", false), -1, -1 },
        { "reason after known", cell ("unknown", false), cell ("1"), 1, 1 },
        { "both reasons by text", cell ("a", false), cell ("b", false), -1, 1 },
        { "numbers by value", cell ("10", true, 10.0), cell ("9", true, 9.0), 1, -1 },
        { "equal numbers", cell ("1.0", true, 1.0), cell ("1", true, 1.0), 0, 0 },
        { "unordered numbers are equal", cell ("x", true, nan), cell ("y", true, 1.0), 0, 0 },
        { "one number: texts decide", cell ("b", true, 1.0), cell ("a"), 1, -1 },
        { "natural order of digits", cell ("x2"), cell ("x10"), -1, 1 },
        { "case is ignored", cell ("Bass"), cell ("bass"), 0, 0 },
        { "text order", cell ("Drums"), cell ("bass"), 1, -1 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (compareCellOrder (c.a, c.b, true), c.ascending) << c.what;
        EXPECT_EQ (compareCellOrder (c.a, c.b, false), c.descending) << c.what;
    }
    // Compared character by character, "1" would put "take 10" first; the digits are read as
    // numbers, so 2 comes before 10, and the capital T does not matter.
    EXPECT_EQ (compareTextOrder ("Take 2", "take 10", true), -1);
    EXPECT_EQ (compareTextOrder ("Take 2", "take 10", false), 1);
}

TEST (CellOrder, AStableSortKeepsTiesInTheirOrder)
{
    std::vector<std::pair<int, CellView>> rows { { 0, cell ("unknown", false) }, { 1, cell ("song") },
                                                 { 2, cell ("Song") }, { 3, cell ("song 10") }, { 4, cell ("song 2") } };
    std::stable_sort (rows.begin(), rows.end(), [] (const auto& a, const auto& b)
    {
        // Ties give 0 and so false both ways round, which is what lets stable_sort leave them in
        // their order. Testing for <= 0 would break the strict ordering the sort requires.
        return compareCellOrder (a.second, b.second, false) < 0;
    });
    std::vector<int> order;
    for (const auto& r : rows)
        order.push_back (r.first);
    // Descending puts "song 10" (3) before "song 2" (4), then come "song" (1) and "Song" (2) as a
    // tie in input order, and the unknown cell (0) stays last.
    EXPECT_EQ (order, (std::vector<int> { 3, 4, 1, 2, 0 }));
}

TEST (DragGripCell, StartsOneDragAfterSixPixels)
{
    DragGripCell grip;
    grip.setSize (22, 32);
    grip.setRow ("clip-7", true);
    std::vector<juce::String> drags;
    int presses = 0;
    grip.onStartDrag = [&] (const juce::String& uid) { drags.push_back (uid); };
    grip.onMouseDown = [&] (const juce::MouseEvent&) { ++presses; };

    const juce::Point<float> start (10, 10);
    grip.mouseDown (pointer (grip, start, start, false));
    EXPECT_EQ (presses, 1);
    // The distance counts from the press point and is not summed up: these two moves travel more
    // than 9 pixels in total, yet end only 5 and 5.66 pixels away from the start.
    grip.mouseDrag (pointer (grip, start + juce::Point<float> (5, 0), start, true));
    grip.mouseDrag (pointer (grip, start + juce::Point<float> (4, 4), start, true)); // 5.66 px
    EXPECT_TRUE (drags.empty());
    // Exactly 6 pixels is enough, so the limit itself already starts the drag. The far move after
    // it must not start a second one.
    grip.mouseDrag (pointer (grip, start + juce::Point<float> (0, 6), start, true));
    grip.mouseDrag (pointer (grip, start + juce::Point<float> (80, 40), start, true));
    EXPECT_EQ (drags, (std::vector<juce::String> { "clip-7" })) << "once per press";
    grip.mouseUp (pointer (grip, start, start, true));

    // The next press may drag again.
    grip.mouseDown (pointer (grip, start, start, false));
    grip.mouseDrag (pointer (grip, start + juce::Point<float> (7, 0), start, true));
    EXPECT_EQ (drags.size(), 2u);
    grip.mouseUp (pointer (grip, start, start, true));
}

TEST (DragGripCell, AGripThatCannotDragIsInertAndBlank)
{
    DragGripCell grip;
    grip.setSize (22, 32);
    grip.setRow ("sample-1", false);
    int calls = 0;
    grip.onStartDrag = [&] (const juce::String&) { ++calls; };
    grip.onMouseDown = [&] (const juce::MouseEvent&) { ++calls; };
    grip.mouseDown (pointer (grip, { 5, 5 }, { 5, 5 }, false));
    // A move of 45 pixels is well past the limit, so only the false flag from setRow can keep the
    // drag from starting.
    grip.mouseDrag (pointer (grip, { 50, 5 }, { 5, 5 }, true));
    EXPECT_EQ (calls, 0);
    EXPECT_TRUE (isBlank (render (grip)));

    // The uid stays the same and only the flag changes, which must be enough to bring the grip to
    // life.
    grip.setRow ("sample-1", true);
    const auto idle = render (grip);
    // The dots lie around the centre (11, 16) of the 22 by 32 cell: this one at (8, 10), the
    // opposite one at (14, 22).
    EXPECT_TRUE (near (idle.getPixelAt (11 - 3, 16 - 6), Palette::textMuted, 30)) << "upper left dot";
    grip.mouseEnter (pointer (grip, { 5, 5 }, { 5, 5 }, false));
    EXPECT_TRUE (near (render (grip).getPixelAt (11 + 3, 16 + 6), Palette::accent, 30)) << "accent while hovered";
    EXPECT_EQ (grip.getTitle(), "sample-1");
}

TEST (DragGripCell, ARecycledCellForgetsTheOldRow)
{
    DragGripCell grip;
    grip.setSize (22, 32);
    grip.setRow ("a", true);
    grip.mouseEnter (pointer (grip, { 5, 5 }, { 5, 5 }, false));
    grip.mouseDown (pointer (grip, { 5, 5 }, { 5, 5 }, false));

    // Setting the same row again keeps hover and press, so a table refresh in the middle of a
    // gesture does not break it off.
    grip.setRow ("a", true);
    EXPECT_TRUE (grip.isHovered());
    EXPECT_TRUE (grip.isPressed());

    grip.setRow ("b", true);
    EXPECT_FALSE (grip.isHovered());
    EXPECT_FALSE (grip.isPressed());
    EXPECT_EQ (grip.shownUid(), "b");

    int calls = 0;
    grip.onStartDrag = [&] (const juce::String&) { ++calls; };
    // There was no new mouseDown after the row changed, so this long move has no press to belong
    // to and must not drag row "b".
    grip.mouseDrag (pointer (grip, { 50, 5 }, { 5, 5 }, true));
    EXPECT_EQ (calls, 0) << "the press belonged to the old row";
}
