/*
 * Divides the view into its parts and paints those that are not components of their own. resized()
 * puts the note on top, the sheet with its resizer on the right, and the bar, table and status
 * line on the left. It stores the areas that paint() and statusTextBounds() read later, so it has
 * to run after anything that changes a size. The setters for the sheet width and the library
 * update do that themselves.
 */
#include "UI/Plugins/PluginOverviewView.h"

#include "UI/Theme/Palette.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/CountedText.h"

#include <cmath>

namespace
{
constexpr int noteHeight = 36, statusHeight = 44, barBase = 44, cardsGap = 10, edge = 12, resizerWidth = 6;
constexpr int topRowHeight = 40, searchWidthAtMost = 320, autoSheetAtMost = 470, leftPartAtLeast = 426;
// A view 1000 wide gives a sheet of 420; from about 1120 on autoSheetAtMost holds it at 470.
constexpr double autoSheetShare = 0.42;

/** The component keeps its size and is centred on the right-most part of the area that fits it. */
void placeAtRightEnd (juce::Component& component, juce::Rectangle<int> area, int w, int h)
{
    // With a width of 100 in an area of 60 the slot is 60 wide, and the component stands out by 20
    // on either side.
    const int slot = juce::jmin (area.getWidth(), w);
    const int slotX = area.getRight() - slot;
    component.setBounds (slotX + (slot - w) / 2, area.getY() + (area.getHeight() - h) / 2, w, h);
}

juce::Font statusFont()
{
    return TonvikLookAndFeel::font (11.0f, false);
}
} // namespace

// The layout comes first, as it gives the note its height; the repaint then covers the painted
// areas, which are not components.
void PluginOverviewView::setLibraryUpdateRunning (bool running)
{
    libraryUpdateRunning = running;
    detailsButton.setVisible (running);
    resized();
    repaint();
}

// 0 stands for the automatic width. Values from 1 up to the least width are raised to the least
// width.
void PluginOverviewView::setSheetWidth (int width)
{
    sheetWidth = width < 1 ? 0 : juce::jmax (width, leastSheetWidth);
    resized();
}

void PluginOverviewView::dragSheetEdge (int distance)
{
    // Dragging to the right narrows the sheet; below 1 px it goes back to the automatic width.
    setSheetWidth (sheet.getWidth() - distance);
}

// The width is that of the left part. Chips 30 high and cards 26 high give 30 + 26 + 10 + 44 =
// 110; without cards the gap goes too, leaving 74.
int PluginOverviewView::barHeightForWidth (int width) const
{
    const int c = chips.heightForWidth (width - 2 * edge);
    const int a = activeFilters.heightForWidth (width - 2 * edge);
    return a > 0 ? c + a + cardsGap + barBase : c + barBase;
}

void PluginOverviewView::resized()
{
    const auto bounds = getLocalBounds();
    const int x = bounds.getX(), y = bounds.getY(), W = bounds.getWidth(), H = bounds.getHeight();

    const int n = libraryUpdateRunning ? juce::jmin (noteHeight, H) : 0;
    noteArea = { x, y, W, n };
    if (libraryUpdateRunning)
        placeAtRightEnd (detailsButton, noteArea.reduced (edge, 0), detailsButton.preferredWidth(), TonvikButton::height (true));

    int s = sheetWidth <= 0 ? juce::jlimit (leastSheetWidth, autoSheetAtMost, (int) std::lround (autoSheetShare * W)) : sheetWidth;
    // The order decides who gives way: the left part is granted its 426 first, then the sheet's
    // least width overrides that, and the view's width limits both. At 800 wide a sheet of 500 is
    // cut to 374, or to the least width if that is more.
    s = juce::jmin (juce::jmax (juce::jmin (s, W - leftPartAtLeast), leastSheetWidth), W);
    sheet.setBounds (x + W - s, y + n, s, H - n);
    const int r = juce::jmin (resizerWidth, W - s);
    sheetResizer.setBounds (x + W - s - r, y + n, r, H - n);
    const int L = W - s - r;

    // Depends on the left width, because the height of chips and cards does. The bar takes its
    // height first, then the status line, and the table gets what is left, so no height falls
    // below 0.
    const int b = juce::jmin (barHeightForWidth (L), H - n);
    barArea = { x, y + n, L, b };
    const int t = juce::jmin (statusHeight, H - n - b);
    const int tableHeight = H - n - b - t;
    table.setBounds (x, y + n + b, L, tableHeight);
    statusArea = { x, y + n + b + tableHeight, L, t };

    const int bx = barArea.getX() + edge, by = barArea.getY() + 2, inner = juce::jmax (0, L - 2 * edge);
    // The 4 px are the difference between barBase and topRowHeight, so at full height the room is
    // exactly the top row, chips, gap and cards. In a low view each takes what the ones before it
    // have left.
    int room = juce::jmax (0, b - 4);
    topRowArea = { bx, by, inner, juce::jmin (topRowHeight, room) };
    room -= topRowArea.getHeight();
    chipsArea = { bx, topRowArea.getBottom(), inner, juce::jmin (chips.heightForWidth (inner), room) };
    room -= chipsArea.getHeight();
    if (const int cards = activeFilters.heightForWidth (inner); cards > 0)
    {
        const int gap = juce::jmin (cardsGap, room);
        room -= gap;
        activeFilters.setBounds (bx, chipsArea.getBottom() + gap, inner, juce::jmin (room, cards));
    }
    else
    {
        activeFilters.setBounds (bx, chipsArea.getBottom(), inner, 0);
    }

    const int rowWidth = topRowArea.getWidth(), rowHeight = topRowArea.getHeight();
    const int typeWidth = typeButton.preferredWidth(), exportWidth = exportButton.preferredWidth();
    // The 20 are two gaps of 10. A row of 700 with buttons of 120 and 100 would leave 460, so the
    // field gets its limit of 320.
    const int searchWidth = juce::jmin (searchWidthAtMost, juce::jmax (0, rowWidth - typeWidth - exportWidth - 20));
    const int fieldHeight = TonvikTextField::height(), buttonHeight = TonvikButton::height (false);
    searchField.setBounds (bx, by + (rowHeight - fieldHeight) / 2, searchWidth, fieldHeight);
    int rest = rowWidth - searchWidth;
    const int gap = juce::jmin (10, rest);
    rest -= gap;
    const int shownTypeWidth = juce::jmin (typeWidth, rest);
    typeButton.setBounds (bx + searchWidth + gap, by + (rowHeight - buttonHeight) / 2, shownTypeWidth, buttonHeight);
    rest -= shownTypeWidth;

    const int rescanWidth = rescanButton.preferredWidth();
    // If the export button and its gap no longer fit in the top row, the button moves to the
    // status line, to the left of the rescan button.
    if (rest >= exportWidth + 10)
        exportButton.setBounds (bx + rowWidth - exportWidth, by + (rowHeight - buttonHeight) / 2, exportWidth, buttonHeight);
    else
        placeAtRightEnd (exportButton,
                         { statusArea.getX() + edge, statusArea.getY(), juce::jmax (0, statusArea.getWidth() - 2 * edge - rescanWidth - 10), t },
                         exportWidth, buttonHeight);

    chips.setBounds (chipsArea);
    placeAtRightEnd (rescanButton, statusArea.reduced (edge, 0), rescanWidth, buttonHeight);
}

