/*
 * Drives a SessionView without a window: builds small grids of tracks, scenes and clips, sends
 * mouse events straight to its handlers, and checks geometry, selection, scrolling, playback state
 * and painted pixels. Most tests start from grid() or manyTracks(), wrap the data in a Logged
 * view, and read back either its log or the view's own accessors. Logged turns callbacks and
 * selection changes into strings, and take() empties them, so one check does not see entries from
 * an earlier one. Hovering matters to the order of calls, since the play corner and the drag grip
 * respond only on a hovered cell.
 */
#include "Support/MessagePump.h"
#include "UI/Theme/Palette.h"
#include "UI/Project/SessionView.h"
#include "UI/PaintedText.h"
#include "UI/UiTestSupport.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// A sampleId of 0 marks a MIDI cell, and any other value an audio cell. The clip id goes into both
// the text and the tooltip, so a check can tell which cell a hint came from.
SessionCellView cell (int track, int scene, std::int64_t clipId, std::int64_t sampleId = 0)
{
    SessionCellView c;
    c.trackIndex = track;
    c.sceneIndex = scene;
    c.clipId = clipId;
    c.sampleId = sampleId;
    c.clip.text = "Clip " + juce::String (clipId);
    c.colour = juce::Colour (0xFF3A7BD5);
    c.canPlay = true;
    c.playTooltip = "Play clip " + juce::String (clipId);
    c.canDrag = true;
    c.dragTooltip = "Drag MIDI clip";
    c.notes.notes = { { 0.1, 0.2, 0.3, 0.2, 0.8f } };
    return c;
}

/** 3 tracks, 4 scenes of which the last 2 are empty; scene 1 cannot play. */
SessionData grid()
{
    SessionData d;
    d.sceneNames = { "Intro", "Verse", "Scene 3", "Scene 4" };
    d.sceneIds = { 11, 12, 13, 14 };
    d.sceneCanPlay = { true, false, false, false };
    for (const char* name : { "Drums", "Bass", "Keys" })
        d.tracks.push_back ({ name, juce::Colour (0xFF44AA66), 0, {} });
    // Tests address these by index: 0 to 2 are scene 0 on tracks 0 to 2, and 3 is scene 1 on track
    // 0. Cells 1 and 2 share sample 7 on purpose, so tests can tell the clip that was clicked from
    // the sample that sounds.
    d.cells = { cell (0, 0, 101), cell (1, 0, 102, 7), cell (2, 0, 103, 7), cell (0, 1, 104) };
    d.cells[3].canPlay = false;
    d.cells[3].canDrag = false;
    d.trailingEmptyScenes = 2;
    return d;
}

/** A view with every callback written into one log, and what each press did to the
    selection: "select" with the clip, or "clear". */
struct Logged : SessionView
{
    explicit Logged (const SessionData& d = grid(), int w = 800, int h = 400)
    {
        // A test that assigns its own onPlayCell loses the "play" entries. press() then sees an
        // unchanged log and writes "select" or "clear" even for a press that played.
        onPlayCell = [this] (std::int64_t clip, std::int64_t sample) { log.add ("play " + juce::String (clip) + "/" + juce::String (sample)); };
        onScenePlay = [this] (int scene) { log.add ("scene " + juce::String (scene)); };
        onDragCell = [this] (std::int64_t clip, std::int64_t sample) { log.add ("drag " + juce::String (clip) + "/" + juce::String (sample)); };
        setSize (w, h);
        setData (d);
    }

