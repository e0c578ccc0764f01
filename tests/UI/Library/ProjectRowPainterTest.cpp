/*
 * Paints single cells of the project list into small images and judges them by pixel colours and
 * positions, with some direct checks of texts and rectangles. A test takes a filled row from
 * named(), sets the flags it is about and has name(), cellOf() or a local paint helper draw it,
 * with no table around it. Palette colours are mostly matched with a tolerance, since the edges of
 * text blend with what lies behind them. Where the glyphs themselves matter, two whole images are
 * compared instead.
 */
#include "UI/Library/ProjectRowPainter.h"
#include "UI/Theme/InterfaceFont.h"
#include "UI/Theme/Palette.h"
#include "ViewModel/ProjectListModel.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;
using Column = ProjectListModel::Column;

namespace
{
// Fills texts for several states at once, such as "Removed" and the missing suffix, but leaves
// their flags alone. A test can then show that the flag, not a filled text, makes a part appear.
ProjectRowView named (const juce::String& name)
{
    ProjectRowView row;
    row.uid = "u";
    row.nameText = name;
    row.dateText = "07.03.2024 18:05";
    row.dateTooltip = "Removed";
    row.contentText = "3 tracks, 2 samples";
    row.contentDetail = "2 of 11 samples missing";
    row.pluginsText = "12";
    row.pluginsMissingText = " · 2 missing";
    return row;
}

// 32 px is the row height the project table uses, so positions found here hold in the list too.
juce::Image name (const ProjectRowView& row, int width = 240)
{
    return renderWith (width, 32, [&] (juce::Graphics& g) { ProjectRowPainter::paintName (g, { 0, 0, width, 32 }, row); });
}

juce::Image cellOf (int column, const ProjectRowView& row, int width = 160)
{
    return renderWith (width, 32, [&] (juce::Graphics& g) { ProjectRowPainter::paintCell (g, column, { 0, 0, width, 32 }, row); });
}

/** Leftmost column holding a pixel near the colour, or -1. */
int firstColumnWith (const juce::Image& image, juce::Colour colour, int tolerance = 30)
{
    // Columns on the outside, so the first hit is the leftmost one at whatever height it lies.
    for (int x = 0; x < image.getWidth(); ++x)
        for (int y = 0; y < image.getHeight(); ++y)
            if (near (image.getPixelAt (x, y), colour, tolerance))
                return x;
    return -1;
}
} // namespace

TEST (ProjectRowPainter, NameColoursIndentsAndVersionPills)
{
    auto missing = named ("(no longer there) Song");
    missing.available = false;
    auto removed = named ("Song");
    removed.removed = true;
    auto older = named ("Song");
    older.isOlderVersion = true;
    // left is where the name should begin: 26 behind the arrow slot, 6 without that slot's 20 px,
    // and 42 for an older version, 16 further in.
    const struct { const char* what; ProjectRowView row; juce::Colour colour; int left; } cases[] = {
        { "plain", named ("Song"), Palette::text, 26 },
        { "missing", missing, Palette::danger, 26 },
        { "removed: no arrow slot", removed, Palette::textMuted, 6 },
        { "older version: indented", older, Palette::textSecondary, 42 },
    };
    for (const auto& c : cases)
    {
        const auto image = name (c.row);
        EXPECT_TRUE (contains (image, c.colour, 10)) << c.what;
        const int first = firstColumnWith (image, c.colour, 60);
        // Glyphs can have blank space at their side, so the first pixel may lie up to 3 px after
        // the expected edge: 26 to 29 for a plain name.
        EXPECT_GE (first, c.left) << c.what;
        EXPECT_LE (first, c.left + 3) << c.what;
    }

    EXPECT_EQ (ProjectRowPainter::versionsBadgeText (1), "+ 1 version");
    EXPECT_EQ (ProjectRowPainter::versionsBadgeText (3), "+ 3 versions");
    auto lead = named ("Song");
    lead.olderVersionCount = 3;
    const auto pill = name (lead);
    EXPECT_TRUE (contains (pill, Palette::textFaint, 10)) << "the pill's outline";
    EXPECT_TRUE (contains (pill, Palette::textSecondary, 30)) << "its text";

    // In a narrow cell the name gives way first and the pill moves left, staying inside.
    auto longName = named ("A rather long project name that cannot fit");
    longName.olderVersionCount = 3;
    const auto narrow = name (longName, 150);
    // Stays -1 if no outline is drawn, which fails the first check below. Together the checks put
    // the pill's right edge between 101 and 144 in a cell 150 px wide.
    int rightmostOutline = -1;
    for (int x = 0; x < 150; ++x)
        for (int y = 0; y < 32; ++y)
            if (near (narrow.getPixelAt (x, y), Palette::textFaint, 10))
                rightmostOutline = x;
    EXPECT_GT (rightmostOutline, 100);
    EXPECT_LT (rightmostOutline, 145);
}

