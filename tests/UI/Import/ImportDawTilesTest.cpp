/*
 * Checks how the tile grid orders, sizes, dims, labels and highlights the DAWs of
 * ImportDawCatalog, by looking at bounds, painted text and single pixels. A test builds a Tiles of
 * known size, feeds it counts or a form, then compares its places and texts with what paintedText
 * recorded. Counts sort the choose form, open the separator and dim the tiles without projects,
 * while the reading form keeps catalogue order. indexOf turns a key into a catalogue index, which
 * stays the same wherever the tile is placed. Only the repaint check in the last test needs a
 * display.
 */
#include "UI/Import/ImportDawTiles.h"

#include "UI/PaintedText.h"
#include "Support/MessagePump.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using tonvik::test::paintedText;

namespace
{
// Returns the position in the catalogue, which is also the index the tile methods take. An unknown
// key gives -1, so a key used in a test must exist in the catalogue.
int indexOf (const char* key)
{
    const auto& entries = ImportDawCatalog::entries();
    for (size_t i = 0; i < entries.size(); ++i)
        if (juce::String (entries[i].key) == key)
            return (int) i;
    return -1;
}

// At 600 px the five columns are 115 px wide, and 300 px is high enough for 26 px rows even with
// the separator. The pixel values in the tests rest on this size.
struct Tiles : ImportDawTiles
{
    Tiles (int width = 600, int height = 300)
    {
        arrange();
        setSize (width, height);
    }
};

// A tile's name colour is that of its painted name; a badge's opacity shows in its fill.
juce::Colour badgePixel (const juce::Image& image, const ImportDawTiles& tiles, int index)
{
    // Samples 3 px inside the left edge of a 20 px badge, at half its height. In a 115 x 26 tile
    // that is x + 1 + 3 and y + 3 + 10, so the point follows the badge when the row height
    // changes.
    const auto tile = tiles.tileBounds (index);
    const int side = juce::jmin (tile.getWidth(), 22);
    return image.getPixelAt (tile.getX() + (side - 20) / 2 + 3, tile.getY() + (tile.getHeight() - 20) / 2 + 10);
}

// Sets a translation for the length of a scope. The mappings are global to the process and JUCE
// takes ownership of the object, so the destructor clears them for later tests; it does not bring
// back mappings that were set before.
struct Locale
{
    explicit Locale (const char* mappings) { juce::LocalisedStrings::setCurrentMappings (new juce::LocalisedStrings (mappings, false)); }
    ~Locale() { juce::LocalisedStrings::setCurrentMappings (nullptr); }
};
} // namespace

TEST (ImportDawTiles, WithoutCountsTheChooseFormIsOneUndimmedGrid)
{
    Tiles tiles;
    EXPECT_FALSE (tiles.sortedByLibrary());
    EXPECT_EQ (tiles.separatorHeight (26), 0);
    EXPECT_EQ (tiles.tightRowHeight(), 24);
    // 26 tiles in five columns fill six rows of 26 px with 2 px between them: 6 * 28 - 2 = 166.
    EXPECT_EQ (tiles.chooseHeight (26), 6 * 28 - 2);
    for (int i = 0; i < ImportDawCatalog::size; ++i)
    {
        EXPECT_EQ (tiles.placeOf (i), i);
        EXPECT_EQ (tiles.countText (i), "");
    }

    juce::Image image;
    const auto text = paintedText (tiles, &image);
    EXPECT_FALSE (text.has ("Also supported"));
    EXPECT_EQ (text.colourOf ("Ableton Live"), juce::Colour (0xFFB4B9C0));
    EXPECT_EQ (text.colourOf ("Commodore 64"), juce::Colour (0xFFB4B9C0));
    EXPECT_EQ (badgePixel (image, tiles, indexOf ("reaper")).getAlpha(), 255) << "no badge is dimmed";
}

