/*
 * Draws the dialog's backdrop and card, then the content of the current state. paint() is the
 * entry: Choose takes its positions from its own layout, while Reading and Result share the card
 * and content box of frame() and add their details only once there are runs. Those two ask their
 * layout how many rows fit, then hand out height from the top down, never past the button row.
 * Nothing here changes the dialog; each paint works everything out again.
 */
#include "UI/Import/ImportDialog.h"

#include "Library/Places/UpperCase.h"
#include "UI/Import/ImportDawCatalog.h"
#include "UI/Import/ImportFolderRow.h"
#include "UI/Import/ImportGlyphs.h"
#include "UI/Import/ImportText.h"
#include "ViewModel/CountedText.h"
#include "ViewModel/PlaceholderText.h"
#include "UI/Theme/TextMeasure.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

#include <algorithm>
#include <numeric>

namespace
{
juce::Font fontOf (float height, bool bold = false)
{
    return TonvikLookAndFeel::font (height, bold);
}

// A minimum scale of 0 selects JUCE's default, so long text is squeezed a little before it is cut;
// drawText does not squeeze.
void drawFitted (juce::Graphics& g, const juce::String& text, juce::Rectangle<int> area, juce::Justification justification,
                 int lines = 1)
{
    g.drawFittedText (text, area, justification, lines, 0.0f);
}

// Colours the state word of the single-folder row in Result; waiting, stopped and unknown states
// all get the grey.
juce::Colour runStateColour (int state)
{
    switch (state)
    {
        case ImportRunState::reading: return juce::Colour (0xFFFFA12E);
        case ImportRunState::failed: return juce::Colour (0xFFE04040);
        case ImportRunState::done: return juce::Colour (0xFF4CAF50);
        default: return juce::Colour (0xFF8B9099);
    }
}
} // namespace

void ImportDialog::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colour (0xFF17191C).withAlpha (0.74f));

    // The card comes from this layout in Choose and from frame() otherwise. Outside Choose the
    // layout is empty and must not be read.
    const auto choose = state == State::Choose ? computeChooseLayout() : ChooseLayout();
    const auto f = frame();
    const auto card = state == State::Choose ? choose.card : f.card;
    g.setColour (juce::Colour (0xFF212429));
    g.fillRoundedRectangle (card.toFloat(), 8.0f);
    g.setColour (juce::Colour (0xFF333840));
    g.drawRoundedRectangle (card.toFloat().reduced (0.5f), 8.0f, 1.0f);

    const auto title = titleText();
    const auto titleFont = fontOf (12.0f, true);
    g.setColour (juce::Colour (0xFFE6E8EA));
    g.setFont (titleFont);
    if (state == State::Choose)
    {
        drawFitted (g, title, choose.title, juce::Justification::centredLeft);
        paintChoose (g, choose);
        return;
    }

    const juce::Rectangle<int> titleRow (card.getX() + 20, card.getY() + 20, f.contentWidth, juce::jmin (f.header, 28));
    g.drawText (title, titleRow, juce::Justification::centredLeft, true);

    g.setColour (juce::Colour (0xFF8B9099));
    if (state == State::Reading)
    {
        // The status shares the title's row and starts 16 px after it, so the title has to be
        // measured in the font that drew it: a 90 px title leaves the message contentWidth - 106.
        drawFitted (g, message(), titleRow.withTrimmedLeft (TextMeasure::width (title, titleFont) + 16),
                    juce::Justification::centredRight);
        if (! runs.empty())
            paintReading (g);
        return;
    }

    // The box fits between title and count tiles: 36 px from 60 end at 96, and paintResult()
    // starts its tiles at 102. A card of 80 px or less leaves it no height.
    drawFitted (g, message(),
                { card.getX() + 20, card.getY() + 60, f.contentWidth, juce::jmin (juce::jmax (card.getHeight() - 80, 0), 36) },
                juce::Justification::centredLeft, 2);
    if (! runs.empty())
        paintResult (g);
}

void ImportDialog::paintChoose (juce::Graphics& g, const ChooseLayout& L) const
{
    g.setColour (juce::Colour (0xFF8B9099));
    // The bullets are placed from the top of each rectangle, so they stay beside the first line
    // when the text wraps.
    for (const auto& line : { L.line1, L.line2 })
        g.fillRect (line.getX() - 12, line.getY() + 7, 4, 4);

    L.line1Layout.draw (g, L.line1.toFloat());
    // The one-line form is drawn as plain text and needs its colour and font set here; a
    // TextLayout brings its own.
    if (L.line2AsTooltip)
    {
        g.setColour (juce::Colour (0xFFB4B9C0));
        g.setFont (fontOf (12.0f));
        g.drawText (TRANS ("Projects already in the library are only read again if the file has changed."), L.line2,
                    juce::Justification::centredLeft, true);
    }
    else
    {
        L.line2Layout.draw (g, L.line2.toFloat());
    }

    g.setColour (juce::Colour (0xFF8B9099));
    g.setFont (fontOf (10.0f, true));
    g.drawText (TonvikLocalisation::upperCase (listHeading()), L.heading, juce::Justification::centredLeft, true);
    if (! L.note.isEmpty())
        L.noteLayout.draw (g, L.note.toFloat());
}

