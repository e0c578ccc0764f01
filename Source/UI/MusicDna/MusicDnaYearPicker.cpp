/*
 * Turns song counts per year into a bar chart and turns mouse and keyboard input into one from/to
 * pair. Loading goes through setYears, which stores the data, fills the fields and lays out again
 * without reporting. A drag runs through pressAt, dragTo and releaseAt into selectRange, and a
 * chip goes straight to selectRange. Typed years go through commitField into
 * updateRangeFromFields, which can refuse them. Both routes end in report, so the callback sees
 * only accepted ranges, and paint reads the same state and bounds that the input code uses.
 */
#include "UI/MusicDna/MusicDnaYearPicker.h"

#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"

#include <algorithm>

namespace
{
// The colour named outside also draws the baseline of years without songs. chosenFill serves as
// both fill and border of a chosen chip, so that chip shows no separate edge.
const juce::Colour primary (0xFFE6E8EA), secondary (0xFF8B9099), muted (0xFF6A7078), lines (0xFF333840),
    fieldFill (0xFF121417), outside (0xFF454B56), chipFill (0xFF212429), chosenFill (0xFF2A1F10), accent (0xFFFF8C00),
    error (0xFFE04040);

juce::Font font (float size)
{
    return TonvikLookAndFeel::font (size, false);
}

// Sets the focused and the unfocused outline together, so an invalid field stays marked when the
// focus moves.
void outline (juce::TextEditor& field, bool invalid)
{
    field.setColour (juce::TextEditor::outlineColourId, invalid ? error : lines);
    field.setColour (juce::TextEditor::focusedOutlineColourId, invalid ? error : accent);
    field.repaint();
}
} // namespace

MusicDnaYearPicker::MusicDnaYearPicker()
{
    for (auto* field : { &fromField, &toField })
    {
        addAndMakeVisible (*field);
        field->setInputRestrictions (4, "0123456789");
        field->setFont (font (11.0f));
        field->setColour (juce::TextEditor::backgroundColourId, fieldFill);
        field->setColour (juce::TextEditor::textColourId, primary);
        outline (*field, false);
        const bool isFrom = field == &fromField;
        // Return and loss of focus share one path. Pressing Return and then leaving the field
        // therefore commits twice, and an accepted commit reports even when the years are
        // unchanged.
        field->onReturnKey = [this, field, isFrom] { commitField (*field, isFrom); };
        field->onFocusLost = [this, field, isFrom] { commitField (*field, isFrom); };
    }
}

MusicDnaYearPicker::~MusicDnaYearPicker() = default;

juce::String MusicDnaYearPicker::chipText (const MusicDnaFilterView::Period& period)
{
    return juce::String (period.period.first) + "-" + juce::String (period.period.last);
}

// Loads new data and the current range without calling onRangeChosen, so an owner can pass a
// reported range back in without starting a loop.
void MusicDnaYearPicker::setYears (const std::vector<MusicDnaFilterView::YearBar>& bars,
                                   const std::vector<MusicDnaFilterView::Period>& newPeriods, std::optional<std::int32_t> newFrom,
                                   std::optional<std::int32_t> newTo)
{
    // Years missing between the first and last bar are added with 0 songs, so equal steps along
    // the axis are equal steps in time. Bars for 1998 and 2001 give four entries, with 1999 and
    // 2000 at 0. The bars must come in ascending order, because front and back set the limits; for
    // a repeated year the first entry counts.
    years.clear();
    if (! bars.empty())
        for (int y = bars.front().year; y <= bars.back().year; ++y)
        {
            const auto found = std::find_if (bars.begin(), bars.end(), [y] (const auto& bar) { return bar.year == y; });
            years.emplace_back (y, found != bars.end() ? found->songs : 0);
        }
    periods = newPeriods;
    from = newFrom;
    to = newTo;
    fromInvalid = toInvalid = false;
    setOutlines();
    fromField.setText (from ? juce::String (*from) : juce::String(), juce::dontSendNotification);
    toField.setText (to ? juce::String (*to) : juce::String(), juce::dontSendNotification);
    // Called directly because chips and bar areas depend on the data, and new data need not change
    // the component's size.
    resized();
    repaint();
}