// Walks over the size of a alone, so the answer holds only for images of equal size. The callers
// render both with the same helper and width.
bool samePixels (const juce::Image& a, const juce::Image& b)
{
    for (int y = 0; y < a.getHeight(); ++y)
        for (int x = 0; x < a.getWidth(); ++x)
            if (a.getPixelAt (x, y) != b.getPixelAt (x, y))
                return false;
    return true;
}

// Drawn in the interface family alone, both names would be the same missing-glyph boxes.
TEST (ProjectRowPainter, ANameInAScriptTheInterfaceFamilyLacksTakesItsGlyphsFromAFallback)
{
    const auto chinese = juce::String::fromUTF8 ("\xe5\xa4\xa7\xe5\x90\xb9");
    // Two cases leave nothing to test: the interface family draws the characters itself, or the
    // search for another family comes back with the interface family.
    if (InterfaceFont::familyCovers (InterfaceFont::family(), chinese) || InterfaceFont::familyFor (chinese) == InterfaceFont::family())
        GTEST_SKIP() << "no fallback family of this machine draws the test's characters";
    const auto nowhere = juce::String::fromUTF8 ("\xee\x80\x80\xee\x80\x81");
    EXPECT_FALSE (samePixels (name (named (chinese)), name (named (nowhere))));
    // The Key column goes through paintCell, so plain cells are covered as well as the name.
    EXPECT_FALSE (samePixels (cellOf (Column::Key, [&] { auto row = named ("x"); row.keyText = chinese; return row; }()),
                              cellOf (Column::Key, [&] { auto row = named ("x"); row.keyText = nowhere; return row; }())));
}

TEST (ProjectRowPainter, PlainCellsShowTheirStates)
{
    auto row = named ("Song");
    row.pluginCountKnown = true;
    const auto plugins = cellOf (Column::Plugins, row);
    EXPECT_TRUE (contains (plugins, Palette::textMuted, 30));
    // The count stands first in the muted colour. Warning pixels that begin right of x 12 show the
    // suffix comes after it and not in its place.
    EXPECT_GT (firstColumnWith (plugins, Palette::warning), 12) << "the missing suffix follows the count";
    row.pluginCountKnown = false;
    EXPECT_FALSE (contains (cellOf (Column::Plugins, row), Palette::warning, 30)) << "no suffix without a known count";

    // contentDetail is filled from the start, yet without the flag no warning colour appears. With
    // it the detail replaces contentText.
    EXPECT_FALSE (contains (cellOf (Column::Content, row), Palette::warning, 30));
    row.hasMissingSamples = true;
    EXPECT_TRUE (contains (cellOf (Column::Content, row), Palette::warning, 30));
    EXPECT_EQ (ProjectRowPainter::cellText (Column::Content, row), "2 of 11 samples missing");

    auto removed = named ("Song");
    removed.removed = true;
    // At the default 160 px the pill fits in the cell; at 110 px it is left out.
    const auto edited = cellOf (Column::Edited, removed);
    EXPECT_TRUE (contains (edited, Palette::raised, 2)) << "the Removed pill";
    EXPECT_FALSE (contains (edited, Palette::textMuted, 4)) << "removed rows are drawn faint";
    EXPECT_FALSE (contains (cellOf (Column::Edited, removed, 110), Palette::raised, 2)) << "no room for the pill";

    // paintCell leaves these ids blank. 2 is the name column, which paintName draws, and 0 and 13
    // lie outside the table's ids 1 to 12.
    for (const int column : { 0, 1, 2, 13 })
        EXPECT_TRUE (isBlank (cellOf (column, row))) << column;
}

