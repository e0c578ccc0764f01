/*
 * Shows the rows in a viewport below a header that the outer component paints, and moves a single
 * station strip to whichever row is exporting. `setRows` replaces the whole list, finds the
 * running row, then sizes and lays out the body, which reads the list's fields when it paints. Row
 * positions are not stored but summed from `rowHeight`, so layout, scrolling and painting must all
 * use that method.
 */
#include "UI/Export/ExportProjectList.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/TonvikLookAndFeel.h"

namespace
{
constexpr int headerHeight = 22;
} // namespace

ExportProjectList::ExportProjectList()
{
    setWantsKeyboardFocus (false);
    view.setWantsKeyboardFocus (false);
    view.setScrollBarsShown (true, false);
    view.setScrollBarThickness (getLookAndFeel().getDefaultScrollbarWidth());
    // `false` leaves ownership here: the body is a member, which the viewport must not delete.
    view.setViewedComponent (&body, false);
    stations.setInterceptsMouseClicks (false, false);
    // The callback is looked up at each step, so it may be set or replaced after construction.
    stations.onAnimationStep = [this] {
        if (onAnimationStep)
            onAnimationStep();
    };
    body.addChildComponent (stations);
    addAndMakeVisible (view);
}

ExportProjectList::~ExportProjectList() = default;

int ExportProjectList::rowHeight (const Row& row)
{
    // The tall row holds the text, the 25 px strip from offset 32 to 57, and the divider in its
    // last pixel.
    return row.state == Row::exporting ? 58 : 32;
}

int ExportProjectList::runningRow() const
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].state == Row::exporting)
            return (int) i;
    return -1;
}

int ExportProjectList::totalHeight() const
{
    int h = 0;
    for (const auto& r : rows)
        h += rowHeight (r);
    return h;
}

// Sums the rows before `index`: with a waiting row and then an exporting one, row 2 starts at 32 +
// 58 = 90. An index past the end gives the total height.
int ExportProjectList::rowTop (int index) const
{
    int top = 0;
    for (int i = 0; i < index && i < (int) rows.size(); ++i)
        top += rowHeight (rows[(size_t) i]);
    return top;
}

std::array<int, 3> ExportProjectList::columns (int width)
{
    // A width of 500 gives 222, 166 and 70; from 600 on the result column stays at 200. The 112 is
    // 34 px before the name plus 78 for the time column and its right margin, so name and result
    // meet exactly.
    const auto result = juce::jmin (width / 3, 200);
    return { width - result - 112, result, 70 };
}

void ExportProjectList::setRows (std::vector<Row> newRows)
{
    // Kept before the update so that a change of running row can be told from mere progress.
    const auto previous = runningIndex;
    rows = std::move (newRows);
    runningIndex = runningRow();
    body.setSize (view.getMaximumVisibleWidth(), totalHeight());
    // `setSize` lays out only when the size changes. If the export moves from row 0 to row 1, the
    // total height is the same, and without this call the strip would stay in the old row.
    body.resized();
    stations.setState (runningIndex >= 0 ? rows[(size_t) runningIndex].stations : ExportStationState {});
    stations.setVisible (runningIndex >= 0);
    // Scrolls only when another row starts, so progress updates do not pull back a user who has
    // scrolled away.
    if (runningIndex != previous && runningIndex >= 0)
        scrollRowIntoView (runningIndex);
    body.repaint();
    repaint();
}

void ExportProjectList::scrollRowIntoView (int index)
{
    if (index < 0 || index >= (int) rows.size())
        return;
    const auto top = rowTop (index);
    const auto bottom = top + rowHeight (rows[(size_t) index]);
    const auto viewY = view.getViewPositionY();
    const auto viewH = view.getMaximumVisibleHeight();
    // Moves no further than needed: with a view 100 px high at 0, a row from 64 to 122 gives y =
    // 22, and a row already in sight changes nothing.
    auto y = viewY;
    if (top < viewY)
        y = top;
    else if (bottom > viewY + viewH)
        y = bottom - viewH;
    view.setViewPosition (0, y);
}

void ExportProjectList::resized()
{
    view.setBounds (0, headerHeight, getWidth(), juce::jmax (getHeight() - headerHeight, 0));
    body.setSize (view.getMaximumVisibleWidth(), totalHeight());
    body.resized();
}

void ExportProjectList::Body::resized()
{
    auto& s = list.stations;
    if (list.runningIndex < 0)
    {
        s.setBounds (36, 0, s.getWidth(), 25);
        return;
    }
    const auto w = getWidth();
    // Leaves 36 px on the left and 6 on the right, up to 700: a width of 500 gives 458, and below
    // 42 the strip has no width.
    const auto stripWidth = w < 42 ? 0 : (w <= 742 ? w - 42 : 700);
    s.setBounds (36, list.rowTop (list.runningIndex) + 32, stripWidth, 25);
}