void MusicDnaYearPicker::setOutlines()
{
    outline (fromField, fromInvalid);
    outline (toField, toInvalid);
}

// Places bars, labels, fields and chips from top to bottom. Without years the fields move up to
// the top and no chips are laid out. contentHeight relies on the same offsets and wrapping, so
// change the two together.
void MusicDnaYearPicker::resized()
{
    const int w = getWidth();
    int fieldsTop = 4;
    if (years.empty())
        barsArea = labelsArea = {};
    else
    {
        // At least 1 px wide, which keeps the clamp limits in yearAt in order.
        barsArea = { 20, 4, std::max (1, w - 32), 46 };
        labelsArea = { 20, 50, w - 32, 16 };
        fieldsTop = 70;
    }
    fieldsRow = { 20, fieldsTop, std::max (33, w) - 32, 26 };
    // Never below 28 px. At width 250 each field gets (250 - 124) / 2 = 63 px, so From spans 54 to
    // 117 and the other field starts at 147.
    const int fw = std::max (28, (std::max (33, w) - 124) / 2);
    fromField.setBounds (54, fieldsTop, fw, 26);
    toField.setBounds (std::min (54 + fw + 30, w - fw - 12), fieldsTop, fw, 26);

    chipBounds.clear();
    if (years.empty())
        return;
    const auto f = font (11.0f);
    int x = 20, y = fieldsTop + 36;
    for (const auto& period : periods)
    {
        const int cw = (int) f.getStringWidthFloat (chipText (period)) + 18;
        // The x != 20 test keeps a chip that is too wide on its own row instead of leaving an
        // empty row above it. At width 250 with chips of 100 px, the first two start at 20 and
        // 126; a third at 232 would pass 238 and wraps.
        if (x != 20 && x + cw > w - 12)
            x = 20, y += 30;
        chipBounds.push_back ({ x, y, cw, 24 });
        x += cw + 6;
    }
}

// Gives the height that resized needs at this width, without touching the layout, so it can be
// asked before the bounds are set.
int MusicDnaYearPicker::contentHeight (int width) const
{
    if (years.empty())
        return 40;
    if (periods.empty())
        return 106;
    const auto f = font (11.0f);
    int rows = 1, x = 20;
    for (const auto& period : periods)
    {
        const int cw = (int) f.getStringWidthFloat (chipText (period)) + 18;
        if (x != 20 && x + cw > width - 12)
            x = 20, ++rows;
        x += cw + 6;
    }
    // Chips start at 106 and each row takes 30 px, of which the chip fills 24. One row ends at
    // 130, and the result of 134 leaves 4 px below it.
    return 104 + 30 * rows;
}

// Heights are relative to the year with the most songs, which gets 44 px: with a maximum of 20, a
// year with 5 songs gets 11 px. An index out of range gives an empty rectangle.
juce::Rectangle<float> MusicDnaYearPicker::barBounds (int index) const
{
    const int n = (int) years.size();
    if (index < 0 || index >= n)
        return {};
    const float areaWidth = (float) barsArea.getWidth();
    // Gaps appear only when there are more than 4 px per year, so many years in a narrow panel
    // still get bars of positive width.
    const float gap = barsArea.getWidth() > 4 * n ? 3.0f : 0.0f;
    const float bw = std::max (0.2f, (areaWidth - (float) (n - 1) * gap) / (float) n);
    int most = 0;
    for (const auto& year : years)
        most = std::max (most, year.second);
    const float bh = most > 0 ? (float) years[(size_t) index].second * 44.0f / (float) most : 0.0f;
    return { (float) barsArea.getX() + (float) index * (bw + gap), (float) barsArea.getBottom() - bh, bw, bh };
}

// Splits the area into equal slots, so a position in a gap still yields a year. With 10 years over
// 200 px, an offset of 105 gives 5.25 and so index 5. Positions beyond either side give the first
// or last year, which lets a drag run past the edge. Returns 0 when there are no years.
int MusicDnaYearPicker::yearAt (int x) const
{
    if (years.empty())
        return 0;
    const int bx = barsArea.getX(), w = barsArea.getWidth(), n = (int) years.size();
    const double cx = std::clamp (x, bx, bx + w - 1) - bx;
    const int index = std::clamp ((int) (cx / std::max (1, w) * n), 0, n - 1);
    return years[(size_t) index].first;
}

