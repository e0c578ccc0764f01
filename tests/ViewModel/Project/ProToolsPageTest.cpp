#include "Core/AudioFixtures.h"
#include "Core/Formats/ProTools/StereoSession.h"
#include "Support/TestSupport.h"
#include "ViewModel/StoredProjectId.h"

#include "Core/Music/NotePictureView.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikPaths.h"
#include "Library/Queries/Arrangement/ArrangementAudioQuery.h"
#include "Library/Queries/Project/ProjectViewQuery.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <map>

using namespace tonvik::test;

namespace
{
struct ScannedLibrary
{
    juce::File database;
    /** The scan's summary line. */
    juce::var summary;
    juce::String error;
};

/** The folder stored by tonvik-scan into the test's own data folder, which the tool inherits. */
ScannedLibrary scanned (const std::filesystem::path& folder)
{
    ScannedLibrary library;
    juce::ChildProcess child;
    if (! child.start (juce::StringArray { TONVIK_SCAN, juce::String (folder.string()) }, juce::ChildProcess::wantStdOut))
    {
        library.error = "tonvik-scan did not start";
        return library;
    }
    const auto output = child.readAllProcessOutput();
    child.waitForProcessToFinish (120000);
    if (child.getExitCode() != 0)
        library.error = output;
    library.summary = juce::JSON::parse (output.trim());
    library.database = TonvikPaths().dataFolder.getChildFile ("tonvik.db");
    return library;
}

/** The uid of each stored project, by its file name. */
std::map<juce::String, juce::String> projectsOf (TonvikDatabase& database)
{
    std::map<juce::String, juce::String> found;
    TonvikDatabase::Statement query (database, "SELECT uid, path FROM projects");
    while (query.stmt != nullptr && sqlite3_step (query.stmt) == SQLITE_ROW)
        found[juce::File (juce::String::fromUTF8 ((const char*) sqlite3_column_text (query.stmt, 1))).getFileName()]
            = juce::String::fromUTF8 ((const char*) sqlite3_column_text (query.stmt, 0));
    return found;
}
} // namespace

// The shared sessions as a scan stores them and the page shows them: every placement a bar on
// the lane of its track, audio and MIDI alike; the older sessions named among the files not read.
TEST (ProToolsPage, TheSharedSessionsShowTheirClipsOnTheirTracks)
{
    TONVIK_REQUIRE_FIXTURES (fixtures, "protools");
    const auto library = scanned (fixtures);
    ASSERT_TRUE (library.error.isEmpty()) << library.error;

    std::map<juce::String, juce::String> failures;
    if (const auto* list = library.summary["failures"].getArray())
        for (const auto& failure : *list)
            failures[juce::File (failure["file"].toString()).getFileName()] = failure["reason"].toString();
    for (const auto* older : { "Fa_16_48.pts", "goodplaylists2.ptf" })
        EXPECT_EQ (failures[older], "Pro Tools sessions before version 10 are not read") << older;

    TonvikDatabase database;
    ASSERT_TRUE (database.open (library.database, TonvikDatabase::Role::Reader)) << database.lastError;
    const auto projects = projectsOf (database);

    // No audio file of these sessions is at hand, so an audio bar plays no sample; a MIDI bar
    // draws its notes, but for the regions whose source holds none (two placements of "Inst 2-02"
    // in the student session, "MIDI in samples-02").
    struct Session
    {
        const char* file;
        std::size_t bars, barsWithNotes;
        /** A track and how many bars its lane holds. */
        const char* track;
        std::size_t trackBars;
    };
    const Session sessions[] = {
        // The stereo track "Audio 3" places its region on both channels: one clip, one bar.
        { "RegionTest.ptx", 4, 0, "Audio 3", 1 },
        { "nahsra58-Pro Tools 3 (Student Version).ptx", 24, 18, "Inst 3", 4 },
        { "nahsra58-Student copy of SinkDown.Midi Assn 1.ptx", 7, 1, "Inst 2", 1 },
        { "skirsdeda-RegionPosLimits.ptx", 10, 4, "MIDI in samples", 3 },
        { "skirsdeda-big_duration_mess.ptx", 6, 4, "MIDI 1", 3 },
        { "skirsdeda-TempoTimeKeySig.ptx", 14, 0, "Audio 1", 7 },
    };
    for (const auto& session : sessions)
    {
        SCOPED_TRACE (session.file);
        ASSERT_EQ (projects.count (session.file), 1u);
        TonvikQueries::ProjectViewRows rows;
        ASSERT_EQ (TonvikQueries::loadProjectView (database, projectIdOf (database, projects.at (session.file)), rows,
                                                   clipNotePictureNoteLimit()),
                   "");
        ProjectViewModel model;
        model.setRows (rows);
        const auto& data = model.arrangement();
        EXPECT_TRUE (data.skipped.empty()) << data.skipped.front().reason;

        std::size_t withNotes = 0, onTrack = 0;
        for (const auto& bar : data.bars)
        {
            withNotes += bar.notes.notes.empty() ? 0 : 1;
            onTrack += data.lanes[(std::size_t) bar.lane].name == session.track ? 1 : 0;
        }
        EXPECT_EQ (data.bars.size(), session.bars);
        EXPECT_EQ (withNotes, session.barsWithNotes);
        EXPECT_EQ (onTrack, session.trackBars);
    }
}

