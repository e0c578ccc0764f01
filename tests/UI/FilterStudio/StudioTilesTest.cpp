/*
 * Checks the tile grid of the studio: its column layout, marking, menus, presses, playback motion,
 * lookup by id and painting. A grid subclass of fixed width records its callbacks, and tests press
 * at offsets inside a tile instead of at absolute points. Tiles are addressed in two ways that are
 * easy to mix up: layout and presses use the index, while reports, marks, selection and playback
 * use the id. With the numbered tiles used here, index i has id i + 1.
 */
#include "UI/Theme/Palette.h"
#include "UI/Pictures/ClipPreview.h"
#include "UI/FilterStudio/StudioTiles.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// Builds a tile whose kind follows from the sign of its id: negative ids are audio files, the
// others clips with notes. A heading starts a new section at this tile.
StudioTileView tile (long long id, const juce::String& heading = {})
{
    StudioTileView t;
    t.id = id;
    t.title = "Clip " + juce::String (id);
    t.projectText = "2 projects";
    t.lengthText = "1 bar";
    t.pitchText = "Low";
    t.countText = "3x";
    t.dateHeading = heading;
    t.isAudio = id < 0;
    t.picture.notes = { { 0.1, 0.2, 0.3, 0.2, 0.8f } };
    return t;
}

std::vector<StudioTileView> tilesOf (int count)
{
    std::vector<StudioTileView> tiles;
    for (int i = 1; i <= count; ++i)
        tiles.push_back (tile (i));
    return tiles;
}

/** A grid 700 px wide (three columns) that records what it reports. */
struct Grid : StudioTiles
{
    // The size is set before the tiles, and the callbacks last, so the log starts empty.
    explicit Grid (std::vector<StudioTileView> shown = tilesOf (10))
    {
        setSize (700, 1000);
        setTiles (std::move (shown));
        onSelect = [this] (long long id) { log.add ("select " + juce::String (id)); };
        onPlayAt = [this] (long long id, double position)
        {
            log.add ("playAt " + juce::String (id));
            lastPosition = position;
            // The motion is copied inside the callback because the order matters: a test can then
            // tell whether the grid had moved its motion before it reported the press.
            motionItemAtPlay = barMotion().item;
            motionStartAtPlay = barMotion().passStart;
        };
        onPlay = [this] (long long id) { log.add ("play " + juce::String (id)); };
        onDragOut = [this] (long long id, juce::Component&) { log.add ("drag " + juce::String (id)); };
        onSaveAs = [this] (std::vector<long long> ids) { saved = std::move (ids); };
    }

    // Presses and releases at one point, given relative to the top left corner of the tile, so
    // tests need not know where the tile lies.
    void press (int index, juce::Point<int> offset, juce::ModifierKeys mods = {})
    {
        const auto at = (tileBounds (index).getTopLeft() + offset).toFloat();
        mouseDown (mouseWith (*this, at, mods));
        mouseUp (mouseWith (*this, at, mods));
    }
    // The point (100, 100) lies in the tile's lower part, away from the picture, the play button
    // and the grip, so a plain press there selects.
    void pressBody (int index, juce::ModifierKeys mods = {}) { press (index, { 100, 100 }, mods); }

    // The marks come out in ascending order of id, whatever the order of the presses.
    std::vector<long long> marks() const { return { markedIds().begin(), markedIds().end() }; }

    juce::StringArray log;
    // The values of -1 lie outside the range of real positions, so a callback that never ran is
    // noticed.
    double lastPosition = -1.0;
    long long motionItemAtPlay = 0;
    double motionStartAtPlay = -1.0;
    std::vector<long long> saved;
};

// The rectangles of picture, play button and grip in the grid's coordinates, computed with the
// layout function and picture height of the tiles, so presses follow a change of the design.
ClipPreview::Layout partsOf (const StudioTiles& grid, int index)
{
    return ClipPreview::layout (grid.tileBounds (index), StudioTiles::pictureHeight);
}

// JUCE maps the command modifier to Ctrl on Windows and Linux and to Cmd on macOS.
const auto ctrl = juce::ModifierKeys::commandModifier;
const auto shift = juce::ModifierKeys::shiftModifier;
const auto right = juce::ModifierKeys::rightButtonModifier;
} // namespace

