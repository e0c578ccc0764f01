/*
 * Drives a table header with made-up mouse and key events, then draws the header parts of the
 * look-and-feel into images and reads their colours. Header supplies four columns with different
 * abilities and stores the sort, layout, filter and menu calls it receives, so a test can check
 * that a call came and also that none did. event and click produce the gestures, while drawColumn
 * and columnsWith draw a single column and find where a colour lies in it. Sorting involves two
 * parties, the header and the table that notifies it later, and several tests check that one sort
 * is not reported twice.
 */
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/TonvikTableHeader.h"
#include "UiTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace tonvik::test;

namespace
{
// Ids start at 1 because the framework uses 0 for no column, which the tests rely on in
// getSortColumnId() and resizeEdgeAt().
enum Column { name = 1, tempo = 2, daw = 3, fixed = 4 };

// A header as the project tables build it: Name, Tempo (both resizable), a narrow filter
// column and one that is neither resizable nor sortable.
struct Header : TonvikTableHeader
{
    // The base is constructed before sortable, sorts and layouts exist, so these callbacks must
    // not run until the constructor body. They keep this, so a Header must not be copied either.
    Header()
        : TonvikTableHeader ([this] (int id) { return sortable.count (id) > 0; }, "Projects",
                             [this] (int id, bool forwards) { sorts.emplace_back (id, forwards); },
                             [this] { ++layouts; },
                             [] (int id) { return id == tempo ? juce::String ("Beats per minute") : juce::String(); },
                             name)
    {
        // The widths put the right edges at 100, 180, 220 and 280, and the header is empty from
        // there to 400. Many positions in the tests depend on these numbers. A maximum of -1 means
        // that Tempo has no upper limit.
        addColumn ("Name", name, 100, 40, 160);
        addColumn ("Tempo", tempo, 80, 8, -1);
        addColumn ("DAW", daw, 40, 40, 40, notResizable);
        addColumn ("Fixed", fixed, 60, 60, 60, notResizableOrSortable);
        setFilterColumns ({ daw });
        setSize (400, 30);
        onFilterClicked = [this] (int id, juce::Rectangle<int> bounds) { filterClicks.emplace_back (id, bounds); };
    }

    // Counts the request in place of showing a popup menu.
    void showColumnChooserMenu (int) override { ++menus; }

    // Asked at the time of each sort. fixed is missing, which makes it the column the owner
    // refuses.
    std::set<int> sortable { name, tempo, daw };
    std::vector<std::pair<int, bool>> sorts;
    std::vector<std::pair<int, juce::Rectangle<int>>> filterClicks;
    int layouts = 0, menus = 0;
};

juce::MouseEvent event (juce::Component& c, juce::Point<float> at, juce::Point<float> down,
                        juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier, bool dragged = false)
{
    // at is the present position and down is where the button was pressed; a drag is measured
    // between the two. Press and event share one time, and the click count is 1.
    const auto now = juce::Time::getCurrentTime();
    return juce::MouseEvent (juce::Desktop::getInstance().getMainMouseSource(), at, mods,
                             juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                             juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                             juce::MouseInputSource::defaultTiltY, &c, &c, now, down, now, 1, dragged);
}

void click (Header& h, juce::Point<float> down, juce::Point<float> up,
            juce::ModifierKeys mods = juce::ModifierKeys::leftButtonModifier)
{
    // Sends the whole gesture. The drag event is sent even when up equals down, but then it is
    // marked as not moved.
    h.mouseDown (event (h, down, down, mods));
    h.mouseDrag (event (h, up, down, mods, up != down));
    h.mouseUp (event (h, up, down, juce::ModifierKeys(), up != down));
}

const juce::KeyPress returnKey (juce::KeyPress::returnKey), spaceKey (juce::KeyPress::spaceKey),
    leftKey (juce::KeyPress::leftKey), rightKey (juce::KeyPress::rightKey);

// One header column drawn by the look-and-feel alone, as the framework paints it.
juce::Image drawColumn (juce::TableHeaderComponent& header, const juce::String& label, int id, int width, int flags,
                        bool over = false, bool down = false)
{
    // The column is drawn from the arguments, so id need not exist in the header: a plain
    // framework header without columns works too. What the header contributes is its type and its
    // settings, such as the filter and centred columns.
    TonvikLookAndFeel lf;
    return renderWith (width, 30, [&] (juce::Graphics& g)
    {
        lf.drawTableHeaderColumn (g, header, label, id, width, 30, over, down, flags);
    });
}

// The columns of the image holding a visible pixel of the colour (anti-aliased edges keep
// their colour and lose alpha), as [first, last]; -1 when there is none.
juce::Range<int> columnsWith (const juce::Image& image, juce::Colour colour, int tolerance = 8)
{
    // The end is the last matching column, so getLength() is one less than the number of columns
    // covered.
    int first = -1, last = -1;
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (const auto pixel = image.getPixelAt (x, y); pixel.getAlpha() > 60 && near (pixel.withAlpha (1.0f), colour, tolerance))
            {
                first = first < 0 ? x : first;
                last = x;
                break;
            }
    return { first, last };
}

int labelWidthFor (const juce::String& label, int available)
{
    // The measured width is rounded up with 2 px to spare, and a label that is too long is cut to
    // the space available.
    const int measured = (int) std::ceil (TonvikLookAndFeel::font (10.0f, false).getStringWidthFloat (label)) + 2;
    return juce::jmin (available, measured);
}
} // namespace

