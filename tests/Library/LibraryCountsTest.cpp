/*
 * Checks the library's queries for MIDI clip counts, studio devices and version inputs against
 * projects stored through the fixture, and that the indexes named in hints exist. The query tests
 * store projects, remove or damage some, then load through reader() and compare by the ids that
 * store() returned. The containers handed to the loaders already hold entries, so a loader that
 * appended instead of replacing would fail. The index test reads the schema through connections of
 * its own.
 */
#include "LibraryTestSupport.h"
#include "StudioFixture.h"

#include "Library/Database/IndexHints.h"
#include "Library/Queries/QueriesMidiCounts.h"
#include "Library/Queries/FilterStudio/QueriesStudioDevices.h"
#include "Library/Queries/QueriesVersions.h"

#include <algorithm>

using namespace tonvik;
using namespace tonvik::test;

namespace
{
// Given to storeClips, it marks the project's fingerprints as calculated; with an empty list the
// same clips are counted one by one.
const std::vector<CalcRun> fingerprintCalc { { "fingerabdruck", 1 } };

Clip midiClip (std::string time = "0")
{
    return notesClip ("t1", std::nullopt, { note ("0", "1", "60") }, std::move (time));
}


class LibraryCounts : public StudioFixture
{
protected:
    std::int64_t storeClips (std::string path, std::vector<std::pair<Clip, ClipAnalysis>> clips, std::vector<CalcRun> calcs)
    {
        // The checksum is one letter repeated 64 times, 'a' for the first call, 'b' for the second
        // and so on, so the projects of one test differ in it.
        auto p = project (std::move (path), std::string (64, (char) ('a' + stored++)));
        p.calcs = std::move (calcs);
        for (auto& [clip, analysis] : clips)
        {
            // Both lists grow together, so the analysis at an index belongs to the clip at the
            // same index.
            p.clips.push_back (std::move (clip));
            p.clipAnalyses.push_back (std::move (analysis));
        }
        return store (p);
    }

    std::map<std::int64_t, std::int32_t> counts()
    {
        // The entry for -1 is a leftover the loader has to clear; a test that expects an empty map
        // or three entries fails if it stays.
        std::map<std::int64_t, std::int32_t> counted { { -1, -1 } };
        EXPECT_EQ (TonvikMidiCountQueries::loadMidiClipCounts (reader(), counted), "");
        return counted;
    }

    int stored = 0;
};
} // namespace

TEST_F (LibraryCounts, EveryIndexNamedInAHintExists)
{
    const auto hintsExistIn = [] (const juce::File& library)
    {
        RawDb raw (library, true);
        for (const auto* index : IndexHints::all())
            EXPECT_EQ (raw.text ("SELECT tbl_name FROM sqlite_master WHERE type = 'index' AND name = '" + std::string (index) + "'"),
                       "contents")
                << index << " in " << library.getFullPathName();
        // The hint on the unique pair must find that pair's index, not another one of the table.
        EXPECT_EQ (raw.text ("SELECT group_concat (name) FROM pragma_index_info ('"
                             + std::string (IndexHints::contentsByClipAndPosition) + "')"),
                   "clip_id,position");
    };
    hintsExistIn (file);

    // This library starts at version 1 and is brought up by opening it as Writer, so an index
    // missing on that way is noticed even when the fixture's library has it.
    const auto climbed = file.getSiblingFile ("climbed.db");
    makeLibraryAt (climbed, 1);
    TonvikDatabase writer;
    ASSERT_TRUE (writer.open (climbed, TonvikDatabase::Role::Writer)) << writer.lastError;
    writer.close();
    hintsExistIn (climbed);
}