TEST (StudioTiles, CountsColumnsAndLaysOutSectionsUnderHeadings)
{
    const struct
    {
        // A tile needs at least 214 px, with 12 px margins and gaps. Two columns take 2 * 12 + 12
        // + 2 * 214 = 464 and three take 690, so one pixel less drops a column. Even a width of 0
        // gives one column.
        int width, columns;
    } widths[] = { { 0, 1 }, { 463, 1 }, { 464, 2 }, { 689, 2 }, { 690, 3 } };
    for (const auto& c : widths)
        EXPECT_EQ (StudioTiles::columnsFor (c.width), c.columns) << c.width;

    Grid grid;
    // At 700 px the margins and two gaps leave 652 px. Divided by three this is 217, rounded down,
    // so the columns start at 12, 241 and 470.
    EXPECT_EQ (grid.tileBounds (0), juce::Rectangle<int> (12, 12, 217, 128));
    EXPECT_EQ (grid.tileBounds (1).getX(), 241);
    EXPECT_EQ (grid.tileBounds (2).getX(), 470);
    EXPECT_EQ (grid.tileBounds (3), juce::Rectangle<int> (12, 152, 217, 128));
    // Ten tiles in three columns fill four rows, each 128 px plus a gap of 12. The height is
    // computed for the width passed in, not for the grid's own width.
    EXPECT_EQ (grid.heightFor (700), 12 + 4 * 140);
    EXPECT_EQ (grid.heightFor (400), 12 + 10 * 140) << "one column at 400 px";

    auto sectioned = tilesOf (10);
    sectioned[0].dateHeading = "March 2024";
    sectioned[4].dateHeading = "2023";
    grid.setTiles (sectioned);
    // The first section has four tiles and the second six, two rows each, and every heading adds
    // 36 px.
    EXPECT_EQ (grid.heightFor (700), 12 + 36 + 2 * 140 + 36 + 2 * 140);
    // ASSERT ends the test here if a heading is missing, so the access by index below stays in
    // range.
    ASSERT_EQ (grid.headingsForTest().size(), 2u);
    EXPECT_EQ (grid.headingsForTest()[1], std::make_pair (12 + 36 + 280, juce::String ("2023")));
    EXPECT_EQ (grid.tileBounds (4), juce::Rectangle<int> (12, 12 + 36 + 280 + 36, 217, 128))
        << "a heading on a tile in mid-row starts a new row";

    grid.setSize (20, 100);
    // 20 px less the two margins would be negative, and the width must stop at 0.
    EXPECT_EQ (grid.tileBounds (0).getWidth(), 0) << "too narrow for the margins";
    grid.setTiles ({});
    EXPECT_EQ (grid.heightFor (700), 12);
}

TEST (StudioTiles, FindsTilesAtPointsAndTheirVerticalNeighbours)
{
    Grid grid;
    const auto second = grid.tileBounds (1);
    EXPECT_EQ (grid.indexAt (second.getTopLeft()), 1);
    EXPECT_EQ (grid.indexAt (second.getBottomRight()), -1) << "right and bottom edges are outside";
    // The first tile ends at 229 and the second starts at 241; the next check falls between the
    // rows at 140 and 152.
    EXPECT_EQ (grid.indexAt ({ 235, 50 }), -1) << "the gap between tiles";
    EXPECT_EQ (grid.indexAt ({ 12, 150 }), -1);
    EXPECT_EQ (grid.indexAt ({ 600, 1000 }), -1);

    const struct
    {
        // The last row holds only tile 9, so 6 and 8 both lead down to it. Direction 0 and the
        // indices -1 and 10 have no neighbour.
        int index, direction, neighbour;
    } cases[] = { { 0, 1, 3 }, { 4, 1, 7 }, { 7, -1, 4 }, { 0, -1, -1 }, { 9, 1, -1 }, { 8, 1, 9 }, { 6, 1, 9 },
                  { 3, 0, -1 }, { -1, 1, -1 }, { 10, 1, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ (grid.verticalNeighborIndex (c.index, c.direction), c.neighbour) << c.index << " " << c.direction;

    // Down from a wide row into a shorter one picks the nearest centre, the leftmost on a tie.
    grid.setSize (464 + 226, 1000);
    // Five tiles leave two in the second row, with centres at 119 and 345. Tile 2 has its centre
    // at 571, so tile 4 is the nearer one.
    grid.setTiles (tilesOf (5));
    EXPECT_EQ (grid.verticalNeighborIndex (2, 1), 4);
    EXPECT_EQ (grid.verticalNeighborIndex (1, 1), 4);
    EXPECT_EQ (grid.verticalNeighborIndex (0, 1), 3);
}

TEST (StudioTiles, MarksWithCtrlAndShiftAndAPlainPressMarksOnlyItsTile)
{
    Grid grid;
    grid.pressBody (2);
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 3 }));
    EXPECT_EQ (grid.log, juce::StringArray ({ "select 3" }));

    grid.pressBody (5, ctrl);
    grid.pressBody (0, ctrl);
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 1, 3, 6 }));
    // The tile loses its mark but remains the anchor, which the next press relies on.
    grid.pressBody (0, ctrl);
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 3, 6 })) << "Ctrl on a marked tile unmarks it";
    // The range from index 0 to 3 is added to the marks, so id 6 outside it stays marked.
    grid.pressBody (3, shift);
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 1, 2, 3, 4, 6 })) << "the range starts at the unmarked anchor";
    EXPECT_EQ (grid.anchor(), 1);
    EXPECT_EQ (grid.log.size(), 1) << "marking reports nothing";

    grid.setTiles (tilesOf (4));
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 1, 2, 3, 4 })) << "marks of ids that are gone are dropped";
    auto others = tilesOf (4);
    // New ids for the same positions: every earlier mark and the anchor now point to nothing.
    for (auto& t : others)
        t.id += 100;
    grid.setTiles (others);
    grid.pressBody (2, shift);
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 103 })) << "an anchor that is gone marks only the pressed tile";

    EXPECT_TRUE (grid.keyPressed (juce::KeyPress ('a', ctrl, 'a')));
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 101, 102, 103, 104 }));
    // The same key without Ctrl, and the arrow key after it, are left for others to handle.
    EXPECT_FALSE (grid.keyPressed (juce::KeyPress ('a', {}, 'a')));
    EXPECT_FALSE (grid.keyPressed (juce::KeyPress (juce::KeyPress::downKey)));
}

