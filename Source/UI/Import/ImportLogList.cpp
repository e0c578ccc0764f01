#include "UI/Import/ImportLogList.h"

#include "UI/Import/ImportGlyphs.h"
#include "UI/Look/TonvikLookAndFeel.h"

#include <cmath>

namespace
{
constexpr int plainRowHeight = 24;
constexpr int scrollBarWidth = 8;
constexpr int glyphColumn = 18;
// The reveal button (110 px) and the gap before it.
constexpr int revealReserve = 118;
constexpr double wheelStep = 224.0;

bool hasFile (const ImportLogList::Row& row)
{
    return row.file != juce::File();
}

juce::String detailTextOf (std::int32_t state, const juce::String& detail, bool hasDuration, std::int32_t durationMs)
{
    const auto putBack = juce::String ("put back in library");
    if (state == ImportFileState::reading)
        return TRANS ("reading");
    if (state == ImportFileState::read && hasDuration)
    {
        const auto seconds = TRANS ("SECONDS s").replace ("SECONDS", juce::String ((double) durationMs / 1000.0, 1));
        return detail.isEmpty() ? seconds : detail + " " + seconds;
    }
    if (state == ImportFileState::skipped)
    {
        if (detail == putBack)
            return TRANS ("put back in library");
        if (detail == "removed, skipped")
            return TRANS ("removed, skipped");
        return detail.isNotEmpty() ? detail : TRANS ("unchanged");
    }
    return detail == putBack ? TRANS ("put back in library") : detail;
}
} // namespace

ImportLogList::Row ImportLogList::Row::of (const ImportFileView& file, std::int32_t index)
{
    return { file.name, file.state, file.text, file.file, file.header, file.rawText, file.milliseconds, file.slow, index };
}

ImportLogList::ImportLogList()
{
    setTitle (TRANS ("Reading projects"));
    setWantsKeyboardFocus (false);
    scrollBar.setAutoHide (false);
    scrollBar.addListener (this);
    addChildComponent (scrollBar);
}

ImportLogList::~ImportLogList()
{
    scrollBar.removeListener (this);
}

juce::String ImportLogList::detailText (const ImportFileView& file)
{
    return detailTextOf (file.state, file.text, file.slow, file.milliseconds);
}

juce::String ImportLogList::detailText (const Row& row)
{
    return detailTextOf (row.state, row.detail, row.hasDuration, row.durationMs);
}

juce::String ImportLogList::revealCaption()
{
    return TRANS ("Show in folder");
}

void ImportLogList::setEmptyText (const juce::String& text)
{
    emptyText = text;
}

int ImportLogList::rowWidth() const
{
    return juce::jmax (0, getWidth() - scrollBarWidth);
}

int ImportLogList::totalHeight() const
{
    return rows.empty() ? 0 : tops.back() + heights.back();
}

int ImportLogList::scrollPosition() const
{
    return (int) scrollBar.getCurrentRangeStart();
}

bool ImportLogList::showsScrollBar() const
{
    return scrollBar.isVisible();
}

int ImportLogList::rowAt (int contentY) const
{
    const auto after = std::upper_bound (tops.begin(), tops.end(), contentY);
    return (int) (after - tops.begin()) - 1;
}

juce::Rectangle<int> ImportLogList::rowBounds (int i) const
{
    if (i < 0 || i >= (int) rows.size())
        return {};
    return { 0, tops[(size_t) i] - scrollPosition(), rowWidth(), heights[(size_t) i] };
}

juce::Rectangle<int> ImportLogList::revealBounds (int i) const
{
    if (i < 0 || i >= (int) rows.size() || getWidth() <= scrollBarWidth || heights[(size_t) i] <= 0)
        return {};
    const auto& row = rows[(size_t) i];
    if (row.state != ImportFileState::failed || row.header || ! hasFile (row))
        return {};
    const int rw = rowWidth();
    const int width = juce::jmin (rw, 110);
    return { rw - width, tops[(size_t) i] - scrollPosition() + 3, width, 18 };
}

