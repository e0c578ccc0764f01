/*
 * Checks how moveSelection walks the arrangement, the session grid and the sample and MIDI tables,
 * and what selectedPlayable and selectionCanPlay answer afterwards. The builders make small data
 * sets with hand-picked ids and positions, and the expected values are worked out from them, so a
 * changed builder changes the results of several tests. Page loads all of that data in its
 * constructor; a test then picks a tab, makes a chain of moves and reads the selection after them.
 * The moves in a test build on one another, so their order matters. The last test covers the zoom
 * steps of the arrangement.
 */
#include "UI/Project/ProjectDetailView.h"

#include <gtest/gtest.h>

namespace
{
using Kind = ProjectTabKind;
using Playable = std::pair<std::int64_t, std::int64_t>;

// Gives every clip the same length of 960 ticks, so the tests can choose neighbours by start tick
// alone. A sampleId left at 0 shows up as the second half of selectedPlayable.
ClipBarView bar (std::int64_t clipId, int lane, std::int64_t start, std::int64_t sampleId = 0)
{
    ClipBarView b;
    b.clipId = clipId;
    b.lane = lane;
    b.startTicks = start;
    b.lengthTicks = 960;
    b.sampleId = sampleId;
    b.canPlay = true;
    return b;
}

/** Lanes 0 to 3, lane 2 empty: 0 has clips at 0 and 3840, 1 one at 1920, 3 two at 1000 and 2800. */
ArrangementData arrangementData()
{
    ArrangementData data;
    for (int i = 0; i < 4; ++i)
        data.lanes.push_back ({});
    // The clips are listed out of time order on purpose: in lane 0 clip 2 (tick 0) comes before
    // clip 1 (tick 3840), and in lane 3 clip 5 before clip 4. A move that followed the list
    // instead of the start ticks would report the wrong ids.
    data.bars = { bar (1, 0, 3840), bar (2, 0, 0), bar (3, 1, 1920, 77), bar (4, 3, 2800), bar (5, 3, 1000) };
    // 8 * 960 = 7680, well past the last clip, which ends at 3840 + 960 = 4800.
    data.endTicks = 8 * 960;
    data.endKnown = true;
    return data;
}

SessionCellView cell (int track, int scene, std::int64_t clipId, std::int64_t sampleId = 0)
{
    SessionCellView c;
    c.trackIndex = track;
    c.sceneIndex = scene;
    c.clipId = clipId;
    c.sampleId = sampleId;
    c.canPlay = true;
    return c;
}

/** Tracks 0 to 3, scenes 0 to 2; track 2 is empty and slot (3, 0) holds two clips. */
SessionData sessionData()
{
    SessionData d;
    d.sceneNames = { "A", "B", "C" };
    d.sceneIds = { 1, 2, 3 };
    d.sceneCanPlay = { true, true, true };
    for (const char* name : { "T1", "T2", "T3", "T4" })
        d.tracks.push_back ({ name, juce::Colour (0xFF44AA66), 0, {} });
    // Also unordered by track and scene. The order counts for slot (3, 0) alone: 13 stands before
    // 14 and is the one a move must select.
    d.cells = { cell (1, 1, 11), cell (0, 1, 12, 5), cell (3, 0, 13), cell (3, 0, 14), cell (0, 2, 15), cell (1, 0, 16) };
    // Index 4 is clip 15 at track 0, scene 2, the one cell of the grid that cannot play.
    d.cells[4].canPlay = false;
    return d;
}

std::vector<TabCountView> allTabs()
{
    return { { "Arrangement", Kind::Arrangement }, { "Samples", Kind::Samples }, { "MIDI", Kind::Midi },
             { "Sessions", Kind::Sessions }, { "Plugins", Kind::Plugins }, { "Import notes", Kind::ImportNotes },
             { "Instruments", Kind::Instruments } };
}

// A page with all seven tabs and data for the four that have something to select. The arrangement
// is the tab shown at first, which the tests without a selectTab call rely on.
struct Page : ProjectDetailView
{
    Page()
    {
        setSize (1280, 800);
        std::vector<SampleRowView> samples (3);
        for (int i = 0; i < 3; ++i)
        {
            samples[(size_t) i].name = "s" + juce::String (i) + ".wav";
            // The uids are the texts "100" to "102". The page turns them into numbers, so the last
            // row reads as sample id 102 in selectedPlayable.
            samples[(size_t) i].uid = juce::String (100 + i);
            samples[(size_t) i].playable = true;
        }
        std::vector<ClipRowView> clips (2);
        clips[0].clipId = 31;
        clips[1].clipId = 32;
        clips[0].canPlay = clips[1].canPlay = true;
        setData ({}, allTabs(), arrangementData(), samples, clips, sessionData(), {}, {}, {});
    }
};
} // namespace