void MusicDnaYearPicker::report()
{
    if (onRangeChosen)
        onRangeChosen (from, to);
}

// Accepts the two years in either order, clears earlier field errors and reports after the fields
// and stored range agree.
void MusicDnaYearPicker::selectRange (int a, int b)
{
    from = std::min (a, b);
    to = std::max (a, b);
    fromField.setText (juce::String (*from), juce::dontSendNotification);
    toField.setText (juce::String (*to), juce::dontSendNotification);
    fromInvalid = toInvalid = false;
    setOutlines();
    report();
    repaint();
}

void MusicDnaYearPicker::pressAt (juce::Point<int> p)
{
    dragging = false;
    if (years.empty() || p.x < barsArea.getX() || p.x >= barsArea.getRight() || p.y < barsArea.getY())
        return;
    // The bottom edge is the limit, so a press on the year labels starts no drag.
    dragging = p.y < barsArea.getBottom();
    if (dragging)
    {
        dragStart = dragEnd = yearAt (p.x);
        repaint();
    }
}

void MusicDnaYearPicker::dragTo (int x)
{
    if (! dragging)
        return;
    dragEnd = yearAt (x);
    repaint();
}

// Only x counts here, so letting go above or below the bars still completes the drag. Without a
// drag under way nothing is chosen.
void MusicDnaYearPicker::releaseAt (int x)
{
    if (! dragging)
        return;
    const int end = yearAt (x);
    dragEnd = end;
    dragging = false;
    int start = dragStart;
    // A click on a second year while one year is chosen takes the span between them.
    if (end == start && from && to && *from == *to && *from != end)
        start = *from;
    selectRange (start, end);
}

void MusicDnaYearPicker::mouseDown (const juce::MouseEvent& event)
{
    pressAt (event.getPosition());
}

void MusicDnaYearPicker::mouseDrag (const juce::MouseEvent& event)
{
    dragTo (event.x);
}

void MusicDnaYearPicker::mouseUp (const juce::MouseEvent& event)
{
    // Chips are tested before the drag is finished. A drag that ends on a chip takes the chip's
    // period and drops the dragged span. The double bound matters because chipBounds is empty
    // while there are no years, even if periods is not.
    for (size_t i = 0; i < chipBounds.size() && i < periods.size(); ++i)
        if (chipBounds[i].contains (event.getPosition()))
        {
            dragging = false;
            selectRange (periods[i].period.first, periods[i].period.last);
            return;
        }
    releaseAt (event.x);
}

void MusicDnaYearPicker::mouseMove (const juce::MouseEvent& event)
{
    // 0 means no year under the mouse. The tooltip text is rebuilt on each move and handed out by
    // getTooltip.
    hoverYear = ! years.empty() && barsArea.contains (event.getPosition()) ? yearAt (event.x) : 0;
    tooltip.clear();
    for (const auto& year : years)
        if (year.first == hoverYear)
            tooltip = countedText (year.second, "YEAR: COUNT song", "YEAR: COUNT songs", { { "YEAR", juce::String (year.first) } });
}

void MusicDnaYearPicker::mouseExit (const juce::MouseEvent&)
{
    hoverYear = 0;
    tooltip.clear();
}

// Longer text is cut before it is read, so 20015 is taken as 2001.
void MusicDnaYearPicker::commitField (juce::TextEditor& field, bool isFrom)
{
    if (field.getText().length() > 4)
        field.setText (field.getText().substring (0, 4), juce::dontSendNotification);
    updateRangeFromFields (isFrom);
}