    // The handlers are called directly, so a hover lasts until a test moves the mouse elsewhere;
    // press() does not hover first.
    void hover (juce::Point<int> p) { mouseMove (mouseAt (*this, p.toFloat())); }
    void press (juce::Point<int> p)
    {
        const int before = log.size();
        mouseDown (mouseAt (*this, p.toFloat(), p.toFloat()));
        // A press that played a cell or a scene left the selection alone.
        if (log.size() == before)
            log.add (selectedClip() != 0 ? "select " + juce::String (selectedClip()) : juce::String ("clear"));
    }
    // Passes the point reached and the point pressed, so dx is the total distance from the press
    // and not a step since the last drag. Calls with 6 and then 30 describe one growing drag.
    void dragBy (juce::Point<int> from, float dx) { mouseDrag (mouseAt (*this, from.toFloat() + juce::Point<float> (dx, 0.0f), from.toFloat(), true)); }
    // The pointer sits at (300, 100), inside the grid of the 800 by 400 default size. A delta of 1
    // is one notch, and negative values scroll right or down.
    void wheel (float dx, float dy) { mouseWheelMove (mouseAt (*this, { 300.0f, 100.0f }), { dx, dy, false, false, false }); }

    juce::StringArray take()
    {
        auto taken = log;
        log.clear();
        return taken;
    }

    juce::StringArray log;
};

/** A point inside cell `index`'s clip box, from its top-left corner. */
juce::Point<int> inBox (const SessionView& view, size_t index, int dx, int dy)
{
    // Uses the box and not the cell, so offsets start 2 px inside the cell's edges. The result
    // follows the current scroll position, so take it again after scrolling.
    return view.clipBoxBounds (index).getPosition() + juce::Point<int> (dx, dy);
}

// Fills every slot with a playable MIDI clip. Ids run track by track from 1, because 0 stands for
// no clip: with 30 scenes, track 2, scene 3 gets 1 + 2 * 30 + 3 = 64, and its index in cells is
// one less, 63.
SessionData manyTracks (int tracks, int scenes)
{
    SessionData d;
    for (int s = 0; s < scenes; ++s)
    {
        d.sceneNames.push_back ("S" + juce::String (s));
        d.sceneCanPlay.push_back (true);
    }
    for (int t = 0; t < tracks; ++t)
    {
        d.tracks.push_back ({ "T" + juce::String (t), juce::Colour (0xFF44AA66), 0, {} });
        for (int s = 0; s < scenes; ++s)
            d.cells.push_back (cell (t, s, 1 + t * scenes + s));
    }
    return d;
}
} // namespace

TEST (SessionView, GeometryOfTheGrid)
{
    Logged view;
    // At 800 by 400 the scene column takes 100 px, the header 24 and each scroll bar 10, which
    // leaves 800 - 100 - 10 = 690 by 400 - 24 - 10 = 366 for the grid.
    EXPECT_EQ (view.headerBounds(), juce::Rectangle<int> (100, 0, 690, 24));
    EXPECT_EQ (view.sceneBounds(), juce::Rectangle<int> (0, 24, 100, 366));
    EXPECT_EQ (view.gridBounds(), juce::Rectangle<int> (100, 24, 690, 366));
    EXPECT_EQ (view.verticalBarForTest().getBounds(), juce::Rectangle<int> (790, 24, 10, 366));
    EXPECT_EQ (view.horizontalBarForTest().getBounds(), juce::Rectangle<int> (100, 390, 690, 10));
    EXPECT_EQ (view.getTitle(), "Sessions");

    EXPECT_EQ (view.visibleSceneCount(), 2);
    EXPECT_EQ (view.contentWidth(), 360);
    // Two rows of 58 px plus the 26 px row that stands in for the folded scenes, 142 in all.
    EXPECT_EQ (view.contentHeight(), 2 * 58 + 26);
    EXPECT_EQ (view.cellBounds (1), juce::Rectangle<int> (220, 24, 120, 58));
    // Cell 3 lies in scene 1, so its row starts at 24 + 58 = 82. The box is inset by 2 px on each
    // side, giving 116 by 54 at (102, 84).
    EXPECT_EQ (view.clipBoxBounds (3), juce::Rectangle<int> (102, 84, 116, 54));

    // A view narrower than the scene column keeps no grid.
    Logged narrow (grid(), 60, 30);
    // The bottom bar's 10 px leave 20 of the 30, and the header, cut from 24 to 20, uses them up.
    // The column keeps the full width of 60 but has no height, and no size goes negative.
    EXPECT_EQ (narrow.sceneBounds(), juce::Rectangle<int> (0, 20, 60, 0));
    EXPECT_EQ (narrow.gridBounds().getWidth(), 0);
    EXPECT_EQ (narrow.headerBounds().getWidth(), 0);
}