TEST (ProjectPageMoves, ArrangementMovesBetweenLanesAndAlongThem)
{
    Page page;
    std::vector<long long> reported;
    // Collects one id for each reported selection. Five moves below succeed and five ids are
    // expected, so a refused move must not report anything.
    page.arrangementView().onClipSelected = [&] (long long clipId) { reported.push_back (clipId); };
    EXPECT_EQ (page.selectedPlayable(), (Playable { 0, 0 }));
    EXPECT_FALSE (page.selectionCanPlay());

    // Clip 2 starts at tick 0 in lane 0. The first move selects it and does not step on to the
    // right, although the direction is (1, 0).
    EXPECT_TRUE (page.moveSelection (1, 0)) << "nothing selected: the top-left clip, whatever the direction";
    EXPECT_EQ (page.selectedPlayable(), (Playable { 2, 0 }));
    EXPECT_FALSE (page.moveSelection (0, -1)) << "up from the first lane";
    EXPECT_FALSE (page.moveSelection (0, 0));
    EXPECT_TRUE (page.moveSelection (1, 0));
    EXPECT_EQ (page.arrangementView().selectedClip(), 1);
    EXPECT_FALSE (page.moveSelection (1, 0)) << "right from the lane's last clip";
    EXPECT_TRUE (page.moveSelection (0, 1));
    EXPECT_EQ (page.selectedPlayable(), (Playable { 3, 77 })) << "the only clip of lane 1, with its sample";
    // From clip 3 at 1920 the search passes lane 2 and compares the starts in lane 3: 2800 is 880
    // ticks away, 1000 is 920 away, so clip 4 wins by 40 ticks.
    EXPECT_TRUE (page.moveSelection (0, 1)) << "the empty lane is skipped";
    EXPECT_EQ (page.arrangementView().selectedClip(), 4) << "2800 is nearer to 1920 than 1000";
    // Left means the next earlier start, 2800 to 1000, though clip 5 follows clip 4 in the list.
    EXPECT_TRUE (page.moveSelection (-1, 0));
    EXPECT_EQ (page.arrangementView().selectedClip(), 5);
    EXPECT_FALSE (page.moveSelection (0, 1)) << "down from the last lane";
    EXPECT_EQ (reported, (std::vector<long long> { 2, 1, 3, 4, 5 }));
    EXPECT_TRUE (page.selectionCanPlay());
}

TEST (ProjectPageMoves, ArrangementPlayabilityOfTheSelection)
{
    // The first case is the playable one; each of the others spoils a single condition, so all
    // three have to hold.
    const struct { bool canPlay, disabled, muted, play; } cases[] = {
        { true, false, false, true }, { false, false, false, false }, { true, true, false, false }, { true, false, true, false } };
    for (const auto& c : cases)
    {
        ArrangementView view;
        view.setSize (800, 400);
        auto data = arrangementData();
        // bars[1] is clip 2 in lane 0, the clip that the first move selects. The flags have to go
        // on this clip and its own lane to have an effect.
        data.bars[1].canPlay = c.canPlay;
        data.bars[1].disabled = c.disabled;
        data.lanes[0].muted = c.muted;
        view.setData (data);
        EXPECT_FALSE (view.selectedCanPlay());
        ASSERT_TRUE (view.moveSelection (0, 1));
        EXPECT_EQ (view.selectedClip(), 2);
        EXPECT_EQ (view.selectedCanPlay(), c.play) << c.canPlay << c.disabled << c.muted;
    }
}