TEST (StudioTiles, TheTileMenuSavesTheMarkedIdsAscending)
{
    // Mixed signs in no order, so that sorting by id can be told apart from the order of tiles and
    // of presses.
    std::vector<StudioTileView> shown { tile (5), tile (-2), tile (9), tile (-7) };
    Grid grid (shown);
    grid.pressBody (0);
    grid.pressBody (1, ctrl);
    grid.pressBody (3, ctrl);

    auto menu = grid.saveMenuFor (2);
    EXPECT_EQ (grid.marks(), (std::vector<long long> { 9 })) << "a menu on an unmarked tile marks only it";
    juce::PopupMenu::MenuItemIterator items (menu);
    ASSERT_TRUE (items.next());
    EXPECT_EQ (items.getItem().text, "Save as...");
    EXPECT_EQ (items.getItem().itemID, 1);
    EXPECT_FALSE (items.next());

    // The menu call has left id 9 marked, so these two presses bring the marks to three.
    grid.pressBody (1, ctrl);
    grid.pressBody (3, ctrl);
    // This tile is already marked, so the menu keeps all three marks and its text counts them.
    menu = grid.saveMenuFor (3);
    // A new iterator, since the first has already reached the end of its menu.
    juce::PopupMenu::MenuItemIterator three (menu);
    ASSERT_TRUE (three.next());
    EXPECT_EQ (three.getItem().text, "Save 3 files as...");
    // JUCE reports 0 when a menu is closed without a choice, so nothing may be saved.
    grid.saveMenuChosen (0);
    EXPECT_TRUE (grid.saved.empty());
    grid.saveMenuChosen (1);
    EXPECT_EQ (grid.saved, (std::vector<long long> { -7, -2, 9 }));

    // Index 4 is one past the last tile. The menu is empty and, as the next check shows, the marks
    // stay.
    EXPECT_EQ (grid.saveMenuFor (4).getNumItems(), 0) << "no menu outside the tiles";
    EXPECT_EQ (grid.marks().size(), 3u);
}