TEST (TonvikTableHeader, ResizeGrabsTheNearestEdgeWithinSixPixels)
{
    Header h;
    // Name's edge at 100, Tempo's at 180; DAW and Fixed are not resizable.
    const struct { int x, edge; } cases[] = {
        { 100, name }, { 94, name }, { 106, name }, { 93, 0 }, { 107, 0 },
        { 174, tempo }, { 186, tempo }, { 220, 0 }, { 280, 0 },
    };
    for (const auto& c : cases)
        EXPECT_EQ (h.resizeEdgeAt (c.x), c.edge) << "x " << c.x;

    h.setColumnWidth (tempo, 10); // edges at 100 and 110
    // 104 is 4 px from Name's edge and 6 from Tempo's; 106 is the reverse. Both edges are within
    // reach, so distance decides.
    EXPECT_EQ (h.resizeEdgeAt (104), name);
    EXPECT_EQ (h.resizeEdgeAt (106), tempo);
    EXPECT_EQ (h.resizeEdgeAt (105), name) << "at equal distance the leftmost edge";
}

TEST (TonvikTableHeader, DraggingAnEdgeResizesWithinTheColumnLimits)
{
    Header h;
    // The press is 4 px left of the edge. Widths follow the distance from the press, not the
    // pointer's position: 126 - 96 adds 30 to 100, so the edge does not jump to the pointer.
    h.mouseDown (event (h, { 96, 10 }, { 96, 10 }));
    EXPECT_EQ (h.resizingColumn(), name);
    h.mouseDrag (event (h, { 126, 10 }, { 96, 10 }, juce::ModifierKeys::leftButtonModifier, true));
    EXPECT_EQ (h.getColumnWidth (name), 130);
    // 100 + 204 would be 304, which is limited to 160. The next drag, 96 px to the left of the
    // press, would give 4 and is raised to 40.
    h.mouseDrag (event (h, { 300, 10 }, { 96, 10 }, juce::ModifierKeys::leftButtonModifier, true));
    EXPECT_EQ (h.getColumnWidth (name), 160) << "maximum width";
    h.mouseDrag (event (h, { 0, 10 }, { 96, 10 }, juce::ModifierKeys::leftButtonModifier, true));
    EXPECT_EQ (h.getColumnWidth (name), 40) << "minimum width";
    h.mouseUp (event (h, { 0, 10 }, { 96, 10 }, juce::ModifierKeys(), true));
    EXPECT_EQ (h.resizingColumn(), 0);
    // Three changes of width during the drag add up to one layout report.
    EXPECT_EQ (h.layouts, 1);
    EXPECT_TRUE (h.sorts.empty());
    EXPECT_EQ (h.getSortColumnId(), 0) << "the framework never saw the press as a sort click";
}

