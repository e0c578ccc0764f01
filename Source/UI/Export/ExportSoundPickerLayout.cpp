/*
 * Divides the sound picker into three columns above a footer, paints its titles and lines, and
 * restores the saved window place and column widths. columnWidths() decides the split: layout()
 * turns it into child bounds, and titleBounds() and paintBody() ask it again. layout() has to run
 * before painting, because it sets introBottom, tracksBottom and facts, which the paint methods
 * read. Saved widths come in through setSavedLayout(), go out through columnsText() and replace
 * the defaults.
 */
#include "UI/Export/ExportSoundPicker.h"

#include "Library/Places/UpperCase.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "UI/Widgets/WindowPlacement.h"

#include <limits>

namespace
{
constexpr int margin = 18;
constexpr int headerHeight = 48;
// Only places the line above the footer. layout() has its own offsets, 62 for the bottom of the
// columns and 42 for the buttons, so a change here has to be matched there.
constexpr int footerHeight = 54;
constexpr int factGap = 22;
constexpr int narrowestFact = 60;

int ceilWidth (const juce::String& text, float size, bool bold)
{
    return TextMeasure::width (text, TonvikLookAndFeel::font (size, bold));
}

/** A decimal integer, and nothing else. */
std::optional<int> wholeNumber (const juce::String& text)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty() || ! trimmed.containsOnly ("-0123456789") || trimmed.lastIndexOfChar ('-') > 0)
        return std::nullopt;
    const auto value = trimmed.getLargeIntValue();
    // Clamps in 64 bits before narrowing: 3000000000 becomes 2147483647, where a bare cast would
    // wrap to a negative number.
    return (int) juce::jlimit ((juce::int64) std::numeric_limits<int>::min(), (juce::int64) std::numeric_limits<int>::max(), value);
}
} // namespace

// Smallest first column in which the title and the two sort buttons fit side by side. The 52 is
// the part of the column that titleBounds() keeps free, 44 before the title and 8 after it. A
// title of 80 with buttons of 60 and 70 gives 80 + 52 + 130 + 12 = 274.
int ExportSoundPicker::firstColumnMinimum() const
{
    int width = ceilWidth (columnTitle (0), 14.0f, true) + 52;
    if (list != nullptr)
        width += ExportInstrumentList::sortWidth (list->alphabeticButton()) + ExportInstrumentList::sortWidth (list->mostUsedButton())
               + 12;
    return juce::jmax (200, width);
}

// Returns the first two widths; the third column gets the rest. Each default gives up half of what
// the window has lost against initialWidth, down to 250 and 200. In a very narrow window the
// results can fall below the minimums, which is why layout() limits them again.
std::pair<int, int> ExportSoundPicker::columnWidths (int w) const
{
    const int shrink = juce::jmax (0, initialWidth - w);
    const int minimum = firstColumnMinimum();
    int first = juce::jmax (250, 270 - shrink / 2);
    if (savedFirst > 0)
        first = savedFirst;
    first = juce::jmax (first, minimum);
    int second = 260 - shrink / 2;
    if (savedSecond > 0)
        second = savedSecond;
    second = juce::jmax (200, second);
    // 236 is the two margins of 18 plus 200 for the third column.
    if (first + second > w - 236)
    {
        const double excess = (double) (second + (first - minimum) - 200);
        // Both columns shrink in proportion to what they hold above their minimums. With saved
        // widths 270 and 260, a minimum of 200 and w = 700, the excess is 130 and the room 64, so
        // first becomes 200 + 34 = 234 and second 464 - 234 = 230. An excess of zero takes the
        // other branch, which avoids the division.
        if (excess > 0.0)
            first = minimum + juce::roundToInt ((double) (first - minimum) * (double) (w - minimum - 436) / excess);
        else
            first = minimum;
        second = w - 236 - first;
    }
    return { first, second };
}

juce::String ExportSoundPicker::columnsText() const
{
    if (savedFirst <= 0)
        return {};
    return juce::String (savedFirst) + "," + juce::String (savedSecond);
}

juce::String ExportSoundPicker::columnTitle (int column)
{
    switch (column)
    {
        case 0: return juce::translate ("Instrument");
        case 1: return juce::translate ("Preset from");
        case 2: return juce::translate ("Track");
        default: return {};
    }
}

juce::Rectangle<int> ExportSoundPicker::titleBounds (int column) const
{
    const int w = widthNow();
    const auto [first, second] = columnWidths (w);
    const int xs[] = { margin, margin + first, margin + first + second };
    if (column < 0 || column > 2)
        return {};
    const int x = xs[column];
    int right = w - margin;
    // The button's x is relative to the list, so the list's own x is added to get content
    // coordinates.
    if (column == 0)
        right = list != nullptr ? list->getX() + list->alphabeticButton().getX() : margin + first;
    else if (column == 1)
        right = margin + first + second;
    return { x + 44, introBottom + 8, juce::jmax (0, right - x - 52), 40 };
}