TEST (SessionView, FoldedScenesShareOneRow)
{
    const struct { int scenes, folded; const char* text; int rowTop; } cases[] = {
        { 4, 2, "2 more scenes are empty", 24 + 2 * 58 },
        { 3, 1, "1 more scene is empty", 24 + 2 * 58 },
        { 4, 4, "4 more scenes are empty", 24 }, // all folded: the row tops the grid
    };
    for (const auto& c : cases)
    {
        auto d = grid();
        // Only the names are resized, and their count sets the number of scenes here: 3 names with
        // 1 folded still show 2 rows.
        d.sceneNames.resize ((size_t) c.scenes, "Later");
        d.trailingEmptyScenes = c.folded;
        if (c.folded == c.scenes)
            d.cells.clear();
        Logged view (d);
        EXPECT_EQ (view.visibleSceneCount(), c.scenes - c.folded) << c.text;

        juce::Image picture;
        const auto painted = paintedText (view, &picture);
        const auto* run = painted.find (c.text);
        // Must be an ASSERT, since the next lines dereference run.
        ASSERT_NE (run, nullptr) << c.text;
        EXPECT_EQ (run->colour, Palette::textMuted);
        // 13 is half the rest row's 26 px, with 4 px of tolerance for font metrics.
        EXPECT_NEAR (run->bounds.getCentreY(), c.rowTop + 13, 4) << c.text;
        // x = 500 lies right of the last column, which ends at 100 + 3 * 120 = 460, so this also
        // shows that the rest row runs past the tracks. The next probe, 28 px down, is just below
        // the row's 26.
        EXPECT_EQ (picture.getPixelAt (500, c.rowTop + 2), Palette::inset) << c.text << ": the rest row";
        EXPECT_EQ (picture.getPixelAt (500, c.rowTop + 28), Palette::background) << c.text << ": nothing below it";
        if (c.folded == c.scenes)
        {
            EXPECT_FALSE (painted.has ("Intro")) << "no scene rows";
        }
    }
}

TEST (SessionView, PressesPlaySelectOrClear)
{
    Logged view;
    // Not yet hovered: the play corner selects.
    view.press (inBox (view, 0, 4, 4));
    EXPECT_EQ (view.take(), juce::StringArray { "select 101" });
    EXPECT_EQ (view.selectedClip(), 101);

    // Hovered and playable: the play corner plays and leaves the selection alone.
    view.hover (inBox (view, 1, 4, 4));
    EXPECT_EQ (view.hoveredClipForTest(), 102);
    view.press (inBox (view, 1, 4, 4));
    EXPECT_EQ (view.take(), juce::StringArray { "play 102/7" });
    EXPECT_EQ (view.selectedClip(), 101);

    // Elsewhere on the cell: select with both ids.
    view.press (inBox (view, 1, 50, 30));
    EXPECT_EQ (view.take(), juce::StringArray { "select 102" });
    EXPECT_EQ (view.selectedSampleId(), 7);

    // A cell that cannot play selects from its corner too.
    view.hover (inBox (view, 3, 4, 4));
    view.press (inBox (view, 3, 4, 4));
    EXPECT_EQ (view.take(), juce::StringArray { "select 104" });

    // The points are in view coordinates with no scroll. The empty slot is (280, 112), track 1 in
    // scene 1, where grid() puts no cell; y = 300 lies below the content, which ends at 24 + 142 =
    // 166.
    const struct { const char* what; juce::Point<int> at; const char* expected; } cases[] = {
        { "an empty slot", { 100 + 120 + 60, 24 + 58 + 30 }, "clear" },
        { "below the scenes", { 300, 300 }, "clear" },
        { "the scene column's text", { 60, 40 }, "clear" },
        { "where scene 1's button would be", { 15, 24 + 58 + 25 }, "clear" },
        { "scene 0's button", { 15, 24 + 25 }, "scene 0" },
        { "the header", { 300, 10 }, "clear" },
    };
    for (const auto& c : cases)
    {
        // Selects afresh for each case, so that a "clear" has something to clear and does not pass
        // on what the previous case left.
        view.setSelectedClip (101);
        view.press (c.at);
        EXPECT_EQ (view.take().joinIntoString (","), c.expected) << c.what;
        if (juce::String (c.expected) == "clear")
        {
            EXPECT_EQ (view.selectedClip(), 0) << c.what;
        }
    }

    // A double click plays the cell under it.
    view.mouseDoubleClick (mouseAt (view, inBox (view, 0, 50, 30).toFloat()));
    // Cell 3 cannot play, so two double clicks leave one entry. The handler is called without a
    // press before it, so no "select" is logged either.
    view.mouseDoubleClick (mouseAt (view, inBox (view, 3, 50, 30).toFloat()));
    EXPECT_EQ (view.take(), juce::StringArray { "play 101/0" });
}