TEST (TonvikTableHeader, RightClickOnAnEdgeOpensTheColumnMenu)
{
    Header h;
    // 98 is within reach of Name's edge, where a left press would start a resize.
    h.mouseDown (event (h, { 98, 10 }, { 98, 10 }, juce::ModifierKeys::rightButtonModifier));
    EXPECT_EQ (h.resizingColumn(), 0);
    EXPECT_EQ (h.menus, 1);
}

TEST (TonvikTableHeader, FilterButtonCallsOnlyWhenReleasedOnIt)
{
    Header h;
    const auto button = h.filterButtonBounds (daw);
    // The button ends 6 px before the column's right edge, and its 22 px are centred in the height
    // of 30.
    EXPECT_EQ (button, juce::Rectangle<int> (220 - 30, 4, 24, 22)) << "DAW spans 180 to 220";
    const auto inside = button.getCentre().toFloat();

    // The press alone must not call back, as the button can still be left before the release.
    click (h, inside, { 300, 10 });
    EXPECT_TRUE (h.filterClicks.empty()) << "released outside";

    // Moving 2 px within the button still counts as a click.
    click (h, inside, inside + juce::Point<float> (2, 0));
    ASSERT_EQ (h.filterClicks.size(), 1u);
    EXPECT_EQ (h.filterClicks[0].first, daw);
    EXPECT_EQ (h.filterClicks[0].second, button);
    EXPECT_EQ (h.layouts, 0) << "a filter click is no layout change";

    h.setColumnVisible (daw, false);
    EXPECT_TRUE (h.filterButtonBounds (daw).isEmpty());
}

TEST (TonvikTableHeader, ReturnSortsForwardsThenBackwards)
{
    Header h;
    // The keys act on the focused column, so the focus is set first. Nothing is sorted yet, so the
    // first key sorts forwards; the second finds tempo already sorted and reverses it. Return and
    // space do the same here.
    h.focusOn (tempo);
    EXPECT_TRUE (h.keyPressed (returnKey));
    EXPECT_EQ (h.getSortColumnId(), tempo);
    EXPECT_TRUE (h.isSortedForwards());
    EXPECT_TRUE (h.keyPressed (spaceKey));
    EXPECT_FALSE (h.isSortedForwards());
    EXPECT_EQ (h.sorts, (std::vector<std::pair<int, bool>> { { tempo, true }, { tempo, false } }));
    // Each sort also counts as a layout change.
    EXPECT_EQ (h.layouts, 2);

    // The table's own notification of that sort arrives later and is not reported twice.
    h.requestSort (tempo, false);
    // The pair equals the last one reported, so it is dropped. name with true differs and becomes
    // the third entry.
    EXPECT_EQ (h.sorts.size(), 2u);
    h.requestSort (name, true);
    // The cast matters: without it make_pair would deduce a pair holding the enum type instead of
    // int.
    EXPECT_EQ (h.sorts.back(), std::make_pair ((int) name, true));

    // A column the owner refuses: the key is used, nothing changes.
    h.focusOn (fixed);
    EXPECT_TRUE (h.keyPressed (returnKey));
    EXPECT_EQ (h.sorts.size(), 3u);
    // Still tempo, although name was reported last: requestSort passes a sort on without changing
    // the header's own sort column.
    EXPECT_EQ (h.getSortColumnId(), tempo);
}

TEST (TonvikTableHeader, ArrowsMoveTheFocusAroundTheVisibleColumns)
{
    Header h;
    h.focusOn (name);
    // The order is Name, Tempo, DAW, Fixed, so left from Name wraps round to Fixed.
    EXPECT_TRUE (h.keyPressed (leftKey));
    EXPECT_EQ (h.focusColumn(), fixed) << "wraps from the first to the last";
    EXPECT_TRUE (h.keyPressed (rightKey));
    EXPECT_EQ (h.focusColumn(), name);

    h.setColumnVisible (tempo, false);
    EXPECT_TRUE (h.keyPressed (rightKey));
    EXPECT_EQ (h.focusColumn(), daw) << "hidden columns are skipped";

    h.focusOn (tempo);
    EXPECT_EQ (h.focusColumn(), name) << "a hidden column gives the first visible one";

    // Tempo is hidden already, so no column remains visible. The keys then return false, which
    // leaves them for other components to handle.
    for (const int id : { name, daw, fixed })
        h.setColumnVisible (id, false);
    for (const auto& key : { leftKey, rightKey, returnKey, spaceKey })
        EXPECT_FALSE (h.keyPressed (key));
    EXPECT_TRUE (h.sorts.empty());
}