TEST (ProjectRowPainter, MasterCellShowsMasterPreviewOrNothing)
{
    const juce::Rectangle<int> bounds (0, 0, 150, 32);
    // A button of 30 px, a gap of 6, then the wave up to 6 px before the right edge: 150 - 36 - 6
    // = 108. A cell of 42 px leaves 42 - 36 - 6 = 0.
    EXPECT_EQ (ProjectRowPainter::masterButton (bounds), juce::Rectangle<int> (0, 0, 30, 32));
    EXPECT_EQ (ProjectRowPainter::masterWaveArea (bounds), juce::Rectangle<int> (36, 8, 108, 16));
    EXPECT_EQ (ProjectRowPainter::masterWaveArea ({ 0, 0, 42, 32 }).getWidth(), 0) << "too narrow for a wave";

    // The fraction is empty unless given, so a cell at rest is painted without a play position.
    const auto paint = [&] (const ProjectRowView& row, bool playing, std::optional<double> fraction = {})
    {
        return renderWith (150, 32, [&] (juce::Graphics& g) { ProjectRowPainter::paintMaster (g, bounds, row, playing, fraction); });
    };

    auto none = named ("Song");
    none.masterMissing = true;
    const auto noMaster = paint (none, false);
    EXPECT_TRUE (contains (noMaster, Palette::textFaint, 40)) << "(no master)";
    EXPECT_FALSE (contains (noMaster.getClippedImage ({ 0, 0, 30, 32 }), Palette::accent, 40)) << "no button";

    auto found = named ("Song");
    found.masterFound = true;
    found.masterWave.assign (40, WavePoint { -0.8f, 0.8f, 0.3f, 0.4f, 0.3f });
    const auto resting = paint (found, false);
    const auto playing = paint (found, true, 0.5);
    // (9, 16) lies inside the button's shape: a fill colours it, an outline leaves it transparent.
    EXPECT_TRUE (playing.getPixelAt (9, 16) == Palette::accent) << "a filled button while playing";
    EXPECT_TRUE (resting.getPixelAt (9, 16).isTransparent()) << "an outlined one at rest";
    EXPECT_TRUE (contains (resting.getClippedImage ({ 36, 8, 108, 16 }), juce::Colour (0xFF78440E), 60)) << "the waveform";
    // 0.5 * 108 = 54 px into the wave area, which starts at x 36.
    EXPECT_EQ (playing.getPixelAt (36 + 54, 12), Palette::accent) << "the playhead at the middle";

    auto preview = named ("Song");
    preview.masterMissing = true;
    preview.previewShown = true;
    auto picture = std::make_shared<MiniArrangementView>();
    picture->laneCount = 1;
    picture->lengthTicks = 960;
    // One bar over all 960 ticks of the only lane, so the picture has something to draw.
    picture->bars = { { 0, 0, 960, false } };
    preview.previewPicture = picture;
    EXPECT_TRUE (contains (paint (preview, false), juce::Colour (0xFF7A8494), 4)) << "the mini arrangement";
    // The other flags stay set, so the missing picture alone makes the cell turn to its detail
    // text.
    preview.previewPicture = nullptr;
    preview.previewDetail = "Preparing";
    EXPECT_TRUE (contains (paint (preview, false), Palette::textSecondary, 40)) << "its text without a picture";
}