TEST (SessionView, TheDragGripStartsOneDragAtSixPixels)
{
    Logged view;
    // The box is 116 px wide, so this is 10 px from its right edge, on the grip.
    const auto grip = inBox (view, 0, 116 - 10, 30);
    view.hover (grip);
    view.press (grip);
    EXPECT_EQ (view.take(), juce::StringArray { "select 101" });
    view.dragBy (grip, 5.0f);
    EXPECT_TRUE (view.take().isEmpty()) << "5 px starts nothing";
    // 6 px is the first distance that starts a drag. The 30 px call after it belongs to the same
    // press and must add no second entry.
    view.dragBy (grip, 6.0f);
    view.dragBy (grip, 30.0f);
    EXPECT_EQ (view.take(), juce::StringArray { "drag 101/0" }) << "once per press";

    view.hover (grip);
    view.press (grip);
    view.dragBy (grip, 8.0f);
    EXPECT_EQ (view.take(), juce::StringArray ({ "select 101", "drag 101/0" })) << "a new press drags again";

    // Off the grip, or on a box that is not hovered, a drag starts nothing.
    const auto middle = inBox (view, 0, 40, 30);
    // Cell 0 is still hovered from the grip above, so only the position, 40 px into the box, keeps
    // this drag from starting.
    view.press (middle);
    view.dragBy (middle, 20.0f);
    Logged fresh;
    // The same point works here because both views have the same size, data and scroll. This one
    // was never hovered, so the grip is not active.
    fresh.press (grip);
    fresh.dragBy (grip, 20.0f);
    EXPECT_EQ (view.take(), juce::StringArray { "select 101" });
    EXPECT_EQ (fresh.take(), juce::StringArray { "select 101" });
}

TEST (SessionView, WheelStepsAreColumnsAndRows)
{
    Logged view (manyTracks (20, 30), 800, 400);
    // The furthest scroll is content minus grid: 2400 - 690 = 1710 across and 1740 - 366 = 1374
    // down. The deltas of 100 below ask for far more and must be clamped to it.
    const int maxX = 20 * 120 - 690, maxY = 30 * 58 - 366;
    view.wheel (-1.0f, 0.0f);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (120, 0));
    view.wheel (0.0f, -2.0f);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (120, 116));
    // Half a notch up is 58 / 2 = 29 px, so 116 becomes 87.
    view.wheel (0.0f, 0.5f);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (120, 87)) << "29 px: a half row rounds away from zero";
    view.wheel (-100.0f, -100.0f);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (maxX, maxY));
    view.wheel (100.0f, 100.0f);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (0, 0));

    // A grid larger than its content does not scroll.
    Logged small;
    // The content of 360 by 142 fits inside 690 by 366, so the furthest scroll is 0 and not a
    // negative number.
    small.wheel (-3.0f, -3.0f);
    EXPECT_EQ (small.scrollPosition(), juce::Point<int> (0, 0));

    // Cells follow the scroll; the bars show it and a user drag of a bar moves it.
    view.setScrollPosition ({ 130, 60 });
    EXPECT_EQ (view.cellBounds (0).getPosition(), juce::Point<int> (100 - 130, 24 - 60));
    EXPECT_EQ (view.horizontalBarForTest().getCurrentRangeStart(), 130.0);
    EXPECT_EQ (view.verticalBarForTest().getCurrentRange().getLength(), 366.0);
    // JUCE scroll bars notify their listeners asynchronously by default, so the view learns of the
    // move only once messages are pumped. The half pixel shows the rounding: 200.5 becomes 201.
    view.verticalBarForTest().setCurrentRangeStart (200.5);
    pumpMessagesFor (20);
    EXPECT_EQ (view.scrollPosition().y, 201);
}