TEST (TonvikTableHeader, RestoredLayoutFallsBackToTheDefaultSortSilently)
{
    // A layout saved by a table that still had a "Key" column, sorted by it.
    Header old;
    // The headers that restore this layout are built without id 9, so its sort cannot be applied.
    old.addColumn ("Key", 9, 70);
    old.setSortColumnId (9, false);
    old.setColumnWidth (name, 150);
    const auto withGoneColumn = old.toString();

    Header refusing;
    // Setting the sort column directly does not ask the owner, so a refused column can end up in
    // the saved text.
    refusing.setSortColumnId (fixed, true); // written before the column became unsortable
    refusing.setColumnWidth (name, 10);
    const auto withRefusedColumn = refusing.toString();

    const struct { const char* what; juce::String saved; } cases[] = {
        { "sort column gone", withGoneColumn },
        { "sort column refused", withRefusedColumn },
        { "unreadable text", "garbage" },
    };
    for (const auto& c : cases)
    {
        Header h;
        // tempo is the fallback. In each of these cases it must end up sorted forwards, whatever
        // direction was saved.
        h.restoreLayout (c.saved, tempo);
        EXPECT_EQ (h.getSortColumnId(), tempo) << c.what;
        EXPECT_TRUE (h.isSortedForwards()) << c.what;
        EXPECT_TRUE (h.sorts.empty()) << c.what;
        // The restored sort is remembered as reported although no callback ran. This is why the
        // table's later notification of it, sent below, adds nothing to sorts.
        EXPECT_EQ (h.reportedSort(), std::make_pair ((int) tempo, true)) << c.what;
        EXPECT_EQ (h.focusColumn(), tempo) << c.what;
        EXPECT_EQ (h.getTitle(), "Sort by Tempo ascending") << c.what;
        h.requestSort (tempo, true); // the table's notification of the restored sort
        EXPECT_TRUE (h.sorts.empty()) << c.what;
    }

    // A readable layout keeps its sort and widths, limited to the columns' present limits.
    Header good;
    good.setSortColumnId (name, false);
    good.setColumnWidth (name, 150);
    // Edits the saved text to imitate a layout from a time when Name could be wider. If the
    // replacement found nothing, the width would come back as 150 and the check for 160 would
    // fail.
    const auto saved = good.toString().replace ("width=\"150\"", "width=\"500\"");
    Header h;
    // The saved sort is usable here, so it wins over the fallback tempo.
    h.restoreLayout (saved, tempo);
    EXPECT_EQ (h.getSortColumnId(), name);
    EXPECT_FALSE (h.isSortedForwards());
    EXPECT_EQ (h.getColumnWidth (name), 160);
    EXPECT_EQ (h.getTitle(), "Sort by Name descending");
    EXPECT_TRUE (h.sorts.empty());
}