void ImportLogList::revealAt (juce::Point<int> point)
{
    const int i = rowAt (point.y + scrollPosition());
    if (i < 0 || onReveal == nullptr)
        return;
    if (revealBounds (i).contains (point))
        onReveal (rows[(size_t) i].file);
}

juce::TextLayout ImportLogList::reasonLayout (const Row& row, int width) const
{
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (detailText (row), TonvikLookAndFeel::font (11.0f, false), juce::Colour (0xFFB4B9C0));
    juce::TextLayout layout;
    layout.createLayout (text, (float) juce::jmax (1, width));
    return layout;
}

int ImportLogList::rowHeight (const Row& row)
{
    if (row.state != ImportFileState::failed || row.header)
        return plainRowHeight;

    const int w = juce::jmax (getWidth(), scrollBarWidth);
    const int avail = hasFile (row) ? w - 152 : w - 34;
    if (row.detail.isEmpty() || avail <= 0)
        return plainRowHeight;

    auto key = row.name + "\n" + row.detail;
    if (hasFile (row))
        key << "\n+";
    if (const auto found = heightCache.find (key); found != heightCache.end())
        return found->second;

    ++layoutsMade;
    const auto layout = reasonLayout (row, avail);
    const auto nameWidth = TonvikLookAndFeel::font (12.0f, false).getStringWidthFloat (row.name);
    const int height = (int) std::ceil (layout.getHeight()) + 28 + (nameWidth > (float) avail ? 16 : 0);
    heightCache.emplace (std::move (key), height);
    return height;
}

void ImportLogList::placeRows()
{
    if (rowWidth() != cachedWidth)
    {
        heightCache.clear();
        cachedWidth = rowWidth();
    }
    tops.resize (rows.size());
    heights.resize (rows.size());
    std::int32_t top = 0;
    for (size_t i = 0; i < rows.size(); ++i)
    {
        tops[i] = top;
        heights[i] = rowHeight (rows[i]);
        top += heights[i];
    }
}

void ImportLogList::updateScrollRange()
{
    const int total = totalHeight();
    scrollBar.setRangeLimits (0.0, (double) juce::jmax (getHeight(), total), juce::dontSendNotification);
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), (double) getHeight(), juce::dontSendNotification);
    scrollBar.setVisible (total > getHeight());
}

void ImportLogList::setRows (std::vector<Row> newRows, Follow follow)
{
    const int at = scrollPosition();
    int anchorIndex = -1, offset = 0;
    if (const int anchor = rowAt (at); anchor >= 0)
    {
        anchorIndex = rows[(size_t) anchor].index;
        offset = at - tops[(size_t) anchor];
    }

    rows = std::move (newRows);
    placeRows();
    updateScrollRange();

    int start = at;
    if (follow == Follow::End)
        start = totalHeight() - getHeight();
    else if (follow == Follow::Top)
        start = 0;
    else if (anchorIndex >= 0)
        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i].index == anchorIndex)
            {
                start = tops[i] + offset;
                break;
            }

    scrollBar.setCurrentRangeStart ((double) juce::jmax (0, start), juce::dontSendNotification);
    repaint();
}

void ImportLogList::resized()
{
    scrollBar.setBounds (getLocalBounds().removeFromRight (juce::jmin (getWidth(), scrollBarWidth)));
    placeRows();
    updateScrollRange();
}

void ImportLogList::mouseUp (const juce::MouseEvent& event)
{
    revealAt (event.getPosition());
}

void ImportLogList::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (! scrollBar.isVisible())
        return;
    const double limit = juce::jmax (0, totalHeight() - getHeight());
    const double start = juce::jlimit (0.0, limit, (double) scrollPosition() + wheel.deltaY * -wheelStep);
    scrollBar.setCurrentRangeStart (start, juce::sendNotificationAsync);
}

void ImportLogList::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}