TEST (StudioTiles, PressesOnPictureButtonGripAndBody)
{
    Grid grid;
    const auto parts = partsOf (grid, 4);
    const auto origin = grid.tileBounds (4).getTopLeft();

    grid.press (4, parts.picture.getCentre() - origin);
    EXPECT_EQ (grid.log, juce::StringArray ({ "playAt 5" }));
    // The position is the share of the picture's width, so its centre gives one half; the
    // tolerance covers rounding to whole pixels.
    EXPECT_NEAR (grid.lastPosition, 0.5, 0.02);

    grid.log.clear();
    // The button lies on the picture. While it is not shown, a press there counts as a press on
    // the picture.
    grid.press (4, parts.playButton.getCentre() - origin);
    EXPECT_EQ (grid.log, juce::StringArray ({ "playAt 5" })) << "the play button counts only while hovered or playing";
    grid.setHover (4);
    grid.press (4, parts.playButton.getCentre() - origin);
    EXPECT_EQ (grid.log[1], "play 5");

    grid.log.clear();
    const auto grip = (parts.grip.getCentre()).toFloat();
    grid.mouseDown (mouseAt (grid, grip));
    grid.mouseDrag (mouseAt (grid, grip + juce::Point<float> (5.0f, 0.0f), grip, true));
    EXPECT_TRUE (grid.log.isEmpty()) << "under 6 px no drag";
    grid.mouseDrag (mouseAt (grid, grip + juce::Point<float> (6.0f, 0.0f), grip, true));
    // The drag goes on well past the limit, yet the start must not be reported a second time.
    grid.mouseDrag (mouseAt (grid, grip + juce::Point<float> (40.0f, 0.0f), grip, true));
    grid.mouseUp (mouseAt (grid, grip + juce::Point<float> (40.0f, 0.0f), grip, true));
    EXPECT_EQ (grid.log, juce::StringArray ({ "drag 5" })) << "once per press";

    grid.log.clear();
    // 40 px below the centre of a 128 px tile is y 104, in the body and away from the grip.
    const auto body = grid.tileBounds (4).getCentre().toFloat() + juce::Point<float> (0.0f, 40.0f);
    grid.mouseDown (mouseAt (grid, body));
    grid.mouseDrag (mouseAt (grid, body + juce::Point<float> (40.0f, 0.0f), body, true));
    EXPECT_EQ (grid.log, juce::StringArray ({ "select 5" })) << "a drag outside the grip does nothing";
    grid.mouseUp (mouseAt (grid, body));

    grid.log.clear();
    grid.pressBody (4, right);
    grid.mouseDown (mouseAt (grid, { 600.0f, 900.0f }));
    EXPECT_TRUE (grid.log.isEmpty()) << "menu presses and presses beside the tiles report nothing";
    // The right press can leave a menu open, which would otherwise last beyond this test.
    juce::PopupMenu::dismissAllActiveMenus();
}

TEST (StudioTiles, PlaybackMovesTheMotionAndItsSettingsResetIt)
{
    // A clip, an audio file and another clip, so the two motion settings can be checked apart.
    std::vector<StudioTileView> shown { tile (1), tile (-1), tile (2) };
    Grid grid (shown);
    grid.setPlayback (-1, 0.2, 4.0);
    EXPECT_EQ (grid.playingTile(), -1);
    EXPECT_EQ (grid.barMotion().item, -1);
    EXPECT_TRUE (grid.barMotion().running);

    // A press on the picture of the playing tile moves its motion before the report.
    const auto parts = partsOf (grid, 1);
    // A quarter of the way across the picture, turned into an offset from the tile because that is
    // what the press helper expects.
    grid.press (1, juce::Point<int> (parts.picture.getX() + parts.picture.getWidth() / 4, parts.picture.getCentreY())
                       - grid.tileBounds (1).getTopLeft());
    EXPECT_EQ (grid.motionItemAtPlay, -1);
    EXPECT_NEAR (grid.motionStartAtPlay, grid.lastPosition, 1e-9);

    // The first argument switches the motion of audio tiles, the second that of clips with notes.
    grid.setMotion (true, false);
    EXPECT_EQ (grid.barMotion().item, -1) << "note motion off leaves an audio tile's motion";
    grid.setMotion (false, false);
    EXPECT_EQ (grid.barMotion().item, 0) << "wave motion off resets it";
    EXPECT_FALSE (grid.motionOn (-1));
    EXPECT_FALSE (grid.motionOn (2));

    grid.setMotion (true, true);
    grid.setPlayback (2, 0.5, 2.0);
    grid.setPlayback (1, 0.1, 2.0);
    EXPECT_EQ (grid.barMotion().item, 1) << "another tile restarts the motion";
    // Id 0 stands for no tile, which is why no tile here uses it.
    grid.setPlayback (0, std::nullopt, std::nullopt);
    EXPECT_EQ (grid.playingTile(), 0);
    EXPECT_FALSE (grid.barMotion().running);
    EXPECT_FALSE (grid.barMotion().settled (BarMotion::now())) << "the stopped bars still fade";
}