TEST (SessionView, OnlyTheCellThatStartedASampleShowsIt)
{
    auto d = grid();
    for (auto& c : d.cells)
        c.wave = std::make_shared<WavePicture>();
    Logged view (d);
    // The controller reports the new playback at once, as the sample player does.
    view.onPlayCell = [&view] (std::int64_t, std::int64_t sample) { view.setSamplePlayback (sample, 0.25); };
    view.hover (inBox (view, 2, 4, 4));
    view.press (inBox (view, 2, 4, 4));
    EXPECT_EQ (view.clickedClipForSampleForTest(), 103);
    EXPECT_TRUE (view.boxState (view.data().cells[2]).playing);
    EXPECT_FALSE (view.boxState (view.data().cells[1]).playing) << "the same sample in another cell";
    // Cell 2 has no window, so the position in the file is the playhead as it stands.
    EXPECT_EQ (view.boxState (view.data().cells[2]).playhead, std::optional<double> (0.25));

    // A new sample forgets the cell; the same one only moves.
    view.setSamplePlayback (7, 0.5);
    EXPECT_EQ (view.clickedClipForSampleForTest(), 103);
    // Sample 0 with no position means that nothing plays.
    view.setSamplePlayback (0, std::nullopt);
    EXPECT_EQ (view.clickedClipForSampleForTest(), 0);
    EXPECT_FALSE (view.boxState (view.data().cells[2]).playing);
}

TEST (SessionView, PlayheadsOfSamplesClipsAndScenes)
{
    auto d = grid();
    d.cells[1].window = WaveWindow { 0.5, 1.0 };
    d.cells[1].wave = std::make_shared<WavePicture>();
    Logged view (d);
    view.onPlayCell = [&view] (std::int64_t, std::int64_t sample) { if (sample != 0) view.setSamplePlayback (sample, 0.25); };
    view.hover (inBox (view, 1, 4, 4));
    view.press (inBox (view, 1, 4, 4));
    const auto& cells = view.data().cells;
    EXPECT_TRUE (view.boxState (cells[1]).playing);
    EXPECT_FALSE (view.boxState (cells[1]).playhead.has_value()) << "0.25 of the file lies before the window";
    view.setSamplePlayback (7, 0.75);
    // The window covers 0.5 to 1.0 of the file, so 0.75 maps to (0.75 - 0.5) / (1.0 - 0.5) = 0.5
    // of the box.
    EXPECT_EQ (view.boxState (cells[1]).playhead, std::optional<double> (0.5));

    view.setClipPlayback (101, 0.3);
    EXPECT_TRUE (view.boxState (cells[0]).playing);
    EXPECT_EQ (view.boxState (cells[0]).playhead, std::optional<double> (0.3));
    EXPECT_FALSE (view.boxState (cells[3]).playing);

    // A sounding scene plays all its cells and takes their playheads; a change forgets them.
    view.setClipPlayback (0, std::nullopt);
    view.setSamplePlayback (0, std::nullopt);
    view.setSoundingScene (0);
    view.setScenePlayheads ({ { 101, 0.4 }, { 104, 0.9 } });
    // Clip 103 has no entry among the playheads and still counts as playing: the scene decides
    // that, and the list only adds positions.
    EXPECT_TRUE (view.boxState (cells[2]).playing);
    EXPECT_EQ (view.boxState (cells[0]).playhead, std::optional<double> (0.4));
    EXPECT_FALSE (view.boxState (cells[3]).playhead.has_value()) << "not of the sounding scene";
    EXPECT_FALSE (view.boxState (cells[3]).playing);
    // Going to scene 1 and back ends on the same scene, so a playhead that survived would show
    // that the change did not drop the old positions.
    view.setSoundingScene (1);
    view.setSoundingScene (0);
    EXPECT_FALSE (view.boxState (cells[0]).playhead.has_value());

    // The playback marks outlive new data.
    view.setData (grid());
    // Scene 0 is still the sounding one, and the new cell 0 belongs to it.
    EXPECT_TRUE (view.boxState (view.data().cells[0]).playing);
    EXPECT_EQ (view.selectedClip(), 0);
}