TEST (ImportDawTiles, LibraryCountsComeFirstAboveTheSeparator)
{
    Tiles tiles;
    // cubase is listed with 0 and must be treated as a DAW without projects, so the split is 2 and
    // not 3.
    tiles.setCounts (ImportDawTiles::Counts { { "reaper", 3 }, { "ableton", 12 }, { "cubase", 0 } });
    ASSERT_TRUE (tiles.sortedByLibrary());
    EXPECT_EQ (tiles.splitCount(), 2);
    EXPECT_EQ (tiles.placeOf (indexOf ("ableton")), 0);
    EXPECT_EQ (tiles.placeOf (indexOf ("reaper")), 1);
    // The rest keep catalogue order.
    EXPECT_EQ (tiles.placeOf (indexOf ("acid")), 2);
    EXPECT_EQ (tiles.placeOf (indexOf ("audition")), 3);
    EXPECT_EQ (tiles.placeOf (indexOf ("c64")), 25);
    EXPECT_EQ (tiles.countText (indexOf ("ableton")), "12");
    EXPECT_EQ (tiles.countText (indexOf ("cubase")), "") << "a 0 shows nothing in the choose form";

    // Two rows' worth: one row above, the separator, then five rows.
    EXPECT_EQ (tiles.separatorHeight (26), 20);
    EXPECT_EQ (tiles.separatorHeight (24), 14);
    EXPECT_EQ (tiles.tightRowHeight(), 20);
    EXPECT_EQ (tiles.chooseHeight (26), 20 + 6 * 28 - 2);
    EXPECT_EQ (tiles.rowHeight(), 26);
    // The tiles without projects start a new row under the separator: 26 + 2 px for the first row,
    // then 20 px.
    EXPECT_EQ (tiles.tileBounds (indexOf ("acid")).getY(), 28 + 20);
    // The 26 px rows need 20 + 166 = 186 px, so at 100 px the rows drop to 20 px and the separator
    // to 14 px.
    tiles.setSize (600, 100);
    EXPECT_EQ (tiles.rowHeight(), 20) << "too low for 26 px rows";
    EXPECT_EQ (tiles.tileBounds (indexOf ("acid")).getY(), 22 + 14);
    tiles.setSize (600, 300);

    juce::Image image;
    const auto text = paintedText (tiles, &image);
    const auto* ableton = text.find ("Ableton Live");
    const auto* reaper = text.find ("REAPER");
    ASSERT_NE (ableton, nullptr);
    ASSERT_NE (reaper, nullptr);
    EXPECT_LT (ableton->bounds.getX(), reaper->bounds.getX()) << "Ableton Live before REAPER";
    EXPECT_EQ (text.colourOf ("Also supported"), juce::Colour (0xFF6A7078));
    EXPECT_EQ (text.colourOf ("Ableton Live"), juce::Colour (0xFFB4B9C0));
    EXPECT_EQ (text.colourOf ("Bitwig Studio"), juce::Colour (0xFF6A7078)) << "tiles without projects are dimmed";
    EXPECT_EQ (badgePixel (image, tiles, indexOf ("ableton")).getAlpha(), 255);
    EXPECT_NEAR (badgePixel (image, tiles, indexOf ("bitwig")).getAlpha(), 128, 2) << "badge at half opacity";
}

TEST (ImportDawTiles, EveryDawWithProjectsNeedsNoSeparator)
{
    ImportDawTiles::Counts counts;
    for (const auto& entry : ImportDawCatalog::entries())
        counts[entry.key] = 5;
    // Overwrites the 5 from the loop, so tracker alone has a higher count and must come first
    // while all others tie.
    counts["tracker"] = 9;
    Tiles tiles;
    tiles.setCounts (counts);
    EXPECT_EQ (tiles.splitCount(), 26);
    EXPECT_EQ (tiles.separatorHeight (26), 0);
    EXPECT_EQ (tiles.tightRowHeight(), 24);
    EXPECT_EQ (tiles.placeOf (indexOf ("tracker")), 0);
    EXPECT_EQ (tiles.placeOf (indexOf ("acid")), 1) << "equal counts keep catalogue order";
    juce::Image image;
    const auto text = paintedText (tiles, &image);
    EXPECT_FALSE (text.has ("Also supported"));
    EXPECT_EQ (badgePixel (image, tiles, indexOf ("bitwig")).getAlpha(), 255);
}