void ImportLogList::paint (juce::Graphics& g)
{
    if (rows.empty())
    {
        if (emptyText.isNotEmpty())
        {
            g.setColour (juce::Colour (0xFF8B9099));
            g.setFont (TonvikLookAndFeel::font (11.0f, false));
            g.drawText (emptyText, 26, 0, juce::jmax (getWidth(), 34) - 34, plainRowHeight,
                        juce::Justification::centredLeft, true);
        }
        return;
    }

    const int viewTop = scrollPosition(), viewBottom = viewTop + getHeight();
    for (int i = juce::jmax (0, rowAt (viewTop)); i < (int) rows.size(); ++i)
    {
        if (tops[(size_t) i] >= viewBottom)
            break;
        if (tops[(size_t) i] + heights[(size_t) i] > viewTop)
            paintRow (g, i);
    }
}

void ImportLogList::paintRow (juce::Graphics& g, int i)
{
    const auto& row = rows[(size_t) i];
    const auto bounds = rowBounds (i);
    const int top = bounds.getY(), height = bounds.getHeight(), width = bounds.getWidth();

    if (row.header)
    {
        g.setColour (juce::Colour (0xFF6A7078));
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawText (row.name, bounds, juce::Justification::centredLeft, true);
        return;
    }

    const int column = juce::jmin (width, glyphColumn);
    const juce::Rectangle<float> glyph ((float) ((column - 9) / 2), (float) (top + 7), 9.0f, 9.0f);
    switch (row.state)
    {
        case ImportFileState::reading:
            g.setColour (juce::Colour (0xFFFF8C00));
            g.fillEllipse (glyph.getX() + 1.0f, glyph.getY() + 1.0f, 7.0f, 7.0f);
            break;
        case ImportFileState::read:
            g.setColour (juce::Colour (0xFF4CAF50));
            ImportGlyphs::drawTick (g, glyph);
            break;
        case ImportFileState::skipped:
            g.setColour (juce::Colour (0xFF6A7078));
            ImportGlyphs::drawDash (g, glyph);
            break;
        case ImportFileState::failed:
            g.setColour (juce::Colour (0xFFE04040));
            ImportGlyphs::drawCross (g, glyph);
            break;
        default:
            break;
    }

    const int gap = juce::jmin (width - column, 8);
    const int left = column + gap;
    int rest = width - column - gap;

    if (const auto reveal = revealBounds (i); ! reveal.isEmpty())
    {
        g.setColour (juce::Colour (0xFF1A1D21));
        g.fillRoundedRectangle (reveal.toFloat(), 3.0f);
        g.setColour (juce::Colour (0xFFE6E8EA));
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.drawText (revealCaption(), reveal, juce::Justification::centred, true);
        rest -= juce::jmin (rest, revealReserve);
    }

    if (row.state == ImportFileState::failed && row.detail.isNotEmpty())
    {
        int y = top + juce::jmin (height, 4);
        int remaining = top + height - y;
        const auto nameFont = TonvikLookAndFeel::font (12.0f, false);
        const bool twoLines = nameFont.getStringWidthFloat (row.name) > (float) rest;
        const int nameHeight = juce::jmin (remaining, twoLines ? 32 : 16);
        g.setColour (juce::Colour (0xFF8B9099));
        g.setFont (nameFont);
        g.drawFittedText (row.name, left, y, rest, nameHeight, juce::Justification::centredLeft, twoLines ? 2 : 1, 0.0f);
        y += nameHeight;
        remaining -= nameHeight;
        const int detailGap = juce::jmin (remaining, 2);
        y += detailGap;
        remaining -= detailGap;
        reasonLayout (row, rest).draw (g, juce::Rectangle<int> (left, y, rest, remaining).toFloat());
        return;
    }

    const auto font = TonvikLookAndFeel::font (12.0f, false);
    const int detailWidth = juce::jmin (rest, 200);
    const int nameWidth = rest - detailWidth - juce::jmin (rest - detailWidth, 8);
    g.setFont (font);
    g.setColour (juce::Colour (row.state == ImportFileState::failed ? 0xFFE04040 : 0xFF8B9099));
    g.drawText (detailText (row), left + rest - detailWidth, top, detailWidth, height, juce::Justification::centredRight, true);
    g.setColour (juce::Colour (row.state == ImportFileState::read ? 0xFFE6E8EA : 0xFF8B9099));
    g.drawText (row.name, left, top, nameWidth, height, juce::Justification::centredLeft, true);
}