TEST (SessionView, WaveformsAreCutToEachCellsWindow)
{
    auto d = grid();
    d.cells[1].window = WaveWindow { 0.0, 0.5 };
    Logged view (d);
    auto picture = std::make_shared<WavePicture>();
    picture->points.assign (100, WavePoint { -0.5f, 0.5f, 0.2f, 0.5f, 0.3f });
    picture->peak = 0.5f;
    picture->seconds = 10.0;
    // One call reaches both cells that use sample 7, each according to its own window. The checks
    // read view.data() because the view's cells receive the picture, not the local d.
    view.setSampleWaveform (7, picture);
    const auto& cells = view.data().cells;
    ASSERT_NE (cells[1].wave, nullptr);
    // The window is the first half of the file, so 10 s becomes 5 s and fewer than the 100 points
    // remain.
    EXPECT_NEAR (cells[1].wave->seconds, 5.0, 1e-9);
    EXPECT_LT (cells[1].wave->points.size(), 100u);
    // Compares pointers: a cell without a window shares the picture it was given instead of a cut
    // copy.
    EXPECT_EQ (cells[2].wave, picture) << "no window: the whole picture";
    EXPECT_EQ (cells[0].wave, nullptr) << "a MIDI cell";
}

TEST (SessionView, PaintShowsHeaderScenesBoxesAndMarks)
{
    auto d = grid();
    d.cells[0].sharesSlot = true;
    d.cells[1].sampleMissing = true;
    Logged view (d);
    juce::Image picture;
    const auto painted = paintedText (view, &picture);
    for (const char* text : { "Drums", "Bass", "Keys", "Intro", "Verse" })
        EXPECT_EQ (painted.colourOf (text), Palette::textMuted) << text;
    EXPECT_FALSE (painted.has ("Scene 3")) << "folded";

    // Track strips, grid lines, the shared slot's outline and scene 0's play triangle.
    EXPECT_EQ (picture.getPixelAt (101, 12), juce::Colour (0xFF44AA66));
    // x = 220 is where track 1's column begins, and the slot there is empty in scene 1, so no clip
    // box covers the line.
    EXPECT_EQ (picture.getPixelAt (100 + 120, 24 + 58 + 30), Palette::outline);
    const auto shared = view.clipBoxBounds (0);
    EXPECT_EQ (picture.getPixelAt (shared.getX() + 50, shared.getBottom() - 1), Palette::warning);
    // The button starts at x = 7 and 21 px into its row. The same offsets one row lower, 58 px on,
    // must find plain background, as scene 1 cannot play.
    EXPECT_EQ (picture.getPixelAt (7 + 5, 24 + 21 + 8), Palette::textMuted) << "play triangle";
    EXPECT_EQ (picture.getPixelAt (7 + 5, 24 + 58 + 21 + 8), Palette::background) << "scene 1 has no button";
    EXPECT_EQ (view.boxState (view.data().cells[1]).colour, juce::Colour (0xFF7A8494)) << "a missing sample greys the box";

    view.setSoundingScene (0);
    // Needs a new render, since picture still holds the view from before the scene sounded.
    EXPECT_EQ (render (view).getPixelAt (7 + 8, 24 + 21 + 8), Palette::accent) << "the stop square";

    // A message replaces the grid.
    auto empty = grid();
    empty.message = "No scenes in this project.";
    Logged message (empty);
    const auto shown = paintedText (message);
    EXPECT_EQ (shown.colourOf ("No scenes in this project."), Palette::textMuted);
    EXPECT_FALSE (shown.has ("Drums"));
}