void ImportDialog::paintStrip (juce::Graphics& g) const
{
    std::array<int, ImportDawCatalog::size> order {};
    std::iota (order.begin(), order.end(), 0);
    // Sorts catalogue indices by falling project count, keeping catalogue order among equals:
    // counts 0, 3, 0, 5 give 3, 1, 0, 2.
    std::stable_sort (order.begin(), order.end(), [this] (int a, int b) { return dawTiles.countOf (a) > dawTiles.countOf (b); });

    const auto strip = stripBounds;
    const int badgeHeight = juce::jmax (0, strip.getHeight() - 8);
    int x = strip.getX();
    // Badges are narrowed to the room left: a strip 100 px wide gives widths 24, 24, 24, 10 and 0.
    // The catalogue must hold at least five entries, or order would be read past its end.
    for (int k = 0; k < 5; ++k)
    {
        const int width = juce::jmin (24, juce::jmax (0, strip.getRight() - x));
        TonvikLookAndFeel::drawDawBadge (g, juce::Rectangle<int> (x, strip.getY() + 4, width, badgeHeight).toFloat(),
                                         ImportDawCatalog::entries()[(size_t) order[(size_t) k]].key, 9.0f);
        x += width + 6;
    }

    // The total covers every DAW in the catalogue, those with badges included, while "more DAWs"
    // counts only the rest.
    int projects = 0;
    for (int i = 0; i < ImportDawCatalog::size; ++i)
        projects += dawTiles.countOf (i);
    const auto text = withPlaceholders (TRANS ("+ COUNT more DAWs"), { { "COUNT", juce::String (ImportDawCatalog::size - 5) } })
                    + ImportText::separator() + countedText (projects, "COUNT project", "COUNT projects");
    g.setColour (juce::Colour (0xFFB4B9C0));
    g.setFont (fontOf (11.0f));
    drawFitted (g, text, { x, strip.getY(), juce::jmax (0, strip.getRight() - 8 - x), strip.getHeight() },
                juce::Justification::centredLeft);
}

void ImportDialog::paintReading (juce::Graphics& g) const
{
    const auto f = frame();
    const auto L = computeReadingLayout();
    int y = f.contentTop;
    const int bottom = f.buttonRow.getY();
    // Hands out the next slice of height and moves y below it. Slices are cut at the button row:
    // with 30 px left, two rows of 22 get 22 and 8, and later ones 0.
    const auto take = [&y, bottom] (int wanted)
    {
        const int height = juce::jlimit (0, juce::jmax (0, bottom - y), wanted);
        const int top = y;
        y += height;
        return std::pair<int, int> (top, height);
    };

    if (L.strip)
    {
        // This only moves y on; paintStrip() draws at stripBounds, so the two have to agree.
        take (30);
        paintStrip (g);
    }
    if (L.tilesShown)
    {
        take (154);
        take (6);
    }

    const int active = activeRunIndex();
    // The compact line replaces all folder rows; without an active run the area stays blank.
    if (L.compact)
    {
        if (active >= 0)
        {
            const auto [top, height] = take (22);
            g.setColour (juce::Colour (0xFF8B9099));
            g.setFont (fontOf (11.0f));
            drawFitted (g, compactReadingLine(), { f.contentLeft, top, f.contentWidth, height }, juce::Justification::centredLeft);
        }
        return;
    }

    if (active >= 0)
    {
        const auto [top, height] = take (40);
        const auto& run = runs[(size_t) active];
        ImportFolderRow::paint (g, { f.contentLeft, top, f.contentWidth, height }, run.title, run.read,
                                TRANS ("Reading..."), juce::Colour (0xFFFFA12E));
    }

    int shown = 0;
    // The active run has its own row above and is skipped here. shown counts painted rows, not
    // indices, so the skip costs no place: with five runs, run 1 active and rowsShown 2, runs 0
    // and 2 are painted.
    for (size_t i = 0; i < runs.size() && shown < L.rowsShown; ++i)
    {
        if ((int) i == active)
            continue;
        const auto [top, height] = take (22);
        paintRunRow (g, runs[i], { f.contentLeft, top, f.contentWidth, height });
        ++shown;
    }

    if (L.more)
    {
        // The active run is not among the others: in the same example 5 - 1 - 2 gives "and 2
        // more".
        const int others = (int) runs.size() - (active >= 0 ? 1 : 0);
        const auto [top, height] = take (22);
        g.setColour (juce::Colour (0xFF6A7078));
        g.setFont (fontOf (11.0f));
        g.drawText (TRANS ("and COUNT more").replace ("COUNT", ShownNumber::count (others - L.rowsShown)),
                    f.contentLeft + 8, top, juce::jmax (0, f.contentWidth - 8), height, juce::Justification::centredLeft, true);
    }
}

