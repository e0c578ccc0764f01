/*
 * Checks the export format table and the row of tiles that picks from it. Tile positions are
 * worked out from the width, clicks are sent to the mouse handler at those positions, and the
 * callback records what was picked.
 */
#include "UI/Export/ExportFormatTiles.h"

#include "../UiTestSupport.h"

#include <gtest/gtest.h>

using tonvik::test::mouseAt;

TEST (ExportFormatCatalog, OutOfRangeGivesSingleFiles)
{
    // 6 and -1 lie outside the table and get the entry of format 0 instead of reading past its
    // ends.
    for (int f : { 6, -1, 0 })
        EXPECT_STREQ (ExportFormatCatalog::get ((ExportFormat) f).name, "MIDI and audio") << f;
    int n = 0;
    const auto* rows = ExportFormatCatalog::all (n);
    ASSERT_EQ (n, 6);
    for (int f = 0; f < n; ++f)
        EXPECT_EQ ((int) rows[f].format, f);
    EXPECT_EQ (ExportFormatCatalog::get (ExportFormat::logicPro).runFormat, 3);
}

TEST (ExportFormatTiles, GeometryPickingAndBadges)
{
    ExportFormatTiles tiles;
    const int W = 952;
    tiles.setSize (W, 81);
    // (952 - 166) / 5 is 157 in whole pixels, so the tiles start every 159 pixels.
    const auto t = (W - 166) / 5;
    for (int f = 1; f <= 5; ++f)
        EXPECT_EQ (tiles.tileBounds ((ExportFormat) f), juce::Rectangle<int> ((t + 2) * (f - 1), 27, t, 54));
    EXPECT_EQ (tiles.tileBounds (ExportFormat::midiAndAudio), juce::Rectangle<int> (W - 150, 27, 150, 54));

    std::vector<ExportFormat> picked;
    tiles.onPick = [&] (ExportFormat f) { picked.push_back (f); };
    // x is 158, in the 2-pixel gap between the first two tiles, which belongs to neither.
    tiles.mouseUp (mouseAt (tiles, { (float) t + 1.0f, 50.0f }));
    EXPECT_TRUE (picked.empty());
    tiles.mouseUp (mouseAt (tiles, { (float) (t + 2) + 5.0f, 50.0f }));
    ASSERT_EQ (picked.size(), 1u);
    EXPECT_EQ (picked[0], ExportFormat::reaper);

    const auto image = tonvik::test::render (tiles);
    auto badgePixel = [&] (ExportFormat f) {
        const auto r = tiles.tileBounds (f);
        return image.getPixelAt (r.getX() + 14, r.getY() + 19);
    };
    EXPECT_EQ (badgePixel (ExportFormat::reaper), juce::Colour (0xff6cc234));
    EXPECT_EQ (badgePixel (ExportFormat::flStudio), juce::Colour (0xfff2b633));
}

TEST (ExportFormatTiles, DisabledTileExplainsItselfAndPicksNothing)
{
    ExportFormatTiles tiles;
    tiles.setSize (952, 81);
    int picks = 0;
    tiles.onPick = [&] (ExportFormat) { ++picks; };
    tiles.setEnabled (ExportFormat::logicPro, false, "Only one project at a time");
    EXPECT_EQ (tiles.tooltipAt (tiles.tileBounds (ExportFormat::logicPro).getCentre()), "Only one project at a time");
    EXPECT_EQ (tiles.tooltipAt (tiles.tileBounds (ExportFormat::reaper).getCentre()), "");
    // A disabled format is refused, so the selection stays as it was and nothing is reported.
    tiles.setFormat (ExportFormat::logicPro);
    EXPECT_EQ (tiles.selectedFormat(), ExportFormat::midiAndAudio);
    tiles.mouseUp (mouseAt (tiles, tiles.tileBounds (ExportFormat::logicPro).getCentre().toFloat()));
    EXPECT_EQ (picks, 0);
    tiles.setFormat (ExportFormat::midiAndAudio);
    tiles.setFormat (ExportFormat::midiAndAudio);
    // Setting a format reports a pick each time, even when it is already selected.
    EXPECT_EQ (picks, 2);
}