TEST_F (LibraryCounts, MidiClipsCountOncePerFingerprint)
{
    EXPECT_TRUE (counts().empty()) << "a library without notes";

    const auto pair = analysisOf (2, "fp-pair");
    // Two clips share "fp-pair" and count once, "fp-x" adds one more, which makes 2.
    const auto counted = storeClips ("/m/counted.als", { { midiClip(), pair }, { midiClip ("4"), pair }, { midiClip ("8"), analysisOf (1, "fp-x") } },
                                     fingerprintCalc);
    // All three clips share one fingerprint, but no calculation is recorded for the project, so
    // all 3 count.
    const auto uncounted = storeClips ("/m/uncounted.als", { { midiClip(), pair }, { midiClip ("4"), pair }, { midiClip ("8"), pair } }, {});

    auto silent = analysisOf (0, "fp-silent");
    auto nested = notesClip ("t1", std::nullopt, {});
    nested.contents.clear();
    // Copied while nested has neither contents nor inner clips, so both outer levels stay empty
    // and only the two deepest clips carry notes.
    auto middle = nested;
    middle.placement = Placement::inner;
    auto deepest = midiClip();
    deepest.placement = Placement::inner;
    middle.innerClips = { deepest, deepest };
    nested.innerClips = { middle };
    const auto mixed = storeClips ("/m/mixed.als", { { midiClip(), silent }, { nested, analysisOf (2, "fp-nested") },
                                                     { externalAudio ("/s/a.wav"), knownAnalysis() },
                                                     { midiClip ("12"), analysisOf (1) } },
                                   fingerprintCalc);
    // The highest clip id belongs to the clip at 12 as long as clips are stored in list order.
    // Without its analysis the project counts 0 for the silent clip, 1 for the nested one, 0 for
    // the audio and 1 for this one.
    exec ("DELETE FROM clip_analysis WHERE clip_id = (SELECT max (id) FROM clips WHERE project_id = " + std::to_string (mixed) + ")");
    storeClips ("/m/audio.als", { { externalAudio ("/s/b.wav"), knownAnalysis() } }, fingerprintCalc);

    const auto all = counts();
    EXPECT_EQ (all.size(), 3u) << "projects without MIDI clips have no entry";
    EXPECT_EQ (all.at (counted), 2);
    EXPECT_EQ (all.at (uncounted), 3) << "without the fingerprint calculation every clip counts";
    // The silent clip is left out; the nested clip counts once; the clip without analysis counts.
    EXPECT_EQ (all.at (mixed), 2);
}

TEST_F (LibraryCounts, AudioWithoutASampleIsNoMidiClip)
{
    const auto id = storeClips ("/m/unresolved.als", { { externalAudio ("/s/a.wav"), knownAnalysis() } }, fingerprintCalc);
    // CHECK constraints are ignored just while the sample id is set to NULL, a state forced on an
    // audio content to see that it is not taken for notes.
    exec ("PRAGMA ignore_check_constraints = ON");
    damage ("contents", "project_id = " + std::to_string (id), "sample_id", "NULL");
    exec ("PRAGMA ignore_check_constraints = OFF");
    // Had the damage matched no row, the empty count below would pass for the wrong reason.
    ASSERT_EQ (number ("SELECT count (*) FROM contents WHERE sample_id IS NULL"), 1);
    EXPECT_TRUE (counts().empty());
}

TEST_F (LibraryCounts, StudioDevices)
{
    auto p = project ("/m/devices.als");
    ProjectDevice synth;
    synth.trackDawId = "t1";
    synth.format = "vst3";
    synth.role = "instrument";
    synth.enabled = false;
    synth.name = "Synth";
    synth.pluginId = "ID";
    synth.vendor = "Maker";
    synth.fileName = "Synth.vst3";
    synth.container = "rack";
    ProjectDevice bare;
    bare.channel = "master";
    bare.format = "builtin";
    bare.name = "EQ";
    p.devices = { synth, bare };
    const auto id = store (p);
    store (project ("/m/removed.als", std::string (64, 'x')));
    removeProject (result.projectId);

    std::vector<TonvikStudioQueries::StudioDeviceRow> rows (3);
    ASSERT_EQ (TonvikStudioQueries::loadStudioDevices (reader(), rows), "");
    ASSERT_EQ (rows.size(), 2u);
    // The loader's order is not relied on: by descending name "Synth" comes before "EQ", which
    // makes rows[0] the synth.
    std::sort (rows.begin(), rows.end(), [] (const auto& a, const auto& b) { return a.device.name > b.device.name; });
    EXPECT_EQ (rows[0].projectId, id);
    const auto& read = rows[0].device;
    EXPECT_EQ (read.format, "vst3");
    EXPECT_EQ (read.role, "instrument");
    EXPECT_EQ (read.enabled, false) << "enabled 0 is a flag that is off";
    EXPECT_EQ (read.pluginId, "ID");
    EXPECT_EQ (read.vendor, "Maker");
    EXPECT_EQ (read.fileName, "Synth.vst3");
    EXPECT_FALSE (read.trackDawId.has_value()) << "the track is not read";
    EXPECT_EQ (read.container, "");
    EXPECT_FALSE (rows[1].device.role.has_value());
    EXPECT_FALSE (rows[1].device.enabled.has_value());

    StatementWatch watch (reader(), "FROM project_devices", 1);
    EXPECT_EQ (TonvikStudioQueries::loadStudioDevices (reader(), rows), "could not read project devices");
}