TEST (TonvikTableHeader, TitlesAndTooltipsNameTheColumn)
{
    Header h;
    // Without a sort the title is the table name given to the constructor.
    h.updateTitle();
    EXPECT_EQ (h.getTitle(), "Projects") << "nothing sorted";

    // 200 lies on DAW's filter button, 140 in Tempo and 50 in Name, for which the tooltip callback
    // returns an empty string. 390 is past the last column.
    const struct { float x; const char* tooltip; } cases[] = {
        { 200.0f, "Filter DAW" }, { 140.0f, "Beats per minute" }, { 50.0f, "" }, { 390.0f, "" },
    };
    for (const auto& c : cases)
    {
        h.mouseMove (event (h, { c.x, 10 }, { c.x, 10 }, juce::ModifierKeys()));
        EXPECT_EQ (h.getTooltip(), c.tooltip) << c.x;
    }

    h.mouseMove (event (h, { 203, 15 }, { 203, 15 }, juce::ModifierKeys()));
    EXPECT_EQ (h.hoveredFilter(), daw);
    EXPECT_TRUE (h.getMouseCursor() == juce::MouseCursor::PointingHandCursor);
    // 101 is already inside Tempo but 1 px from Name's edge, so the resize edge is what counts for
    // the cursor.
    h.mouseMove (event (h, { 101, 15 }, { 101, 15 }, juce::ModifierKeys()));
    EXPECT_EQ (h.hoveredEdge(), name);
    EXPECT_TRUE (h.getMouseCursor() == juce::MouseCursor::LeftRightResizeCursor);
    // Leaving the header clears both hover states, so no highlight is left behind.
    h.mouseExit (event (h, { 500, 15 }, { 500, 15 }, juce::ModifierKeys()));
    EXPECT_EQ (h.hoveredEdge(), 0);
    EXPECT_EQ (h.hoveredFilter(), 0);
}

TEST (TonvikTableHeader, OverlaysShowFilterStateResizeBarAndTabFocus)
{
    Header h;
    TonvikLookAndFeel lf;
    h.setLookAndFeel (&lf);
    const auto button = h.filterButtonBounds (daw);
    // Renders again on each call, so it sees the state at that moment. The point is x 193, y 22,
    // near the button's lower left corner.
    const auto fillAt = [&] { return render (h).getPixelAt (button.getX() + 3, button.getBottom() - 4); };
    EXPECT_TRUE (near (fillAt(), Palette::inset));
    h.setFilterActive (daw, true);
    EXPECT_TRUE (near (fillAt(), Palette::accent));

    h.mouseMove (event (h, { 100, 15 }, { 100, 15 }, juce::ModifierKeys()));
    EXPECT_TRUE (near (render (h).getPixelAt (100, 15), Palette::textMuted)) << "resize bar on the hovered edge";

    h.focusOn (tempo);
    // Focus from a click shows no ring, while focus from the Tab key does. The focus column is the
    // same in both cases.
    h.focusGained (juce::Component::focusChangedByMouseClick);
    EXPECT_FALSE (h.showsFocusRing());
    h.focusGained (juce::Component::focusChangedByTabKey);
    EXPECT_TRUE (h.showsFocusRing());
    // Tempo starts at 100, so 101 is the first pixel inside it.
    EXPECT_TRUE (near (render (h).getPixelAt (101, 15), Palette::accent)) << "ring inside Tempo, 1 px in";
    h.focusLost (juce::Component::focusChangedDirectly);
    EXPECT_FALSE (h.showsFocusRing());
    // lf is declared after h and destroyed before it, so the header has to let go of it first. A
    // return before this line, as a failed ASSERT would cause, would skip that.
    h.setLookAndFeel (nullptr);
}

//==============================================================================
TEST (TableHeaderDrawing, NarrowFilterColumnDrawsOnlyItsButton)
{
    Header ours;
    // Passing a framework header checks that the drawing also works for a type without filter
    // columns.
    juce::TableHeaderComponent plain;
    const int flags = juce::TableHeaderComponent::defaultFlags;

    // 40 - 50 leaves no text space in a filter column.
    EXPECT_EQ (columnsWith (drawColumn (ours, "DAW", daw, 40, flags), Palette::textMuted).getStart(), -1);
    // The same label and width under an ordinary column's id: the text appears, starting after the
    // 8 px padding.
    EXPECT_GE (columnsWith (drawColumn (ours, "DAW", tempo, 40, flags), Palette::textMuted).getStart(), 8);
    EXPECT_GE (columnsWith (drawColumn (plain, "DAW", daw, 40, flags), Palette::textMuted).getStart(), 8)
        << "a framework header has no filter columns";

    // Labels of columns that cannot be sorted are fainter.
    const auto unsortable = drawColumn (ours, "Fixed", fixed, 80, juce::TableHeaderComponent::notResizableOrSortable);
    EXPECT_GE (columnsWith (unsortable, Palette::textFaint).getStart(), 8);
}

