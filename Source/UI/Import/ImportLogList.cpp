/*
 * Lays out and paints the reading log as stacked rows of varying height. setRows and resized both
 * run placeRows, which fills the tops and heights, and then updateScrollRange; painting, hit
 * testing and the reveal button read those arrays and subtract the scroll position. Only failed
 * rows with a reason need text measured, and their heights are cached for one row width. The
 * measuring in rowHeight and the drawing in paintRow must use the same widths and gaps, or reasons
 * are cut off.
 */
#include "UI/Import/ImportLogList.h"

#include "UI/Import/ImportGlyphs.h"
#include "UI/Theme/TextWrap.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <cmath>
#include <cstdint>

namespace
{
constexpr int plainRowHeight = 24;
constexpr int scrollBarWidth = 8;
constexpr int glyphColumn = 18;
// The reveal button (110 px) and the gap before it.
constexpr int revealReserve = 118;
constexpr double wheelStep = 224.0;

bool hasFile (const ImportFileView& file)
{
    return file.file != juce::File();
}

// The framework's own hash and comparison decode every character; a poll looks up the
// height of every failed row.
std::string_view bytesOf (const juce::String& text)
{
    // The view points into the string's own buffer, so it holds only while that string lives
    // unchanged.
    return text.toRawUTF8();
}

// FNV-1a, fed piece by piece so that a key hashes alike joined or not.
constexpr std::uint64_t fnvStart = 14695981039346656037ull;

std::uint64_t fnvAdd (std::uint64_t hash, std::string_view bytes)
{
    for (const char c : bytes)
        hash = (hash ^ (std::uint8_t) c) * 1099511628211ull;
    return hash;
}
} // namespace

std::size_t ImportLogList::HeightKeyHash::operator() (std::string_view joined) const noexcept
{
    return (std::size_t) fnvAdd (fnvStart, joined);
}

std::size_t ImportLogList::HeightKeyHash::operator() (const HeightKey& key) const noexcept
{
    // Must feed the same bytes in the same order as the joined form, or the lookup misses entries
    // that are stored.
    auto hash = fnvAdd (fnvAdd (fnvAdd (fnvStart, key.name), "\n"), key.detail);
    return (std::size_t) (key.file ? fnvAdd (hash, "\n+") : hash);
}

bool ImportLogList::SameHeightKey::operator() (const HeightKey& key, std::string_view joined) const noexcept
{
    // The size test comes first so that the index and substr calls below stay in range. Name "a",
    // reason "b" and a file need 1 + 1 + 1 + 2 = 5 bytes, the length of "a\nb\n+".
    const auto size = key.name.size() + 1 + key.detail.size() + (key.file ? 2 : 0);
    if (joined.size() != size || joined.substr (0, key.name.size()) != key.name || joined[key.name.size()] != '\n')
        return false;
    const auto rest = joined.substr (key.name.size() + 1);
    return rest.substr (0, key.detail.size()) == key.detail && (! key.file || rest.substr (key.detail.size()) == "\n+");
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
    const auto state = file.state;
    const auto& detail = file.text;
    const auto putBack = juce::String ("put back in library");
    if (state == ImportFileState::reading)
        return TRANS ("reading");
    if (state == ImportFileState::read && file.slow)
    {
        const auto seconds = TRANS ("SECONDS s").replace ("SECONDS", ShownNumber::decimal (juce::String ((double) file.milliseconds / 1000.0, 1)));
        return detail.isEmpty() ? seconds : detail + " " + seconds;
    }
    if (state == ImportFileState::skipped)
    {
        // Notes are matched by their exact English wording; changing it where it is produced would
        // leave them untranslated here.
        if (detail == putBack)
            return TRANS ("put back in library");
        if (detail == "removed, skipped")
            return TRANS ("removed, skipped");
        return detail.isNotEmpty() ? detail : TRANS ("unchanged");
    }
    return detail == putBack ? TRANS ("put back in library") : detail;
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
    // The bar's 8 px are given up even while it is hidden, so its appearing changes no row width
    // and leaves the wrapped heights valid.
    return juce::jmax (0, getWidth() - scrollBarWidth);
}