// Reads both fields into copies and stores them only if both are valid and in order; otherwise the
// last accepted range stays in force and nothing is reported.
void MusicDnaYearPicker::updateRangeFromFields (bool isFrom)
{
    auto f = from, t = to;
    auto read = [] (const juce::TextEditor& field, std::optional<std::int32_t>& value)
    {
        // An empty field is valid and leaves that end open.
        if (field.getText().isEmpty())
        {
            value.reset();
            return false;
        }
        const int v = field.getText().getIntValue();
        // A year outside 1900 to 2100 marks the field and leaves the previous value in the copy,
        // so the order test below still has a year to compare.
        if (v < 1900 || v > 2100)
            return true;
        value = v;
        return false;
    };
    const bool fromError = read (fromField, f);
    const bool toError = read (toField, t);
    const bool ordered = ! f || ! t || *f <= *t;
    // For years in the wrong order only the field being committed is marked. With 2005 in the
    // first field, committing 1999 in the second marks the second.
    fromInvalid = fromError || (isFrom && ! ordered);
    toInvalid = toError || (! isFrom && ! ordered);
    setOutlines();
    if (! fromError && ! toError && ordered)
    {
        from = f;
        to = t;
        report();
    }
    repaint();
}

void MusicDnaYearPicker::paint (juce::Graphics& g)
{
    if (! years.empty())
    {
        const int low = std::min (dragStart, dragEnd), high = std::max (dragStart, dragEnd);
        for (int i = 0; i < (int) years.size(); ++i)
        {
            const int year = years[(size_t) i].first;
            bool inRange = false;
            // While dragging, the span under the mouse is previewed in place of the stored range.
            // Otherwise a missing end counts as unlimited, and with both ends missing no bar is
            // highlighted.
            if (dragging)
                inRange = year >= low && year <= high;
            else if (from || to)
                inRange = (! from || year >= *from) && (! to || year <= *to);
            const auto bar = barBounds (i);
            if (years[(size_t) i].second > 0)
            {
                g.setColour (inRange ? accent : outside);
                g.fillRect (bar);
            }
            else
            {
                g.setColour (outside);
                // A year without songs has a bar of zero height, so a 1 px line keeps its place
                // visible.
                g.fillRect (juce::Rectangle<float> (bar.getX(), (float) barsArea.getBottom() - 1, bar.getWidth(), 1.0f));
            }
        }
        g.setFont (font (9.0f));
        g.setColour (muted);
        const int first = years.front().first, last = years.back().first;
        // With two years the index (2 - 1) / 2 is 0, so the middle equals the first year and its
        // label is skipped. A single year gets one label.
        const int middle = years[(years.size() - 1) / 2].first;
        g.drawText (juce::String (first), labelsArea, juce::Justification::centredLeft, false);
        if (middle != first && middle != last)
            g.drawText (juce::String (middle), labelsArea, juce::Justification::centred, false);
        if (last != first)
            g.drawText (juce::String (last), labelsArea, juce::Justification::centredRight, false);
    }

    g.setFont (font (10.0f));
    g.setColour (secondary);
    const int top = fieldsRow.getY();
    g.drawText (TRANS ("From"), juce::Rectangle<int> (20, top, 32, 26), juce::Justification::centredLeft, false);
    g.drawText (TRANS ("to"), juce::Rectangle<int> (fromField.getRight() + 2, top, 20, 26), juce::Justification::centred, false);

    g.setFont (font (11.0f));
    for (size_t i = 0; i < chipBounds.size() && i < periods.size(); ++i)
    {
        const auto& period = periods[i];
        // Both ends must match exactly; a range with an open end highlights no chip.
        const bool chosen = from && to && *from == period.period.first && *to == period.period.last;
        const auto b = chipBounds[i].toFloat();
        g.setColour (chosen ? chosenFill : chipFill);
        g.fillRoundedRectangle (b, 4.0f);
        g.setColour (chosen ? chosenFill : lines);
        g.drawRoundedRectangle (b.getX() + 0.5f, b.getY() + 0.5f, std::max (0.0f, b.getWidth() - 1), std::max (0.0f, b.getHeight() - 1),
                                4.0f, 1.0f);
        g.setColour (chosen ? accent : primary);
        g.drawFittedText (chipText (period),
                          { chipBounds[i].getX() + 6, chipBounds[i].getY(), std::max (0, chipBounds[i].getWidth() - 12),
                            std::max (0, chipBounds[i].getHeight()) },
                          juce::Justification::centred, 1);
    }
}