TEST (TableHeaderDrawing, PressFillsButHoverFillsOnlyColumnsWithoutFilter)
{
    Header ours;
    const int flags = juce::TableHeaderComponent::defaultFlags;
    // Hovering fills Tempo but not DAW, which has a filter button; a press fills DAW too. The
    // label is empty, so no text can cover the pixel that is read.
    const struct { int id; bool over, down; bool filled; } cases[] = {
        { tempo, true, false, true }, { daw, true, false, false }, { daw, true, true, true }, { tempo, false, false, false },
    };
    for (const auto& c : cases)
    {
        const auto image = drawColumn (ours, "", c.id, 60, flags, c.over, c.down);
        EXPECT_EQ (near (image.getPixelAt (3, 3), Palette::surface), c.filled) << c.id << c.over << c.down;
    }
    // The separator: 1 px in outline at the right edge over the middle half.
    const auto image = drawColumn (ours, "", tempo, 60, flags);
    // The middle half of 30 px runs from about 7 to 22, so row 15 is on the line and row 3 is
    // above it.
    EXPECT_TRUE (near (image.getPixelAt (59, 15), Palette::outline));
    EXPECT_TRUE (image.getPixelAt (59, 3).isTransparent());
}

TEST (TableHeaderDrawing, SortTriangleSitsFourPixelsRightOfTheLabel)
{
    juce::TableHeaderComponent plain;
    const int sortedFlags = juce::TableHeaderComponent::defaultFlags | juce::TableHeaderComponent::sortedForwards;
    for (const juce::String label : { "BPM", "A label far too long for its column" })
    {
        const int width = 90;
        // One 16 is the padding of 8 on each side, the other is the 4 px gap plus the 12 px mark.
        // That leaves 58 of 90, which the long label fills completely.
        const int labelWidth = labelWidthFor (label, width - 16 - 16);
        const auto triangle = columnsWith (drawColumn (plain, label, 1, width, sortedFlags), Palette::accent);
        // The 12-px mark area starts 4 px right of the label; the triangle is 8 px wide around its centre.
        const int centre = 8 + labelWidth + 4 + 6;
        // The half pixel converts an edge position to pixel indexes: 8 px around 76 are pixels 72
        // to 79, whose middle is 75.5.
        EXPECT_NEAR ((triangle.getStart() + triangle.getEnd()) / 2.0, centre - 0.5, 1.0) << label;
        // With an inclusive end, 8 full columns would give 7. Faint columns at the tips may drop
        // out, so 5 to 7 pass.
        EXPECT_NEAR (triangle.getLength(), 6, 1) << label;
    }
}

TEST (TableHeaderDrawing, CentredColumnsMoveTheirLabel)
{
    Header ours;
    // Centring is a setting of our header, looked up by id, so name in the same header stays on
    // the left.
    ours.centredColumns = { tempo };
    const int flags = juce::TableHeaderComponent::defaultFlags;
    const int labelWidth = labelWidthFor ("BPM", 100 - 16);
    const auto centred = columnsWith (drawColumn (ours, "BPM", tempo, 100, flags), Palette::textMuted);
    const auto left = columnsWith (drawColumn (ours, "BPM", name, 100, flags), Palette::textMuted);
    EXPECT_LE (left.getStart(), 10);
    // Half the label's width left of the middle of 100. The tolerance allows for the space a glyph
    // leaves before its first visible pixel.
    EXPECT_NEAR (centred.getStart(), 50 - labelWidth / 2, 2);
}