int ImportLogList::totalHeight() const
{
    return positions.empty() ? 0 : tops.back() + heights.back();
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
    // The tops ascend, so the row before the first top beyond contentY is the one wanted: with
    // tops 0, 24 and 83, position 30 gives row 1. A position below the last row still gives the
    // last row, and an empty list gives -1.
    const auto after = std::upper_bound (tops.begin(), tops.end(), contentY);
    return (int) (after - tops.begin()) - 1;
}

juce::Rectangle<int> ImportLogList::rowBounds (int i) const
{
    if (i < 0 || i >= (int) positions.size())
        return {};
    return { 0, tops[(size_t) i] - scrollPosition(), rowWidth(), heights[(size_t) i] };
}

// Painting and clicking both ask here, so the button is drawn where it reacts. At 3 px down and 18
// px high it fits a plain 24 px row.
juce::Rectangle<int> ImportLogList::revealBounds (int i) const
{
    if (i < 0 || i >= (int) positions.size() || getWidth() <= scrollBarWidth || heights[(size_t) i] <= 0)
        return {};
    const auto& row = rowFile ((size_t) i);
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
        onReveal (rowFile ((size_t) i).file);
}

juce::TextLayout ImportLogList::reasonLayout (const ImportFileView& row, int width) const
{
    juce::AttributedString text;
    text.setWordWrap (juce::AttributedString::byWord);
    text.append (detailText (row), TonvikLookAndFeel::font (11.0f, false), juce::Colour (0xFFB4B9C0));
    juce::TextLayout layout;
    TextWrap::layOut (layout, text, (float) juce::jmax (1, width));
    return layout;
}

int ImportLogList::rowHeight (const ImportFileView& row)
{
    if (row.state != ImportFileState::failed || row.header)
        return plainRowHeight;

    const int w = juce::jmax (getWidth(), scrollBarWidth);
    // The same width paintRow leaves for the text: 8 px bar, 18 px mark column and 8 px gap make
    // 34, and the 118 px button reserve makes it 152. A list 400 px wide gives 248 px with a
    // button and 366 without.
    const int avail = hasFile (row) ? w - 152 : w - 34;
    if (row.text.isEmpty() || avail <= 0)
        return plainRowHeight;

    const HeightKey key { bytesOf (row.name), bytesOf (row.text), hasFile (row) };
    if (const auto found = heightCache.find (key); found != heightCache.end())
        return found->second;

    ++layoutsMade;
    const auto layout = reasonLayout (row, avail);
    const auto nameWidth = TonvikLookAndFeel::font (12.0f, false).getStringWidthFloat (row.name);
    // 28 is 4 px above the name, 16 for the name, 2 before the reason and 6 below it; a name wider
    // than the text column gets a second 16 px line. A reason 30.4 px high gives 31 + 28 = 59, or
    // 75 with a long name.
    const int height = (int) std::ceil (layout.getHeight()) + 28 + (nameWidth > (float) avail ? 16 : 0);
    std::string joined;
    joined.reserve (key.name.size() + key.detail.size() + 3);
    joined.append (key.name).append (1, '\n').append (key.detail);
    if (key.file)
        joined.append ("\n+");
    heightCache.emplace (std::move (joined), height);
    return height;
}

void ImportLogList::placeRows()
{
    // The cache key holds no width, so heights measured at another width must be dropped.
    if (rowWidth() != cachedWidth)
    {
        heightCache.clear();
        cachedWidth = rowWidth();
    }
    tops.resize (positions.size());
    heights.resize (positions.size());
    std::int32_t top = 0;
    for (size_t i = 0; i < positions.size(); ++i)
    {
        // Each top is the sum of the heights before it: 24, 59 and 24 give tops 0, 24 and 83 and a
        // total of 107.
        tops[i] = top;
        heights[i] = rowHeight (rowFile (i));
        top += heights[i];
    }
}

void ImportLogList::updateScrollRange()
{
    const int total = totalHeight();
    // The limits go first because the current range is constrained to them; a log that got shorter
    // thereby pulls the start back.
    scrollBar.setRangeLimits (0.0, (double) juce::jmax (getHeight(), total), juce::dontSendNotification);
    scrollBar.setCurrentRange (scrollBar.getCurrentRangeStart(), (double) getHeight(), juce::dontSendNotification);
    scrollBar.setVisible (total > getHeight());
}