TEST (ImportDawTiles, ReadingFormKeepsCatalogueOrderAndCountsEveryTile)
{
    Tiles tiles;
    // cubase has a 0 and acid has no entry at all. The reading form shows 0 for both, where the
    // choose form leaves the 0 of cubase blank.
    tiles.setCounts (ImportDawTiles::Counts { { "reaper", 3 }, { "cubase", 0 } });
    tiles.setForm (ImportDawTiles::Form::Reading);
    EXPECT_FALSE (tiles.sortedByLibrary());
    EXPECT_EQ (tiles.placeOf (indexOf ("reaper")), indexOf ("reaper"));
    // Six rows of 24 px with 2 px between them: 6 * 26 - 2 = 154.
    EXPECT_EQ (tiles.tileBounds (indexOf ("c64")).getBottom(), 154);
    EXPECT_EQ (tiles.countText (indexOf ("cubase")), "0");
    EXPECT_EQ (tiles.countText (indexOf ("acid")), "0");
    EXPECT_EQ (tiles.countText (indexOf ("reaper")), "3");

    const auto text = paintedText (tiles);
    const auto* reaperCount = text.find ("3");
    ASSERT_NE (reaperCount, nullptr);
    EXPECT_EQ (reaperCount->colour, juce::Colour (0xFF8B9099));
    EXPECT_EQ (text.colourOf ("0"), juce::Colour (0xFF6A7078));
    EXPECT_EQ (text.colourOf ("Cubase"), juce::Colour (0xFF8B9099));
    EXPECT_NEAR (text.find ("Cubase")->height, 9.0f, 0.01f);

    // Columns are (W - 24) / 5 wide and 6 px apart.
    EXPECT_EQ (tiles.tileBounds (1), juce::Rectangle<int> (121, 0, 115, 24));
    // Tile 1 covers x 121 to 235 and y 0 to 23, so this is its last pixel on both axes.
    EXPECT_EQ (tiles.tileAt ({ 121 + 114, 23 }), 1);
    EXPECT_EQ (tiles.tileAt ({ 118, 5 }), -1) << "the gap between columns";
}

TEST (ImportDawTiles, TooltipsListExtensionsVersionsAndLimits)
{
    Tiles tiles;
    const auto centre = [&tiles] (const char* key) { return tiles.tileBounds (indexOf (key)).getCentre(); };
    // The order is fixed: name with extensions, versions read, partly read, not tested, then
    // limits. A line with nothing to say is left out, as the FL Studio text shows.
    EXPECT_EQ (tiles.tooltipAt (centre ("ableton")),
               "Ableton Live (.als)\n"
               "Read: Live 8 to 12\n"
               "Partly: Live 7 (binary format): colours and sample volume are missing\n"
               "Partly: Live 5 and Live 6 beta (Mac): colours and sample volume are missing\n"
               "Not tested: Live 6 release version, Live 4 and older\n"
               "Take and freeze clips are not read.");
    EXPECT_EQ (tiles.tooltipAt (centre ("flstudio")),
               "FL Studio (.flp)\n"
               "Read: FL Studio 4 to 21, 2025 and 26.1\n"
               "Partly: FruityLoops 1.4 to 3: patterns and samples, no playlist\n"
               "Not tested: FL Studio 2024 and 26.0")
        << "no limits line";
    EXPECT_EQ (tiles.tooltipAt ({ 118, 5 }), "");

    {
        // Reason has a translation here that must not be used, because it is a product name, while
        // Tracker is translated. The block ends the locale before the checks that follow.
        const Locale german ("\"Reason\" = \"Grund\"\n\"Read\" = \"Gelesen\"\n\"Tracker\" = \"Sequenzer\"\n");
        EXPECT_TRUE (tiles.tooltipAt (centre ("reason")).startsWith ("Reason (.reason .reasonfree)\nGelesen: "))
            << "the product's name is never translated";
        EXPECT_TRUE (tiles.tooltipAt (centre ("tracker")).startsWith ("Sequenzer ("));
        EXPECT_TRUE (paintedText (tiles).has ("Reason"));
    }

    tiles.setVersionTooltips (false);
    EXPECT_EQ (tiles.tooltipAt (centre ("ableton")), "");
    tiles.mouseMove (tonvik::test::mouseAt (tiles, centre ("ableton").toFloat()));
    EXPECT_EQ (tiles.hoveredTile(), -1) << "no hover highlight with tooltips off";
}

