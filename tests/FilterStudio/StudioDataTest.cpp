/*
 * Runs the two steps that make a studio snapshot against a real library database: readStudioData
 * fills plain lists inside one transaction, and buildStudioData then moves them into the model and
 * the look-up indexes. The tests store projects through the fixture, run the steps and compare the
 * result with the rows in the database. They also cover what happens when a table cannot be read,
 * the transaction cannot begin or the caller asks to stop. The captured log shows which phases
 * ran, and SQLite's autocommit flag shows whether a transaction was left open.
 */
#include "Library/StudioFixture.h"
#include "Support/LogCapture.h"

#include "FilterStudio/StudioData.h"

#include <sqlite3.h>

using namespace tonvik;
using namespace tonvik::test;

namespace
{
// This is 2 to the power of 48. Added to an instrument_samples id it gives the id under which that
// use appears among the clips, so that both kinds can share one index without colliding.
constexpr std::int64_t instrumentBase = 281474976710656;

InstrumentSample instrumentOn (std::string path, std::optional<std::string> track)
{
    InstrumentSample sample;
    sample.path = std::move (path);
    sample.external = "true";
    sample.device = "ableton_simpler";
    sample.part = "sample";
    sample.trackDawId = std::move (track);
    return sample;
}

// The path decides the checksum: its hash is written in hex and filled up on the left to 64
// characters, so each project needs a path of its own.
Project owned (std::string path, std::string application, std::string format)
{
    // Equal checksums would make the projects versions of one song.
    auto p = project (path, juce::String::toHexString (juce::String (path).hashCode64()).paddedLeft ('a', 64).toStdString());
    p.applicationName = std::move (application);
    p.sourceFormat = std::move (format);
    p.calcs = currentCalcs();
    p.tempo = "120";
    p.timeSigNum = "4";
    p.timeSigDen = "4";
    return p;
}

/** The lines of the log that begin with the area and hold `part`, without their numbers. */
juce::StringArray phases (const LogCapture& log)
{
    // The measured times differ from run to run, so they are cut off to leave text that can be
    // compared exactly.
    juce::StringArray found;
    for (const auto& line : log.lines())
        if (line.startsWith ("Filter studio | phase ") || line.startsWith ("Filter studio | snapshot"))
            found.add (line.upToLastOccurrenceOf (" | ms ", false, false));
    return found;
}

class StudioSnapshotBuild : public StudioFixture
{
protected:
    // Returns the error text, which is empty on success and also after a stop. Without a stop
    // function the read runs to its end.
    juce::String read (StudioData& data, const std::function<bool()>& stop = {})
    {
        return readStudioData (reader(), data, stop);
    }
    // Being a member, it listens before the test body begins and so catches the lines of every
    // read in the test.
    LogCapture log;
};
} // namespace