void ImportLogList::setRows (Files newFiles, std::vector<std::int32_t> newPositions, Follow follow)
{
    // The anchor must be read while the old rows are still in place. It is remembered by its
    // position in the files, so Keep needs that position to mean the same file in the new list.
    // `newFiles` may not be null and each position must be a valid index, as rowFile checks
    // neither.
    const int at = scrollPosition();
    int anchorPosition = -1, offset = 0;
    if (const int anchor = rowAt (at); anchor >= 0)
    {
        anchorPosition = positions[(size_t) anchor];
        offset = at - tops[(size_t) anchor];
    }

    files = std::move (newFiles);
    positions = std::move (newPositions);
    placeRows();
    updateScrollRange();

    int start = at;
    if (follow == Follow::End)
        start = totalHeight() - getHeight();
    else if (follow == Follow::Top)
        start = 0;
    else if (anchorPosition >= 0)
        for (size_t i = 0; i < positions.size(); ++i)
            if (positions[i] == anchorPosition)
            {
                // With the view 6 px into a row whose top moves from 24 to 72, the start moves
                // from 30 to 78. If the row is gone, the old pixel position stays.
                start = tops[i] + offset;
                break;
            }

    scrollBar.setCurrentRangeStart ((double) juce::jmax (0, start), juce::dontSendNotification);
    repaint();
}

void ImportLogList::resized()
{
    scrollBar.setBounds (getLocalBounds().removeFromRight (juce::jmin (getWidth(), scrollBarWidth)));
    // A new width can rewrap reasons, so the rows are placed before the range is taken from their
    // total. The start stays a pixel position here, without an anchor row.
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
    // A positive delta scrolls towards the top: 0.25 from position 100 gives 100 - 56 = 44. The
    // notification reaches scrollBarMoved, which repaints.
    const double start = juce::jlimit (0.0, limit, (double) scrollPosition() + wheel.deltaY * -wheelStep);
    scrollBar.setCurrentRangeStart (start, juce::sendNotificationAsync);
}

void ImportLogList::scrollBarMoved (juce::ScrollBar*, double)
{
    repaint();
}

void ImportLogList::paint (juce::Graphics& g)
{
    if (positions.empty())
    {
        if (emptyText.isNotEmpty())
        {
            g.setColour (juce::Colour (0xFF8B9099));
            g.setFont (TonvikLookAndFeel::font (11.0f, false));
            // 26 px is the mark column plus the gap, which lines the text up with the row names;
            // 34 adds the bar's width.
            g.drawText (emptyText, 26, 0, juce::jmax (getWidth(), 34) - 34, plainRowHeight,
                        juce::Justification::centredLeft, true);
        }
        return;
    }

    const int viewTop = scrollPosition(), viewBottom = viewTop + getHeight();
    // Starts at the row holding the view's top and stops at the first one below the view, so the
    // painting follows the visible rows, not the log's length.
    for (int i = juce::jmax (0, rowAt (viewTop)); i < (int) positions.size(); ++i)
    {
        if (tops[(size_t) i] >= viewBottom)
            break;
        if (tops[(size_t) i] + heights[(size_t) i] > viewTop)
            paintRow (g, i);
    }
}

void ImportLogList::paintRow (juce::Graphics& g, int i)
{
    const auto& row = rowFile ((size_t) i);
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

    if (row.state == ImportFileState::failed && row.text.isNotEmpty())
    {
        int y = top + juce::jmin (height, 4);
        int remaining = top + height - y;
        const auto nameFont = TonvikLookAndFeel::font (12.0f, false);
        // The same test as in rowHeight, so a second name line is drawn only where its height was
        // reserved.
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
    // The detail is served first: of 366 px it takes 200 and, after the 8 px gap, leaves the name
    // 158. At 200 px or less nothing is left for the name.
    const int detailWidth = juce::jmin (rest, 200);
    const int nameWidth = rest - detailWidth - juce::jmin (rest - detailWidth, 8);
    g.setFont (font);
    g.setColour (juce::Colour (row.state == ImportFileState::failed ? 0xFFE04040 : 0xFF8B9099));
    g.drawText (detailText (row), left + rest - detailWidth, top, detailWidth, height, juce::Justification::centredRight, true);
    g.setColour (juce::Colour (row.state == ImportFileState::read ? 0xFFE6E8EA : 0xFF8B9099));
    g.drawText (row.name, left, top, nameWidth, height, juce::Justification::centredLeft, true);
}