TEST (ImportDawTiles, HoverHighlightsAndTheSameCountsChangeNothing)
{
    // The override counts each paint of the component, whoever asked for it, so the test must tell
    // repaints caused by setCounts from those of the window system.
    struct Counting : Tiles
    {
        void paint (juce::Graphics& g) override
        {
            ++paints;
            Tiles::paint (g);
        }
        int paints = 0;
    } tiles;
    const ImportDawTiles::Counts counts { { "ableton", 12 }, { "reaper", 3 } };
    tiles.setCounts (counts);

    const auto bitwig = tiles.tileBounds (indexOf ("bitwig")).getCentre().toFloat();
    tiles.mouseMove (tonvik::test::mouseAt (tiles, bitwig));
    ASSERT_EQ (tiles.hoveredTile(), indexOf ("bitwig"));
    juce::Image image;
    const auto text = paintedText (tiles, &image);
    EXPECT_EQ (text.colourOf ("Bitwig Studio"), juce::Colour (0xFFE6E8EA));
    EXPECT_EQ (badgePixel (image, tiles, indexOf ("bitwig")).getAlpha(), 255) << "the hovered tile is not dimmed";

    tiles.setCounts (counts);
    EXPECT_EQ (tiles.hoveredTile(), indexOf ("bitwig")) << "the same counts keep the hover";
    tiles.setCounts (ImportDawTiles::Counts { { "ableton", 13 } });
    EXPECT_EQ (tiles.hoveredTile(), -1);
    // Clears the counts so that setting them again after the skip is a real change. The second
    // call covers no counts following no counts.
    tiles.setCounts (std::nullopt);
    tiles.setCounts (std::nullopt);

    if (! tonvik::test::hasDisplay())
        GTEST_SKIP() << "counting repaints needs a display (run under Xvfb)";
    tiles.setCounts (counts);
    tiles.addToDesktop (0);
    tiles.setVisible (true);
    tonvik::test::pumpMessagesUntil ([&] { return tiles.paints > 0; }, 2000);
    // A loaded X server can send late exposes at any moment, so one quiet window proves nothing
    // either way: a repaint the same counts caused shows in every one of three tries.
    int paintsAfterSameCounts = 0;
    for (int attempt = 0; attempt < 3; ++attempt)
    {
        // Waits for two windows of 100 ms in a row without a paint; a paint sets the run back to
        // 0. The limit of 30 tries keeps a restless display from holding the test for ever.
        for (int quiet = 0, tries = 0; quiet < 2 && tries < 30; ++tries)
        {
            const auto before = tiles.paints;
            tonvik::test::pumpMessagesFor (100);
            quiet = tiles.paints == before ? quiet + 1 : 0;
        }
        tiles.paints = 0;
        tiles.setCounts (counts);
        tonvik::test::pumpMessagesFor (150);
        paintsAfterSameCounts = tiles.paints;
        if (paintsAfterSameCounts == 0)
            break;
    }
    EXPECT_EQ (paintsAfterSameCounts, 0) << "the same counts again cause no repaint";
    // A real change must reach the counter, which shows that the 0 above does not come from a
    // window that never paints.
    tiles.setCounts (ImportDawTiles::Counts { { "ableton", 13 } });
    EXPECT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return tiles.paints > 0; }, 2000));
    tiles.removeFromDesktop();
}