void ExportSoundPicker::setSavedLayout (const juce::String& state, const juce::String& columns)
{
    windowState = state;
    savedFirst = savedSecond = 0;
    const auto parts = juce::StringArray::fromTokens (columns, ",", "");
    if (parts.size() == 2)
    {
        // Both numbers have to be valid and at least 200, or neither is used: "150,300" leaves
        // both at 0 and the defaults apply.
        const auto first = wholeNumber (parts[0]), second = wholeNumber (parts[1]);
        if (first && second && *first >= 200 && *second >= 200)
        {
            savedFirst = juce::jmin (*first, savedWidthLimit);
            savedSecond = juce::jmin (*second, savedWidthLimit);
        }
    }
    layout();
}

// Restores the window from text such as "fs 100 80 900 600", which holds x, y, width and height.
// The fs mark is dropped, so full screen itself is not restored. Returns true only if a position
// was saved and the window ended up exactly there.
bool ExportSoundPicker::restoreSavedWindow()
{
    auto parts = juce::StringArray::fromTokens (windowState, true);
    parts.removeEmptyStrings();
    if (! parts.isEmpty() && parts[0].startsWithIgnoreCase ("fs"))
        parts.remove (0);

    std::optional<juce::Point<int>> saved;
    bool numeric = parts.size() >= 4;
    for (int i = 0; i < 4 && numeric; ++i)
        numeric = parts[i].isNotEmpty() && parts[i].containsOnly ("-0123456789");
    if (numeric)
    {
        saved = juce::Point<int> (parts[0].getIntValue(), parts[1].getIntValue());
        const int w = parts[2].getIntValue(), h = parts[3].getIntValue();
        // The size has to be set before the position is worked out, because getBounds() goes into
        // WindowPlacement below.
        if (w > 0 && h > 0)
            setSize (w, h);
    }

    auto area = placementArea;
    if (area.getWidth() <= 0 || area.getHeight() <= 0)
    {
        area = {};
        if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
            area = display->userArea;
    }
    const auto at = WindowPlacement::position (saved, getBounds(), area);
    setTopLeftPosition (at);
    return saved.has_value() && getPosition() == *saved;
}

//==============================================================================
void ExportSoundPicker::resized()
{
    juce::DocumentWindow::resized();
}

// Later steps read what earlier ones set: introBottom places the columns, the bounds of tracksView
// give layoutTrackRows() its width, and the place of cancel limits facts.
void ExportSoundPicker::layout()
{
    const int w = content.getWidth(), h = content.getHeight();
    const int contentWidth = juce::jmax (0, w - 2 * margin);
    title.setBounds (margin, margin, contentWidth, 30);
    intro.setBounds (margin, margin + 30, contentWidth, 38);
    introBottom = intro.getBottom();

    columnsTop = juce::jmin (introBottom + 8, h - 62);
    const int columnsBottom = h - 62;
    auto [first, second] = columnWidths (w);
    first = juce::jlimit (0, contentWidth, first);
    second = juce::jlimit (0, contentWidth - first, second);
    const int third = contentWidth - first - second;
    const int xs[] = { margin, margin + first, margin + first + second };

    for (int i = 0; i < 3; ++i)
        steps[(size_t) i]->setBounds (xs[i] + 12, columnsTop + 8, 24, 24);
    if (list != nullptr)
        list->setBounds (xs[0], columnsTop, first, juce::jmax (0, columnsBottom - columnsTop));

    const int rowTop = columnsTop + headerHeight;
    const int rowHeight = juce::jmax (0, juce::jmin (30, columnsBottom - rowTop));
    search.setBounds (xs[1] + 12, rowTop, juce::jmax (8, second - 12) - 8, rowHeight);
    status.setBounds (xs[2] + 8, rowTop, juce::jmax (0, third - 16), rowHeight);
    const int viewTop = rowTop + rowHeight + 6;
    const int viewHeight = juce::jmax (0, columnsBottom - viewTop);
    projectsView.setBounds (xs[1], viewTop, second, viewHeight);
    tracksView.setBounds (xs[2], viewTop, third, viewHeight);
    tracksBottom = tracksView.getBottom();

    // Leaves room for the scroll bar whether or not it shows, so it never covers a row.
    const int projectsWidth = juce::jmax (1, second - projectsView.getScrollBarThickness());
    int y = 0;
    for (auto& row : projectRowList)
    {
        row->setBounds (0, y, projectsWidth, 48);
        y += 48;
    }
    projectsNote.setBounds (10, y + 6, projectsWidth - 20, projectsNote.getText().isEmpty() ? 0 : 64);
    projectsColumn.setSize (projectsWidth, projectsNote.getBottom());
    layoutTrackRows();

    const int lineTop = introBottom + 8;
    firstDivider.setBounds (margin + first - 3, lineTop, 6, juce::jmax (0, tracksBottom - lineTop));
    secondDivider.setBounds (margin + first + second - 3, lineTop, 6, juce::jmax (0, tracksBottom - lineTop));

    use.setBounds (w - margin - 112, h - 42, 112, 30);
    cancel.setBounds (use.getX() - 8 - 78, h - 42, 78, 30);
    // The facts end 16 before the cancel button. At w = 900 use starts at 770 and cancel at 684,
    // which leaves 684 - 16 - 18 = 650.
    facts = { margin, h - 42, juce::jmax (0, cancel.getX() - 16 - margin), 30 };
    refreshUse();
}