TEST (SessionView, HintsOfScenesAndCells)
{
    Logged view;
    const juce::Point<int> sceneButton (15, 24 + 25);
    EXPECT_EQ (view.hintAt (sceneButton), "Play scene");
    EXPECT_EQ (view.scenePlayRowAt (sceneButton), 0);
    // x = 4 is left of the button's edge at 7, and 18 px into the row is above its top at 21.
    EXPECT_EQ (view.scenePlayRowAt ({ 4, 24 + 25 }), -1) << "left of the button";
    EXPECT_EQ (view.scenePlayRowAt ({ 15, 24 + 18 }), -1) << "above it";
    view.setSoundingScene (0);
    EXPECT_EQ (view.hintAt (sceneButton), "Stop scene");
    view.setSoundingSceneNote ("2 clips cannot play");
    EXPECT_EQ (view.hintAt (sceneButton), "Stop scene\n2 clips cannot play");
    // -1 means no scene sounds. The note still appears on scene 0, so the view has to remember
    // which scene sounded last.
    view.setSoundingScene (-1);
    view.setSoundingSceneNote ("Scene cannot play");
    EXPECT_EQ (view.hintAt (sceneButton), "Play scene\nScene cannot play") << "why the scene that sounded last stopped";
    EXPECT_EQ (view.hintAt (inBox (view, 2, 30, 30)), "Play clip 103");
    EXPECT_EQ (view.hintAt ({ 500, 300 }), "");
}

TEST (SessionView, SelectionRevealAndFlash)
{
    Logged view (manyTracks (20, 30), 800, 400);
    view.setSelectedClip (5);
    EXPECT_EQ (view.selectedClip(), 5);
    EXPECT_EQ (view.selectedSampleId(), 0);

    // Selected from elsewhere, an audio cell keeps its sample so that playing it plays audio.
    Logged audio;
    // Only a clip id is passed, so the view looks up the sample in its cells. The unknown id 999
    // below is kept as the selection, with sample 0.
    audio.setSelectedClip (102);
    EXPECT_EQ (audio.selectedSampleId(), 7);
    audio.setSelectedClip (999);
    EXPECT_EQ (audio.selectedClip(), 999);
    EXPECT_EQ (audio.selectedSampleId(), 0);

    // Track 10, scene 20 ends right of and below the grid: its right and bottom edges align.
    const std::int64_t far = 1 + 10 * 30 + 20;
    view.revealClip (far);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (11 * 120 - 690, 21 * 58 - 366));
    view.revealClip (far);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (11 * 120 - 690, 21 * 58 - 366)) << "already shown";
    view.revealClip (1);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (0, 0)) << "left and top edges align";
    // The grid has 600 clips, so this id is not among them and the scroll stays where it is.
    view.revealClip (999999);
    EXPECT_EQ (view.scrollPosition(), juce::Point<int> (0, 0));

    // Clip 1 is given twice and must be listed once.
    view.flashClips ({ 1, 2, 1 });
    EXPECT_EQ (view.flashForTest().flashingClips(), (std::vector<long long> { 1, 2 }));
    EXPECT_GE (view.boxState (view.data().cells[0]).flash, 0.0f);
    // The smaller grid still contains clips 1 and 2, as its ids run from 1 to 4, so the flash ends
    // because the data was replaced and not because its clips are gone.
    view.setData (manyTracks (2, 2));
    EXPECT_TRUE (view.flashForTest().flashingClips().empty()) << "new data stops the flash";
}