TEST_F (StudioSnapshotBuild, TheWholeLibraryBecomesOneSnapshotWithItsLookUps)
{
    auto live = owned ("/m/live.als", "Live", "ableton");
    auto riff = notesClip ("t1", std::nullopt, { note ("0", "1", "60") });
    riff.name = "Riff";
    auto drums = notesClip ("t1", std::nullopt, { note ("0", "1", "36") });
    auto drumAnalysis = analysisOf (1, "fp-drums");
    // The key is present but has no value, only a reason. This is what makes the drum clip compare
    // by rhythm alone further down.
    drumAnalysis.key = Value<std::string>::none ("ungeeignet");
    live.clips = { riff, externalAudio ("/s/kick loop.wav"), drums };
    // The analyses stand in the same order as the clips, so the third one belongs to the drums.
    live.clipAnalyses = { analysisOf (1, "fp-1"), knownAnalysis(), drumAnalysis };
    live.instrumentSamples = { instrumentOn ("/s/pad.wav", "t1") };
    const auto liveId = store (live);

    // A DAWproject written by Live never decides Live's format; two real formats give none.
    store (owned ("/m/live.dawproject", "Live", "dawproject"));
    store (owned ("/m/grid.als", "Grid", "ableton"));
    store (owned ("/m/grid.bwproject", "Grid", "bitwig"));

    // The order matters: the build works on the lists that the read has filled, and empties some
    // of them by moving.
    StudioData data;
    ASSERT_EQ (read (data), "");
    buildStudioData (data, true);

    EXPECT_EQ (data.applicationFormats, (std::map<std::string, std::string> { { "Grid", "" }, { "Live", "ableton" } }));
    EXPECT_EQ (data.projectFormats.at (liveId), "ableton");
    EXPECT_EQ (data.projectNames.size(), 4u);

    // Only the three clips become model rows. The instrument's sample is no row, but it does
    // appear in the audio list and the search index.
    ASSERT_EQ (data.model.rows.size(), 3u);
    EXPECT_TRUE (data.clips.empty()) << "moved into the model";
    // The index holds positions in the model's rows, so it goes stale if the rows are reordered
    // without it.
    for (const auto& [clipId, position] : data.clipIndex)
        EXPECT_EQ (data.model.rows[position].clipId, clipId);

    ASSERT_EQ (data.audio.size(), 2u);
    EXPECT_EQ (data.audio[0].sampleKey, "ext:/s/kick loop.wav");
    // Audio ids are negative and count down from -1 for the first entry, which keeps them apart
    // from the positive row ids of the database.
    EXPECT_EQ (data.audioIds.at ("ext:/s/kick loop.wav"), -1);
    EXPECT_EQ (data.audioIds.at ("ext:/s/pad.wav"), -2);

    // The ids are read back from the database, because the instrument use is known by its row id
    // plus the base and the sample by its own id.
    const auto instrumentRow = number ("SELECT id FROM instrument_samples WHERE project_id = " + std::to_string (liveId));
    const auto padSample = number ("SELECT id FROM samples WHERE path = '/s/pad.wav'");
    EXPECT_TRUE (data.searchIndex.clipIds.contains (instrumentRow + instrumentBase));
    EXPECT_EQ (data.searchIndex.clipsBySample.at (padSample), (std::vector<std::int64_t> { instrumentRow + instrumentBase }));
    EXPECT_TRUE (data.sampleClips.empty()) << "moved into the word index";
    EXPECT_EQ (data.clipSampleKeys.at (instrumentRow + instrumentBase), (std::vector<std::string> { "ext:/s/pad.wav" }));

    // The drum clip has no key that applies, so its similarity compares rhythm alone.
    ASSERT_EQ (data.similarities.size(), 3u);
    for (const auto& row : data.similarities)
    {
        // Compares both ways: the flag must be set for the drums and must not be set for the other
        // two.
        EXPECT_EQ (row.rhythmOnly, row.clipId == data.model.rows[2].clipId) << row.clipId;
    }
    EXPECT_EQ (data.sharedSimilarities->size(), 3u);
    EXPECT_EQ (data.similarityIndex.size(), 3u);

    // Four projects are stored with a tempo, but only live.als has note clips.
    EXPECT_EQ (data.tempoProjectCount, 1) << "one project has note clips on a fixed tempo";
    EXPECT_EQ (data.keyFitClipCount, 2) << "the two note clips store key fits";
    EXPECT_TRUE (data.grouped);
    EXPECT_EQ (data.audio[0].form, "loop") << "by its name";
    EXPECT_EQ (data.audio[0].formSource, "file_name");

    // The snapshot line closes the read; the model and derived phases come after it from the
    // build.
    EXPECT_EQ (phases (log), juce::StringArray ({ "Filter studio | phase clips", "Filter studio | phase plugins",
                                                  "Filter studio | phase search clips", "Filter studio | phase similarities",
                                                  "Filter studio | phase audio", "Filter studio | phase sound features",
                                                  "Filter studio | snapshot", "Filter studio | phase model",
                                                  "Filter studio | phase derived" }));
}

TEST_F (StudioSnapshotBuild, AnEmptyLibraryGivesAnEmptySnapshotAndStillLogsItsPhases)
{
    StudioData data;
    ASSERT_EQ (read (data), "");
    buildStudioData (data, false);
    EXPECT_TRUE (data.model.rows.empty());
    EXPECT_TRUE (data.model.groups.empty());
    EXPECT_TRUE (data.projects.empty());
    EXPECT_TRUE (data.audio.empty());
    EXPECT_TRUE (data.audioIds.empty());
    EXPECT_TRUE (data.searchIndex.clipIds.empty());
    EXPECT_TRUE (data.applicationFormats.empty());
    // The shared lists are dereferenced here, so they must exist even when there is nothing to put
    // in them.
    EXPECT_TRUE (data.sharedSimilarities->empty());
    EXPECT_TRUE (data.sharedSoundFeatures->empty());
    EXPECT_EQ (data.tempoProjectCount, 0);
    EXPECT_EQ (data.keyFitClipCount, 0);
    EXPECT_FALSE (data.grouped);
    // Eight phases and the snapshot line make nine, the same as for a full library.
    EXPECT_EQ (phases (log).size(), 9);
    for (const auto& line : log.lines())
    {
        if (line.startsWith ("Filter studio | phase") || line.startsWith ("Filter studio | snapshot"))
        {
            // A line without the "| ms " part comes back whole and fails the check, since it
            // contains more than digits.
            EXPECT_TRUE (line.fromLastOccurrenceOf ("| ms ", false, false).containsOnly ("0123456789")) << line;
        }
    }
}