TEST (TableHeaderDrawing, SortMarksAndFilterButtons)
{
    const auto mark = [] (TonvikLookAndFeel::SortMark m)
    {
        return renderWith (12, 12, [m] (juce::Graphics& g) { TonvikLookAndFeel::drawSortMark (g, { 0, 0, 12, 12 }, m); });
    };
    const auto coverage = [] (const juce::Image& image, int y)
    {
        // Adding up alpha measures the width of a row including its soft edges, which counting
        // pixels would not.
        int sum = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            sum += image.getPixelAt (x, y).getAlpha();
        return sum;
    };
    // Up for ascending: wide below the centre (6), narrow above; down otherwise.
    const auto up = mark (TonvikLookAndFeel::SortMark::Ascending), down = mark (TonvikLookAndFeel::SortMark::Descending);
    // Rows 4 and 7 lie equally far from the centre at 6, their middles being 4.5 and 7.5. The
    // difference between them therefore shows the direction, not an offset.
    EXPECT_GT (coverage (up, 7), 2 * coverage (up, 4));
    EXPECT_GT (coverage (down, 4), 2 * coverage (down, 7));
    EXPECT_TRUE (near (up.getPixelAt (6, 7), Palette::accent));
    // Unsorted columns get the faint colour at 60 percent opacity, so colour and alpha are checked
    // separately.
    const auto none = mark (TonvikLookAndFeel::SortMark::None).getPixelAt (6, 6);
    EXPECT_TRUE (near (none.withAlpha (1.0f), Palette::textFaint, 4));
    EXPECT_NEAR (none.getFloatAlpha(), 0.6f, 0.05f);

    // Active wins over hovered: the fill stays accent under the mouse.
    const struct { bool active, hovered; juce::Colour fill; } states[] = {
        { true, false, Palette::accent }, { true, true, Palette::accent },
        { false, true, Palette::raised }, { false, false, Palette::inset },
    };
    for (const auto& s : states)
    {
        const auto image = renderWith (24, 22, [&] (juce::Graphics& g)
        {
            TonvikLookAndFeel::drawTableHeaderFilterButton (g, { 0, 0, 24, 22 }, s.active, s.hovered);
        });
        EXPECT_TRUE (near (image.getPixelAt (4, 18), s.fill)) << s.active << s.hovered;
    }
    const auto empty = renderWith (24, 22, [] (juce::Graphics& g)
    {
        // An area without width, like the empty bounds of a hidden column, must leave the image
        // blank even when the filter is active.
        TonvikLookAndFeel::drawTableHeaderFilterButton (g, { 0, 0, 0, 22 }, true, false);
    });
    EXPECT_TRUE (isBlank (empty));
}

TEST (TableHeaderDrawing, BackgroundAndCallOut)
{
    TonvikLookAndFeel lf;
    juce::TableHeaderComponent plain;
    plain.setSize (50, 30);
    const auto header = renderWith (50, 30, [&] (juce::Graphics& g) { lf.drawTableHeaderBackground (g, plain); });
    EXPECT_EQ (header.getPixelAt (10, 10), Palette::background);
    EXPECT_EQ (header.getPixelAt (10, 29), Palette::outline);

    // Both are declared before the box so that they outlive it.
    juce::Component parent, content;
    parent.setSize (400, 300);
    content.setSize (80, 40);
    juce::CallOutBox box (content, { 0, 0, 10, 10 }, &parent); // a parent keeps it off the desktop
    box.setSize (140, 100);
    juce::Path outline;
    outline.addRoundedRectangle (20.0f, 20.0f, 100.0f, 50.0f, 6.0f);
    // Starts out invalid; the drawing call receives it by reference and puts the shadow there.
    juce::Image cached;
    const auto image = renderWith (140, 100, [&] (juce::Graphics& g) { lf.drawCallOutBoxBackground (box, g, outline, cached); });
    EXPECT_TRUE (cached.isValid()) << "the shadow is made once and kept";
    // The body covers x 20 to 120 and y 20 to 70. So 70, 45 is its centre, row 73 is 3 px below
    // it, and row 20 is its top edge, where blending calls for the wide tolerance.
    EXPECT_EQ (image.getPixelAt (70, 45), Palette::raised);
    EXPECT_GT (image.getPixelAt (70, 73).getAlpha(), 0) << "shadow below the body";
    EXPECT_TRUE (near (image.getPixelAt (70, 20), Palette::outlineStrong, 40));
}