void ImportDialog::paintRunRow (juce::Graphics& g, const ImportRunView& run, juce::Rectangle<int> row) const
{
    // take() may have cut the row short while the glyph keeps its 9 px, so the clip stops it from
    // spilling out. The caller also gets its font and colour back.
    juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (row);
    auto rest = row;
    rest.removeFromLeft (8);
    const auto glyphBox = rest.removeFromLeft (14);
    const juce::Rectangle<float> glyph ((float) glyphBox.getX() + 2.5f, (float) glyphBox.getCentreY() - 4.5f, 9.0f, 9.0f);
    switch (run.state)
    {
        case ImportRunState::waiting:
        case ImportRunState::stopped:
            g.setColour (juce::Colour (0xFF6A7078));
            ImportGlyphs::drawDash (g, glyph);
            break;
        case ImportRunState::done:
            g.setColour (juce::Colour (0xFF4CAF50));
            ImportGlyphs::drawTick (g, glyph);
            break;
        case ImportRunState::failed:
            g.setColour (juce::Colour (0xFFE04040));
            ImportGlyphs::drawCross (g, glyph);
            break;
        // A state without a glyph still keeps the column, so the titles line up.
        default:
            break;
    }
    rest.removeFromLeft (8);
    ImportFolderRow::paintSmallIcon (g, rest.removeFromLeft (14), juce::Colour (0xFF8B9099));
    rest.removeFromLeft (6);

    const auto titleColour = run.state == ImportRunState::waiting ? 0xFF6A7078u
                           : run.state == ImportRunState::failed ? 0xFFE04040u
                                                                 : 0xFF8B9099u;
    g.setFont (fontOf (11.0f));
    g.setColour (juce::Colour (titleColour));
    // Glyph, icon and gaps use 50 px, so a 350 px row leaves 200 px for the title and 100 px for
    // the word. The title must be cut off first, as rest then holds the word's part.
    g.drawText (run.title, rest.removeFromLeft (2 * rest.getWidth() / 3), juce::Justification::centredLeft, true);
    g.setColour (juce::Colour (0xFF6A7078));
    g.drawText (stateWord (run.state), rest, juce::Justification::centredRight, true);
}

void ImportDialog::paintHelp (juce::Graphics& g, const ResultLayout& L) const
{
    if (L.helpMode != 1 && L.helpMode != 2)
        return;
    const auto box = helpBounds();
    g.setColour (juce::Colour (0xFF1A1D21));
    g.fillRoundedRectangle (box.toFloat(), 6.0f);
    g.setColour (juce::Colour (0xFF333840));
    g.drawRoundedRectangle (box.toFloat().reduced (0.5f), 6.0f, 1.0f);

    // The text ends 12 px before the mail button, and that width decides where the full help
    // wraps.
    const auto mail = helpMailBounds (box);
    const int left = box.getX() + 12;
    const juce::Rectangle<int> text (left, box.getY(), juce::jmax (0, mail.getX() - 12 - left), box.getHeight());
    if (L.helpMode == 1)
    {
        const auto layout = helpLayout (text.getWidth());
        const auto inner = text.reduced (0, 10);
        // Limiting the height keeps long text from starting above the box: 50 px of text in 80 px
        // starts 15 px down, 100 px of text starts at the top.
        const float height = juce::jmin ((float) inner.getHeight(), layout.getHeight());
        layout.draw (g, inner.toFloat().withSizeKeepingCentre ((float) inner.getWidth(), height));
        return;
    }
    g.setColour (juce::Colour (0xFFE6E8EA));
    g.setFont (fontOf (11.0f, true));
    drawFitted (g, helpHeadline(), text, juce::Justification::centredLeft);
}