// The text ends 10 px before the rescan button, or before the export button when resized() has put
// that in the status line. Without room the width is 0, not negative.
juce::Rectangle<int> PluginOverviewView::statusTextBounds() const
{
    const int x0 = statusArea.getX() + edge;
    int right = x0 + juce::jmax (0, juce::jmax (0, statusArea.getWidth() - 2 * edge) - rescanButton.preferredWidth() - 10);
    if (exportButton.isVisible() && exportButton.getBounds().intersects (statusArea))
        right = exportButton.getX() - 10;
    if (right < x0)
        return { right, statusArea.getY(), 0, statusArea.getHeight() };
    return { x0, statusArea.getY(), right - x0, statusArea.getHeight() };
}

// Empty while the counting runs, so paint() shows no number that may still change.
juce::String PluginOverviewView::missingText() const
{
    if (state.counting || missingCount() <= 0)
        return {};
    return countedText (missingCount(), "1 missing", "COUNT missing");
}

void PluginOverviewView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::background);

    if (noteArea.getWidth() > 0 && noteArea.getHeight() > 0)
    {
        g.setColour (Palette::inset);
        g.fillRect (noteArea);
        const auto heading = TRANS ("Library update running.");
        const auto bold = TonvikLookAndFeel::font (11.0f, true);
        const int headingWidth = TextMeasure::width (heading, bold);
        g.setFont (bold);
        g.setColour (Palette::accentBright);
        g.drawText (heading, noteArea.getX() + edge, noteArea.getY(), headingWidth + edge, noteArea.getHeight(),
                    juce::Justification::centredLeft, true);
        g.setFont (statusFont());
        g.setColour (Palette::textSecondary);
        // Leaves out the heading and the details button, which resized() places at the right end
        // of the same strip.
        const int textWidth = juce::jmax (0, juce::jmax (0, noteArea.getWidth() - 2 * edge) - (headingWidth + edge)
                                                 - detailsButton.preferredWidth() - 10);
        g.drawFittedText (TRANS ("The plugin list loads slower and may change until it is done."), noteArea.getX() + headingWidth + 2 * edge,
                          noteArea.getY(), textWidth, noteArea.getHeight(), juce::Justification::centredLeft, 1);
    }

    g.setColour (Palette::surface);
    g.fillRect (barArea);
    g.fillRect (statusArea);
    g.setColour (Palette::outline);
    g.fillRect (barArea.getX(), barArea.getBottom() - 1, barArea.getWidth(), 1);
    g.fillRect (statusArea.getX(), statusArea.getY(), statusArea.getWidth(), 1);

    auto area = statusTextBounds();
    g.setFont (statusFont());
    g.setColour (Palette::textSecondary);
    const auto text = statusText();
    // The status text takes no more than its own width, so that the missing count can follow right
    // behind it in what remains of the area.
    const int drawn = juce::jmin (area.getWidth(), TextMeasure::width (text, statusFont()) + 2);
    g.drawText (text, area.removeFromLeft (drawn), juce::Justification::centredLeft, false);
    if (const auto missing = missingText(); missing.isNotEmpty())
    {
        area.removeFromLeft (juce::jmin (10, area.getWidth()));
        g.setColour (Palette::danger);
        g.drawText (missing, area, juce::Justification::centredLeft, true);
    }
}