void ExportProjectList::paint (juce::Graphics& g)
{
    // The visible width is also the body's width, so the headings stay above their columns when
    // the scroll bar takes space.
    const auto cols = columns (view.getMaximumVisibleWidth());
    const auto w = view.getMaximumVisibleWidth();
    g.setFont (TonvikLookAndFeel::font (10.0f, true));
    g.setColour (juce::Colour (0xff8b9099));
    g.drawText (TonvikLocalisation::upperCase (juce::translate ("Project")), 34, 0, cols[0], headerHeight, juce::Justification::centredLeft, true);
    g.drawText (TonvikLocalisation::upperCase (juce::translate ("Result")), w - cols[1] - 78, 0, cols[1], headerHeight, juce::Justification::centredLeft,
                true);
    // How long each project took; "Time" is the library's word for the time signature.
    g.drawText (TonvikLocalisation::upperCase (juce::translate ("Duration")), w - 78, 0, cols[2], headerHeight, juce::Justification::centredRight,
                true);
}

void ExportProjectList::paintOverChildren (juce::Graphics& g)
{
    // Drawn over the children because the body fills its whole area and would hide the frame.
    g.setColour (juce::Colour (0xff333840));
    g.drawRect (view.getBounds(), 1);
}

void ExportProjectList::Body::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff121417));
    const auto w = getWidth();
    int y = 0;
    for (const auto& row : list.rows)
    {
        const auto h = rowHeight (row);
        list.paintRow (g, row, y, h, w);
        g.setColour (juce::Colour (0xff333840));
        g.fillRect (0, y + h - 1, w, 1);
        y += h;
    }
}

void ExportProjectList::paintRow (juce::Graphics& g, const Row& row, int y, int h, int w) const
{
    const auto cy = (float) y + (float) h / 2.0f;
    const auto exporting = row.state == Row::exporting;
    if (exporting)
    {
        g.setColour (juce::Colour (0xff2a1f10));
        g.fillRect (0, y, w, h);
        g.setColour (juce::Colour (0xffff8c00));
        g.fillRect (0, y, 2, h);
        // Uses a fixed offset instead of `cy`, which is 29 px down in the tall row; the mark's
        // centre at 16 matches the 32 px rows.
        g.drawEllipse (11.0f, (float) y + 11.0f, 10.0f, 10.0f, 2.0f);
    }
    else if (row.state == Row::failed)
    {
        g.setColour (juce::Colour (0xffe04040));
        g.drawEllipse (11.0f, cy - 5.0f, 10.0f, 10.0f, 1.5f);
        g.drawLine (13.0f, cy - 3.0f, 19.0f, cy + 3.0f, 1.5f);
        g.drawLine (19.0f, cy - 3.0f, 13.0f, cy + 3.0f, 1.5f);
    }
    else if (row.state == Row::withGaps)
    {
        g.setColour (juce::Colour (0xffecd23c));
        g.drawEllipse (11.0f, cy - 5.0f, 10.0f, 10.0f, 1.5f);
        g.setFont (TonvikLookAndFeel::font (10.0f, true));
        g.drawText ("!", juce::Rectangle<float> (10.0f, cy - 7.0f, 12.0f, 14.0f), juce::Justification::centred, false);
    }
    else
    {
        const auto status = row.state == Row::complete ? ExportStationState::Status::done : ExportStationState::Status::waiting;
        ExportStations::drawStationIcon (g, { 10.0f, cy - 6.0f, 12.0f, 12.0f }, status, 0.0f);
    }

    // In the tall row the text keeps to the top 30 px, clear of the strip.
    const auto textHeight = exporting ? 30 : h;
    const auto cols = columns (w);
    const auto quiet = row.state == Row::waiting || row.state == Row::notReached;
    g.setFont (TonvikLookAndFeel::font (11.0f, exporting));
    g.setColour (juce::Colour (quiet ? 0xff8b9099 : 0xffe6e8ea));
    g.drawText (row.name, 34, y, cols[0], textHeight, juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (row.state == Row::failed ? 0xffe04040 : 0xffb4b9c0));
    g.drawText (row.result, w - cols[1] - 78, y, cols[1], textHeight, juce::Justification::centredLeft, true);
    g.setFont (TonvikLookAndFeel::font (10.0f, false));
    g.setColour (juce::Colour (0xff8b9099));
    g.drawText (row.time, w - 78, y, 70, textHeight, juce::Justification::centredRight, true);
}