TEST_F (StudioSnapshotBuild, UnreadableSimilaritiesAndSoundsLeaveOnlyTheirListsEmpty)
{
    auto p = owned ("/m/a.als", "Live", "ableton");
    p.clips = { notesClip ("t1", std::nullopt, { note ("0", "1", "60") }) };
    p.clipAnalyses = { analysisOf (1, "fp-1") };
    store (p);

    for (const char* table : { "clip_similarity_features", "sample_sound_features" })
    {
        denyReading (reader(), table);
        StudioData data;
        EXPECT_EQ (read (data), "") << table;
        // Counts the clip whether it is still in the read list or already in the model, as only
        // the read has run here.
        EXPECT_EQ (data.model.rows.size() + data.clips.size(), 1u) << table;
        // Lifts the denial, so that the next pass fails on its own table alone and each message is
        // logged once.
        denyReading (reader(), {});
    }
    EXPECT_EQ (log.count ("Filter studio | could not read similarities | "), 1);
    EXPECT_EQ (log.count ("Filter studio | could not read sound features | "), 1);
    EXPECT_EQ (log.count ("Filter studio | phase similarities"), 2) << "the phase is timed either way";
    // SQLite reports autocommit as on only when no transaction is open.
    EXPECT_TRUE (sqlite3_get_autocommit (reader().getHandle()));
}

TEST_F (StudioSnapshotBuild, AFailedReadEndsTheSnapshotButNeverLeavesItsTransactionOpen)
{
    // Plugins are read after the clips and before the projects, so the failure falls in the middle
    // of the transaction.
    denyReading (reader(), "project_devices");
    StudioData data;
    const auto error = read (data);
    EXPECT_TRUE (error.startsWith ("could not read plugins | ")) << error;
    EXPECT_TRUE (data.projects.empty()) << "the later reads are skipped";
    EXPECT_TRUE (sqlite3_get_autocommit (reader().getHandle())) << "committed after the failure";
    EXPECT_TRUE (log.contains ("Filter studio | snapshot | ms "));
}

TEST_F (StudioSnapshotBuild, AFailedBeginReportsTheConnectionsErrorAndCommitsNothing)
{
    // SQLite does not nest BEGIN, so with this transaction open the one that the read starts
    // itself must fail.
    ASSERT_TRUE (reader().execute ("BEGIN"));
    StatementWatch commits (reader(), "COMMIT");
    StudioData data;
    const auto error = read (data);
    EXPECT_EQ (error, "could not read clips | " + reader().lastError);
    EXPECT_TRUE (reader().lastError.isNotEmpty());
    // The open transaction belongs to the test. A COMMIT from the read would end work that it did
    // not begin.
    EXPECT_EQ (commits.runs, 0);
    EXPECT_FALSE (log.contains ("Filter studio | snapshot")) << "nothing ran after the failed start";
    // Ends the test's own transaction, which the read has to leave open.
    reader().execute ("ROLLBACK");
}

TEST_F (StudioSnapshotBuild, AStopSkipsTheRemainingReadsWithoutAnError)
{
    auto p = owned ("/m/a.als", "Live", "ableton");
    p.clips = { notesClip ("t1", std::nullopt, { note ("0", "1", "60") }) };
    p.clipAnalyses = { analysisOf (1, "fp-1") };
    store (p);

    int asked = 0;
    StudioData data;
    // The stop says no at the first ask and yes at the second. The clips are in by then, the
    // projects are not, and a count of exactly 2 shows that it is not asked again after a yes.
    EXPECT_EQ (read (data, [&asked] { return ++asked >= 2; }), "");
    EXPECT_EQ (asked, 2);
    EXPECT_EQ (data.clips.size(), 1u);
    EXPECT_EQ (data.devices.size(), 0u);
    EXPECT_TRUE (data.projects.empty()) << "read after the stop";
    EXPECT_TRUE (sqlite3_get_autocommit (reader().getHandle()));
}