void ExportSoundPicker::layoutTrackRows()
{
    const int width = juce::jmax (1, tracksView.getWidth() - tracksView.getScrollBarThickness());
    int y = 0;
    for (auto& row : trackRowList)
    {
        const int height = row->heightFor (width);
        row->setBounds (0, y, width, height);
        y += height;
    }
    tracksNote.setBounds (10, y + 6, width - 20, tracksNote.getText().isEmpty() ? 0 : 48);
    tracksColumn.setSize (width, tracksNote.getBottom());
}

//==============================================================================
void ExportSoundPicker::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xff212429));
}

void ExportSoundPicker::paintBody (juce::Graphics& g)
{
    const int w = content.getWidth();
    g.fillAll (Palette::background);
    const auto [first, second] = columnWidths (w);
    const int lineTop = introBottom + 8;
    g.setColour (Palette::outline);
    for (const int x : { margin + first, margin + first + second })
        g.fillRect (x, lineTop, 1, juce::jmax (0, tracksBottom - lineTop));
    g.fillRect (margin, introBottom + 47, juce::jmax (0, w - 2 * margin), 1);

    g.setFont (TonvikLookAndFeel::font (14.0f, true));
    g.setColour (Palette::text);
    for (int i = 0; i < 3; ++i)
        g.drawText (columnTitle (i), titleBounds (i), juce::Justification::centredLeft, true);
    paintFooter (g);
}

// Gives each fact the width of its wider text, label or value, then takes any overflow from the
// widest first, stopping at narrowestFact. Widths 200, 100 and 80 with two gaps make 424: in a box
// of 300 the first drops to 76, and in one of 224 all three end at 60.
std::vector<int> ExportSoundPicker::factWidths() const
{
    std::vector<int> widths;
    int total = 0;
    for (const auto& fact : factList)
    {
        widths.push_back (juce::jmax (ceilWidth (TonvikLocalisation::upperCase (fact.label), 10.0f, false), ceilWidth (fact.value, 12.0f, true)));
        total += widths.back();
    }
    if (! widths.empty())
        total += factGap * ((int) widths.size() - 1);
    int overflow = total - facts.getWidth();
    while (overflow > 0 && ! widths.empty())
    {
        auto widest = widths.begin();
        for (auto it = widths.begin(); it != widths.end(); ++it)
            if (*it > *widest)
                widest = it;
        if (*widest <= narrowestFact)
            break;
        const int taken = juce::jmin (overflow, *widest - narrowestFact);
        *widest -= taken;
        overflow -= taken;
    }
    return widths;
}

void ExportSoundPicker::paintFooter (juce::Graphics& g)
{
    const int w = content.getWidth(), h = content.getHeight();
    g.setColour (Palette::outline);
    g.fillRect (0, h - footerHeight, w, 1);

    const auto widths = factWidths();
    int x = facts.getX();
    for (size_t i = 0; i < factList.size(); ++i)
    {
        const juce::Rectangle<int> column (x, facts.getY(), widths[i], facts.getHeight());
        g.setFont (TonvikLookAndFeel::font (10.0f, false));
        g.setColour (Palette::textFaint);
        g.drawText (TonvikLocalisation::upperCase (factList[i].label), column.withHeight (13), juce::Justification::centredLeft, true);
        g.setFont (TonvikLookAndFeel::font (12.0f, true));
        g.setColour (Palette::text);
        g.drawText (factList[i].value, column.withTrimmedTop (13), juce::Justification::centredLeft, true);
        x += widths[i] + factGap;
    }
}