TEST (StudioTiles, KeepsTheSelectionIdAndLooksUpRepeatedIdsAtTheLaterTile)
{
    Grid grid;
    grid.setSelected (4);
    EXPECT_EQ (grid.selectedIndex(), 3);
    // The selected id 4 is no longer among the tiles. It is kept rather than cleared, while the
    // index becomes -1.
    grid.setTiles (tilesOf (2));
    EXPECT_EQ (grid.selectedId(), 4) << "the id stays, nothing is shown selected";
    EXPECT_EQ (grid.selectedIndex(), -1);

    std::vector<StudioTileView> twice { tile (7), tile (8), tile (7) };
    twice[2].title = "later";
    grid.setTiles (twice);
    grid.setSelected (7);
    EXPECT_EQ (grid.selectedIndex(), 2);
    NotePictureView picture;
    // Only the last tile with id 7 receives the picture; the first one with the same id stays as
    // it was.
    grid.setPicture (7, picture, "no notes");
    EXPECT_EQ (grid.getTiles()[2].pictureNote, "no notes");
    EXPECT_EQ (grid.getTiles()[0].pictureNote, "");
    // An id without a tile is ignored and leaves no wave behind.
    grid.setWave (99, { WavePoint {} }, "x");
    EXPECT_FALSE (grid.hasWave (99));
    grid.setWave (8, { WavePoint {} }, "");
    EXPECT_TRUE (grid.hasWave (8));
}

TEST (StudioTiles, ReportsTheTilesInTheViewportsView)
{
    juce::Viewport viewport;
    viewport.setScrollBarsShown (true, false);
    Grid grid (tilesOf (30));
    // False leaves the grid in the hands of the test, because it lives on the stack and the
    // viewport must not delete it.
    viewport.setViewedComponent (&grid, false);
    viewport.setBounds (0, 0, 700, 300);
    grid.setSize (700, grid.heightFor (700));
    // Rows begin at 12, 152 and 292, so the third one shows only 8 px of the 300 px view and still
    // counts.
    EXPECT_EQ (grid.visibleIds(), (std::vector<long long> { 1, 2, 3, 4, 5, 6, 7, 8, 9 }));
    viewport.setViewPosition (0, 1000);
    // The view now covers 1000 to 1300. The row from 992 to 1120 is cut at the top, the row from
    // 1272 at the bottom, and both are reported.
    EXPECT_EQ (grid.visibleIds(), (std::vector<long long> { 22, 23, 24, 25, 26, 27, 28, 29, 30 }));

    Grid alone;
    // Without a viewport around it there is no view to measure against, so the grid reports no
    // tiles.
    EXPECT_TRUE (alone.visibleIds().empty());
}

TEST (StudioTiles, PaintsMarksPlayingTilesBadgesAndTheMovedCount)
{
    std::vector<StudioTileView> shown { tile (1), tile (2), tile (3), tile (4) };
    // The similarity text takes the place of the count on the tile, so this tile also gets a muted
    // hint to show the order of its last line.
    shown[1].similarText = "87%";
    shown[1].mutedHint = "muted";
    shown[2].similarText = "Source";
    shown[2].similarSource = true;
    shown[3].dateText = "2019";
    shown[3].dateByHand = true;
    shown[3].trackName = "Drums";
    Grid grid (shown);
    grid.pressBody (0);
    grid.setPlayback (2, 0.5, 1.0);

    juce::Image picture;
    const auto text = paintedText (grid, &picture);
    const auto first = grid.tileBounds (0), second = grid.tileBounds (1);
    const auto fourth = grid.tileBounds (3);
    // A sample near the right edge, 66 px down, to read the background of the tile instead of its
    // text or picture.
    EXPECT_TRUE (near (picture.getPixelAt (first.getRight() - 4, first.getY() + 66), Palette::accentTint)) << "marked";
    EXPECT_TRUE (near (picture.getPixelAt (second.getRight() - 4, second.getY() + 66), Palette::raised));
    // The bottom pixel row of a tile belongs to its outline.
    EXPECT_TRUE (near (picture.getPixelAt (second.getX() + 100, second.getBottom() - 1), Palette::accent)) << "outlined while playing";
    EXPECT_TRUE (near (picture.getPixelAt (fourth.getX() + 100, fourth.getBottom() - 1), Palette::outline));
    EXPECT_EQ (text.colourOf ("87%"), Palette::accentBright);
    EXPECT_TRUE (text.has (juce::String::fromUTF8 ("1 bar  ·  Low  ·  muted  ·  3x"))) << "the count moves into the last line";
    EXPECT_EQ (text.colourOf ("Source"), Palette::onAccent);
    EXPECT_EQ (text.colourOf ("2019"), Palette::accentBright) << "a year set by hand";
    EXPECT_TRUE (text.has (juce::String::fromUTF8 ("Drums  ·  2 projects")));
}