TEST (ProjectPageMoves, SessionMovesSkipEmptySlotsAndTakeTheFirstOfTwo)
{
    Page page;
    page.selectTab (Kind::Sessions);

    // Scene 0 holds clips in tracks 1 and 3 but none in track 0, so the first move lands on clip
    // 16 in track 1.
    EXPECT_TRUE (page.moveSelection (0, 1)) << "nothing selected: the first scene's first filled track";
    EXPECT_EQ (page.sessionView().selectedClip(), 16);
    EXPECT_TRUE (page.moveSelection (1, 0)) << "over the empty slot";
    EXPECT_EQ (page.selectedPlayable(), (Playable { 13, 0 })) << "the first of the two clips in the slot";
    EXPECT_FALSE (page.moveSelection (1, 0));
    EXPECT_FALSE (page.moveSelection (0, 1)) << "nothing below in the last track";
    EXPECT_TRUE (page.moveSelection (-1, 0));
    EXPECT_EQ (page.sessionView().selectedClip(), 16);
    // From here the path goes 16 at (1, 0), 11 at (1, 1), 12 at (0, 1) and 15 at (0, 2), written
    // as track, scene.
    EXPECT_TRUE (page.moveSelection (0, 1));
    EXPECT_EQ (page.sessionView().selectedClip(), 11);
    EXPECT_TRUE (page.moveSelection (-1, 0));
    EXPECT_EQ (page.selectedPlayable(), (Playable { 12, 5 }));
    EXPECT_TRUE (page.selectionCanPlay());
    EXPECT_TRUE (page.moveSelection (0, 1));
    EXPECT_EQ (page.sessionView().selectedClip(), 15);
    EXPECT_FALSE (page.selectionCanPlay()) << "its cell cannot play";
    EXPECT_TRUE (page.moveSelection (0, -1));
    EXPECT_EQ (page.sessionView().selectedClip(), 12);
}

TEST (ProjectPageMoves, TablesGoToRowZeroAndStopAtTheEnds)
{
    Page page;
    for (const auto kind : { Kind::Samples, Kind::Midi })
    {
        page.selectTab (kind);
        // The refused sideways move must leave the table without a selection. The next move down
        // then lands on row 0, which the failing move up confirms.
        EXPECT_FALSE (page.moveSelection (1, 0)) << "tables move only up and down";
        EXPECT_TRUE (page.moveSelection (0, 1));
        EXPECT_FALSE (page.moveSelection (0, -1));
        const int rows = kind == Kind::Samples ? 3 : 2;
        // Starts at 1 because row 0 is already selected: three samples allow two more moves, two
        // clips allow one.
        for (int i = 1; i < rows; ++i)
            EXPECT_TRUE (page.moveSelection (0, 1));
        EXPECT_FALSE (page.moveSelection (0, 1));
    }
    // Each tab keeps its own selection while another is shown. The samples table still stands on
    // its last row and gives a sample id without a clip id; the MIDI table gives clip 32 without a
    // sample id.
    page.selectTab (Kind::Samples);
    EXPECT_EQ (page.selectedPlayable(), (Playable { 0, 102 }));
    EXPECT_TRUE (page.selectionCanPlay());
    page.selectTab (Kind::Midi);
    EXPECT_EQ (page.selectedPlayable(), (Playable { 32, 0 }));
    for (const auto kind : { Kind::Plugins, Kind::ImportNotes, Kind::Instruments })
    {
        page.selectTab (kind);
        EXPECT_FALSE (page.moveSelection (0, 1));
        EXPECT_FALSE (page.selectionCanPlay());
        EXPECT_EQ (page.selectedPlayable(), (Playable { 0, 0 }));
    }
}

TEST (ProjectPageMoves, ZoomCommandsReachTheArrangement)
{
    Page page;
    EXPECT_TRUE (page.showsArrangement());
    // The argument is a step: 1 zooms in, -1 zooms out and 0 goes back to exactly 1.0, whatever
    // the zoom was.
    page.zoomArrangement (1);
    const double zoomed = page.arrangementView().zoomFactor();
    EXPECT_GT (zoomed, 1.0);
    EXPECT_EQ (page.zoomControl().shownZoom(), zoomed);
    page.zoomArrangement (-1);
    EXPECT_LT (page.arrangementView().zoomFactor(), zoomed);
    page.zoomArrangement (1);
    page.zoomArrangement (0);
    EXPECT_EQ (page.arrangementView().zoomFactor(), 1.0);
}