TEST_F (LibraryCounts, VersionInputs)
{
    auto withClips = project ("/Music/Song/Song.als");
    withClips.clips = { midiClip(), midiClip ("4") };
    withClips.clipAnalyses.assign (2, knownAnalysis());
    const auto song = store (withClips);
    // result describes the latest store, so the uid is taken before the next project replaces it.
    const auto songUid = result.uid;
    const auto bare = store (project ("Loose.als", std::string (64, '1')));
    const auto rooted = store (project ("/Root.als", std::string (64, '2')));
    const auto history = store (project ("/S/Tune/History/Tune (3).song", std::string (64, '3')));
    auto removedProject = project ("/Music/Song/Old.als", std::string (64, '4'));
    removedProject.clips = { midiClip() };
    removedProject.clipAnalyses = { knownAnalysis() };
    store (removedProject);
    removeProject (result.projectId);

    TonvikVersionQueries::Loaded loaded;
    loaded.inputs.resize (2);
    ASSERT_EQ (TonvikVersionQueries::loadVersionInputs (reader(), loaded), "");
    ASSERT_EQ (loaded.inputs.size(), 4u) << "no removed project";
    EXPECT_EQ (loaded.uids.size(), 4u);
    EXPECT_EQ (loaded.uids.at (song), juce::String (songUid));

    std::map<std::int64_t, VersionInput> byId;
    for (const auto& input : loaded.inputs)
        byId[input.id] = input;
    EXPECT_EQ (byId.at (song).folder, "/Music/Song");
    EXPECT_EQ (byId.at (song).nameKey, "/Music/Song/Song");
    EXPECT_EQ (byId.at (song).songKey, "");
    EXPECT_EQ (byId.at (song).checksum, project().sourceChecksum);
    EXPECT_EQ (byId.at (song).clipHashes.size(), 2u);
    EXPECT_EQ (byId.at (bare).folder, "");
    // Without a slash in the path the folder is empty, and the key is still folder, slash and name
    // without extension, which gives "/Loose".
    EXPECT_EQ (byId.at (bare).nameKey, "/Loose");
    EXPECT_EQ (byId.at (rooted).folder, "") << "a path whose only slash comes first";
    // "History" and " (3)" drop out of "/S/Tune/History/Tune (3).song", which leads the saved
    // version back to the song in the folder above.
    EXPECT_EQ (byId.at (history).songKey, "/S/Tune/Tune");
    EXPECT_TRUE (byId.at (history).clipHashes.empty());

    // The projects are read before the clips, so denying the clips table fails the load halfway,
    // with four projects already in place.
    denyReading (reader(), "clips");
    EXPECT_TRUE (TonvikVersionQueries::loadVersionInputs (reader(), loaded).contains ("prohibited"));
    EXPECT_EQ (loaded.inputs.size(), 4u) << "the projects read before the failure stay";
    denyReading (reader(), {});
    // SQLite refuses BEGIN inside a transaction, so this succeeds only if the failed load has
    // ended its own.
    EXPECT_TRUE (reader().execute ("BEGIN")) << "no transaction is left open";
    reader().execute ("COMMIT");
}