void ImportDialog::paintResult (juce::Graphics& g) const
{
    const auto L = computeResultLayout();
    paintHelp (g, L);

    const auto f = frame();
    // The tiles start 102 px down the card and leave 20 px at its foot, hence 122: a 150 px card
    // gives 28 px tiles, and from 170 px on they have the full 48.
    const int tileHeight = juce::jmin (juce::jmax (f.card.getHeight() - 122, 0), 48);
    const int tileTop = f.card.getY() + 102;
    int news = 0, changed = 0, unchanged = 0, failed = 0, missing = 0;
    for (const auto& run : runs)
    {
        news += run.newProjects;
        changed += run.changed;
        unchanged += run.unchanged;
        failed += run.failed;
        missing += run.missing;
    }
    // The order matters, because the loop below picks the red number by index 3. Missing files
    // have no tile and get a line of their own.
    const struct
    {
        juce::String label;
        int value;
    } tiles[] = { { TRANS ("new in the library"), news },
                  { TRANS ("changed, read again"), changed },
                  { TRANS ("unchanged, skipped"), unchanged },
                  { TRANS ("could not be read"), failed } };

    auto row = juce::Rectangle<int> (f.contentLeft, tileTop, f.contentWidth, tileHeight);
    for (size_t i = 0; i < 4; ++i)
    {
        const auto tile = row.removeFromLeft (juce::jmin (row.getWidth(), f.contentWidth / 4));
        const auto face = tile.reduced (3);
        g.setColour (juce::Colour (0xFF121417));
        g.fillRoundedRectangle (face.toFloat(), 4.0f);
        auto inside = tile;
        const auto number = inside.removeFromTop (juce::jmin (tile.getHeight(), 27));
        g.setColour (juce::Colour (i == 3 ? 0xFFE04040 : 0xFFE6E8EA));
        g.setFont (fontOf (17.0f, true));
        g.drawText (ShownNumber::count (tiles[i].value), number, juce::Justification::centred, true);
        g.setColour (juce::Colour (0xFF6A7078));
        g.setFont (fontOf (9.0f));
        drawFitted (g, tiles[i].label, inside, juce::Justification::centred);
    }

    int y = tileTop + tileHeight;
    const int bottom = f.buttonRow.getY();
    // Works like the one in paintReading() but returns a rectangle with only a top and a height.
    // It has to go through across(), since its own width is 0.
    const auto take = [&y, bottom] (int wanted)
    {
        const int height = juce::jlimit (0, juce::jmax (0, bottom - y), wanted);
        const int top = y;
        y += height;
        return juce::Rectangle<int> (0, top, 0, height);
    };
    const auto across = [&f] (juce::Rectangle<int> r) { return r.withX (f.contentLeft).withWidth (f.contentWidth); };

    take (8);
    g.setFont (fontOf (11.0f));
    if (missing > 0)
    {
        g.setColour (juce::Colour (0xFF6A7078));
        g.drawText (TRANS ("No longer in the folder") + ImportText::separator() + ShownNumber::count (missing), across (take (20)),
                    juce::Justification::centredLeft, true);
    }

    // A single folder gets the detailed row instead of the list. When that row has no height, the
    // list's own limits decide what is shown.
    if (runs.size() == 1 && L.singleRowHeight > 0)
    {
        take (6);
        const auto& run = runs.front();
        ImportFolderRow::paint (g, across (take (L.singleRowHeight)), run.title, run.read, stateWord (run.state),
                                runStateColour (run.state));
        return;
    }

    // The heading needs something below it, but the "more" line alone is enough.
    if (L.rowsShown <= 0 && ! L.more)
        return;
    take (6);
    g.setColour (juce::Colour (0xFF6A7078));
    g.drawText (TRANS ("Per folder"), across (take (20)), juce::Justification::centredLeft, true);
    for (int i = 0; i < L.rowsShown && i < (int) runs.size(); ++i)
    {
        const auto& run = runs[(size_t) i];
        auto rest = across (take (20));
        ImportFolderRow::paintSmallIcon (g, rest.removeFromLeft (14), juce::Colour (0xFF8B9099));
        rest.removeFromLeft (6);
        g.setColour (juce::Colour (0xFF8B9099));
        // After 20 px for icon and gap the title gets a third and the summary the rest: 620 px
        // give 200 and 400.
        drawFitted (g, run.title, rest.removeFromLeft (rest.getWidth() / 3), juce::Justification::centredLeft);
        g.setColour (juce::Colour (run.state == ImportRunState::failed ? 0xFFE04040 : 0xFF6A7078));
        drawFitted (g, folderSummary (run), rest, juce::Justification::centredLeft);
    }
    if (L.more)
    {
        g.setColour (juce::Colour (0xFF6A7078));
        // The cast keeps the subtraction signed. Seven runs with four rows shown give "and 3 more
        // folders".
        g.drawText (countedText ((std::int64_t) runs.size() - L.rowsShown, "and 1 more folder", "and COUNT more folders"),
                    across (take (20)), juce::Justification::centredLeft, true);
    }
}
