/*
 * Scans into a view library, opens the resulting database as a reader, loads the rows of one
 * project and builds a ProjectViewModel from them, then compares lanes, bars, marks, sections,
 * tabs, samples and session with fixed expectations. The steps depend on each other: the uid from
 * the library build leads to the project id, the id to the rows, and vanished samples are marked
 * on those rows before the model receives them. Fatal assertions guard the values that later lines
 * index or dereference.
 */
#include "Support/TestSupport.h"
#include "Support/ViewLibrary.h"
#include "ViewModel/StoredProjectId.h"

#include "Core/Music/NotePictureView.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "Library/Queries/Project/ProjectViewQueryPresence.h"
#include "Library/Database/TonvikDatabase.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace tonvik::test;

// A real project stored by a scan and read back as the page reads it: folder tracks, audio
// with a missing file, a clip in seconds, markers and a session.
TEST (ProjectPageLoad, TheP1ProjectOfTheViewLibrary)
{
    const auto library = makeViewLibrary (TONVIK_SCAN, TONVIK_VIEW_LIBRARY_SCRIPT);
    ASSERT_TRUE (library.error.isEmpty()) << library.error;
    ASSERT_EQ (library.uids.count ("P1/P1"), 1u);

    TonvikDatabase database;
    ASSERT_TRUE (database.open (library.database, TonvikDatabase::Role::Reader)) << database.lastError;
    const auto id = projectIdOf (database, library.uids.at ("P1/P1"));
    ASSERT_NE (id, 0);
    TonvikQueries::ProjectViewRows rows;
    ASSERT_EQ (TonvikQueries::loadProjectView (database, id, rows, clipNotePictureNoteLimit()), "");
    TonvikQueries::markVanishedSamples (rows);

    ProjectViewModel model;
    model.setRows (rows);
    const auto& data = model.arrangement();

    struct Lane
    {
        const char* name;
        TrackLaneKind kind;
        int depth, parent;
    };
    // The last number of a lane is the index of its parent in this same list, or -1 at the top
    // level: Piano has depth 1 and parent 2, which is Keys.
    const Lane lanes[] = {
        { "Drums", TrackLaneKind::Midi, 0, -1 },  { "Bass", TrackLaneKind::Midi, 0, -1 }, { "Keys", TrackLaneKind::Folder, 0, -1 },
        { "Piano", TrackLaneKind::Midi, 1, 2 },   { "Loop", TrackLaneKind::Audio, 0, -1 }, { "Vox", TrackLaneKind::Audio, 0, -1 },
        { "Secs", TrackLaneKind::Midi, 0, -1 },
    };
    ASSERT_EQ (data.lanes.size(), std::size (lanes));
    for (size_t i = 0; i < data.lanes.size(); ++i)
    {
        EXPECT_EQ (data.lanes[i].name, lanes[i].name);
        EXPECT_EQ (data.lanes[i].kind, lanes[i].kind) << lanes[i].name;
        EXPECT_EQ (data.lanes[i].depth, lanes[i].depth) << lanes[i].name;
        EXPECT_EQ (data.lanes[i].parentLane, lanes[i].parent) << lanes[i].name;
    }

    // Gives the first bar with that name, or null when there is none, so a caller has to check the
    // pointer before reading through it.
    const auto barNamed = [&] (const juce::String& name) -> const ClipBarView*
    {
        for (const auto& bar : data.bars)
            if (bar.name == name)
                return &bar;
        return nullptr;
    };
    EXPECT_NE (barNamed ("Bass, bars 9 to 12"), nullptr);
    const auto* vox = barNamed ("Vox take");
    ASSERT_NE (vox, nullptr);
    EXPECT_EQ (vox->playTooltip, "the file is missing");
    EXPECT_EQ (vox->dragTooltip, "the file is missing");
    const auto* loop = barNamed ("Loop");
    ASSERT_NE (loop, nullptr);
    EXPECT_TRUE (loop->canPlay);
    EXPECT_NE (loop->sampleId, 0);

    ASSERT_EQ (data.skipped.size(), 1u);
    EXPECT_EQ (data.skipped[0].track, "Secs");
    // Only the beginning is compared; the reason may go on after it.
    EXPECT_TRUE (data.skipped[0].reason.startsWith ("unknown, times are in seconds")) << data.skipped[0].reason;

    // Sixteen bars of 3840 ticks each make 61440, and one mark is expected for each bar.
    EXPECT_EQ (data.endTicks, 61440);
    ASSERT_EQ (data.marks.size(), 16u);
    for (size_t bar = 0; bar < 16; ++bar)
    {
        EXPECT_EQ (data.marks[bar].label, juce::String ((int) bar + 1));
        // A bar lasts two seconds here, so index 4 expects 0:08 and index 15 expects 0:30. Without
        // the padding the first of these would read 0:8.
        EXPECT_EQ (data.marks[bar].tooltip, "0:" + juce::String ((int) bar * 2).paddedLeft ('0', 2));
    }

    ASSERT_EQ (data.sections.size(), 3u);
    // The sections leave no gap: each starts where the one before ends, and the last ends at the
    // arrangement's 61440 ticks. Intro covers four bars, 15360 / 3840.
    const std::tuple<std::int64_t, std::int64_t, const char*> sections[] = {
        { 0, 15360, "Intro" }, { 15360, 30720, "Verse" }, { 30720, 61440, "Chorus" } };
    for (size_t i = 0; i < 3; ++i)
    {
        EXPECT_EQ (data.sections[i].startTicks, std::get<0> (sections[i]));
        EXPECT_EQ (data.sections[i].endTicks, std::get<1> (sections[i]));
        EXPECT_EQ (data.sections[i].name, std::get<2> (sections[i]));
    }

    juce::StringArray tabs;
    for (const auto& tab : model.tabs())
        tabs.add (tab.text);
    EXPECT_TRUE (tabs.contains ("Samples (2)")) << tabs.joinIntoString (", ");
    EXPECT_TRUE (tabs.contains ("Sessions (3)")) << tabs.joinIntoString (", ");

    const auto& samples = model.samples();
    ASSERT_EQ (samples.size(), 2u);
    const auto voxRow = std::find_if (samples.begin(), samples.end(), [] (const SampleRowView& row) { return row.name == "vox.wav"; });
    ASSERT_NE (voxRow, samples.end());
    EXPECT_TRUE (voxRow->missing);
    EXPECT_EQ (voxRow->waveCell.text, "missing");
    EXPECT_TRUE (voxRow->uid.startsWith ("missing:"));
    // A missing file has nothing to probe, so its row must not be among those waiting for a
    // result.
    EXPECT_FALSE (model.waitingSampleUids().contains (voxRow->uid));

    const auto& session = model.session();
    EXPECT_EQ (session.cells.size(), 3u);
    EXPECT_EQ (session.trailingEmptyScenes, 0);
    for (const auto& cell : session.cells)
        EXPECT_TRUE (cell.canPlay) << cell.clip.text;
}