// What the library stores of a session is enough for the arrangement to tell a stereo clip kept
// in two mono files, which plays its left file on both sides, from one of an interleaved file
// and from a mono track's clip of a left file.
TEST (ProToolsPage, AStereoClipKeptInTwoMonoFilesSaysSoInItsTip)
{
    namespace pt = tonvik::test::protools;
    const auto folder = freshFolder ("ptsplitpage");
    writeBytes (folder / "Audio Files" / "Take.wav", pcmWav ({ 1, 2, 44100, 16 }, 4410));
    writeBytes (folder / "Audio Files" / "Split.L.wav", pcmWav ({ 1, 1, 44100, 16 }, 4410));
    writeBytes (folder / "Audio Files" / "Split.R.wav", pcmWav ({ 1, 1, 44100, 16 }, 4410));
    pt::StereoSession shape;
    shape.splitClip = "Split-01";
    shape.monoLeftTrack = true;
    const auto bytes = pt::stereoSession (shape);
    writeBytes (folder / "Song.ptx", std::vector<unsigned char> (bytes.begin(), bytes.end()));

    const auto library = scanned (folder);
    ASSERT_TRUE (library.error.isEmpty()) << library.error;
    TonvikDatabase database;
    ASSERT_TRUE (database.open (library.database, TonvikDatabase::Role::Reader)) << database.lastError;
    const auto projects = projectsOf (database);
    ASSERT_EQ (projects.count ("Song.ptx"), 1u);
    TonvikQueries::ProjectViewRows rows;
    ASSERT_EQ (TonvikQueries::loadProjectView (database, projectIdOf (database, projects.at ("Song.ptx")), rows, clipNotePictureNoteLimit()),
               "");
    ProjectViewModel model;
    model.setRows (rows);

    const juce::String leftOnly = "This stereo clip is kept in two mono files. Tonvik plays its left file on both sides.";
    std::map<juce::String, bool> told;
    for (const auto& bar : model.arrangement().bars)
    {
        EXPECT_TRUE (bar.canPlay) << bar.name;
        told[bar.name] = bar.playTooltip.contains (leftOnly);
    }
    EXPECT_EQ (told, (std::map<juce::String, bool> { { "Take", false }, { "Split-01", true }, { "Split.L", false } }));

    // Its right file is one of the project's samples, used by the clip, and plays nowhere.
    std::map<std::string, std::pair<std::int64_t, std::size_t>> samples;
    for (const auto& sample : rows.samples)
        samples[sample.fileName] = { sample.useCount, sample.trackRefs.size() };
    EXPECT_EQ (samples, (std::map<std::string, std::pair<std::int64_t, std::size_t>> {
                            { "Take.wav", { 1, 1 } }, { "Split.L.wav", { 2, 2 } }, { "Split.R.wav", { 1, 1 } } }));
    std::vector<TonvikQueries::ArrangementAudioClip> played;
    ASSERT_EQ (TonvikQueries::loadArrangementAudio (library.database, projectIdOf (database, projects.at ("Song.ptx")), played), "");
    std::map<std::string, juce::String> files;
    for (const auto& row : played)
    {
        EXPECT_EQ (row.clip.contents.size(), 1u) << row.clip.name.value_or ("");
        files[row.clip.name.value_or ("")] = juce::File (row.samplePath).getFileName();
    }
    EXPECT_EQ (files, (std::map<std::string, juce::String> { { "Take", "Take.wav" }, { "Split-01", "Split.L.wav" }, { "Split.L", "Split.L.wav" } }));
}
