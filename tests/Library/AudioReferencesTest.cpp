/*
 * Checks loadAudioReferences, which gathers one record per sample key: how many clips, instruments
 * and projects use it, which sample row stands for it, and what the analyses know about it. The
 * tests store projects through storeProject, change some rows by SQL to reach states that storing
 * would not give, and then load through the reader. Analysis values appear only if the project
 * records the matching version of their calculation; otherwise a reason takes their place.
 */
#include "StudioFixture.h"

#include "Library/Queries/FilterStudio/QueriesStudio.h"

using namespace tonvik;
using namespace tonvik::test;
using namespace TonvikStudioQueries;

namespace
{


// Starts as an external file; the archive test turns it into one inside an archive by changing
// external and archive.
InstrumentSample instrumentSample (std::string path)
{
    InstrumentSample sample;
    sample.path = std::move (path);
    sample.external = "true";
    sample.device = "ableton_simpler";
    sample.part = "sample";
    return sample;
}

// Holds the sorts of value a record must tell apart: some read from the file, a tempo that is
// missing with its reason, a key taken from the file name, and labels with their sources. One test
// stores it under current and under older calculations, so differences between its two records
// come from the versions and not from the values.
SampleAnalysis analysedSample()
{
    SampleAnalysis analysis;
    analysis.headerDuration = Value<double>::of (2.5, Origin::file);
    analysis.headerChannels = Value<std::int32_t>::of (2, Origin::file);
    analysis.headerSampleRate = Value<std::int32_t>::of (44100, Origin::file);
    analysis.tempoFromName = Value<double>::none ("nicht_im_namen");
    analysis.keyFromName = Value<std::string>::of ("A minor", Origin::filename);
    analysis.labels = { { "drums", "file_name" }, { "loop", "folder_path" } };
    return analysis;
}

class AudioReferences : public StudioFixture
{
protected:
    // Stores a project and gives back its id. Every clip gets a known analysis, so the two lists
    // are equally long, and analyses pairs a sample's path with its analysis.
    std::int64_t storeProject (std::string path, std::vector<Clip> clips, std::vector<CalcRun> calcs = {},
                               std::vector<InstrumentSample> instruments = {},
                               std::vector<std::pair<std::string, SampleAnalysis>> analyses = {})
    {
        // The counter gives each project of a test its own letter, 64 times over: "a" for the
        // first, "b" for the second. Two projects of one test therefore never share this value.
        auto p = project (std::move (path), std::string (64, (char) ('a' + stored++)));
        p.clips = std::move (clips);
        p.clipAnalyses.assign (p.clips.size(), knownAnalysis());
        p.calcs = std::move (calcs);
        p.instrumentSamples = std::move (instruments);
        p.sampleAnalyses = std::move (analyses);
        return store (p);
    }

    std::vector<AudioReference> load()
    {
        // Begins with two blank records that the load has to replace. Were they kept, the test
        // that expects no records and the one that expects a single record would fail.
        std::vector<AudioReference> references (2);
        // EXPECT and not ASSERT, since ASSERT returns without a value and can't be used in a
        // method that returns one.
        EXPECT_EQ (loadAudioReferences (reader(), references), "");
        return references;
    }

    // The pointer leads into the vector passed in, so that vector must outlive it and stay
    // unchanged. Null means that no record has the key.
    const AudioReference* find (const std::vector<AudioReference>& references, const std::string& key)
    {
        for (const auto& reference : references)
            if (reference.sampleKey == key)
                return &reference;
        return nullptr;
    }

    int stored = 0;
};
} // namespace

TEST_F (AudioReferences, UsesAreCountedPerKey)
{
    // One clip with two contents of the same file. With the second clip of one.als and the clip of
    // two.als that makes three clips, although the file appears four times in these two projects.
    auto twice = externalAudio ("/s/loop.wav");
    twice.contents.push_back (twice.contents[0]);
    const auto first = storeProject ("/m/one.als", { twice, externalAudio ("/s/loop.wav"), holding ({ externalAudio ("/s/inner.wav") }) });
    const auto second = storeProject ("/m/two.als", { externalAudio ("/s/loop.wav") }, {}, { instrumentSample ("/s/loop.wav") });
    const auto gone = storeProject ("/m/gone.als", { externalAudio ("/s/loop.wav"), externalAudio ("/s/removed-only.wav") }, {},
                                    { instrumentSample ("/s/loop.wav") });
    removeProject (gone);
    storeProject ("/m/unused.als", {}, {}, {});
    // Written by SQL because no stored clip or instrument names this file: the row exists, but
    // nothing uses it.
    exec ("INSERT INTO samples (project_id, path, external, file_name, sample_key) VALUES ("
          + std::to_string (first) + ", '/s/never.wav', 'true', 'never.wav', 'ext:/s/never.wav')");

    const auto references = load();
    ASSERT_EQ (references.size(), 2u) << "keys used only in removed projects or by nothing give no record";
    // Records come in the order of their keys: "inner" stands before "loop", although loop.wav is
    // in the first clip stored.
    EXPECT_EQ (references[0].sampleKey, "ext:/s/inner.wav");
    EXPECT_EQ (references[1].sampleKey, "ext:/s/loop.wav");

    const auto& loop = references[1];
    EXPECT_EQ (loop.clipCount, 3) << "two contents of one clip count as one clip";
    EXPECT_EQ (loop.projectCount, 2);
    EXPECT_EQ (loop.instrumentCount, 1);
    EXPECT_EQ (loop.projectIds, (std::vector<std::int64_t> { first, second }));
    EXPECT_EQ (loop.projectId, first) << "the lowest sample row stands for the key";
    EXPECT_EQ (loop.sampleId, number ("SELECT min (id) FROM samples WHERE sample_key = 'ext:/s/loop.wav' AND project_id <> "
                                      + std::to_string (gone)));
    EXPECT_EQ (loop.samplePath, "/s/loop.wav");
    EXPECT_EQ (loop.holderPath, "/m/one.als");
    EXPECT_EQ (loop.external, "true");
    EXPECT_EQ (loop.fileName, "loop.wav");
    EXPECT_EQ (loop.projectUid, *text ("SELECT uid FROM projects WHERE id = " + std::to_string (first)));

    EXPECT_EQ (references[0].clipCount, 1) << "an inner clip counts for its outer clip";
    EXPECT_EQ (references[0].projectCount, 1);
    EXPECT_EQ (references[0].instrumentCount, 0);
}

TEST_F (AudioReferences, AnInnerUseWithoutAnOuterClipDoesNotCount)
{
    const auto id = storeProject ("/m/lost.als", { holding ({ externalAudio ("/s/lost.wav") }) });
    const auto inner = number ("SELECT id FROM clips WHERE placement = 'inner' AND project_id = " + std::to_string (id));
    // No clip has the id 0, so a foreign key check could refuse this change. The check is off only
    // for the damage and is on again before the load.
    exec ("PRAGMA foreign_keys = OFF");
    damage ("clips", "id = " + std::to_string (inner), "parent_clip_id", "0");
    exec ("PRAGMA foreign_keys = ON");
    // The only use of lost.wav is an inner one that leads to no outer clip, so nothing is counted
    // and the key gets no record.
    EXPECT_TRUE (load().empty());
}

TEST_F (AudioReferences, AnalysesCountOnlyWithTheirCalculation)
{
    // These have to equal the versions the loader asks for, which the reasons expected below also
    // name. Raising the version of one of these calculations means changing this list, the older
    // one and those texts together.
    const std::vector<CalcRun> current { { "audio-header", 4 }, { "tempo-aus-dateiname", 2 }, { "tonart-aus-dateiname", 2 },
                                         { "sample-typ", 2 } };
    const std::vector<CalcRun> older { { "audio-header", 3 }, { "tempo-aus-dateiname", 1 }, { "tonart-aus-dateiname", 1 },
                                       { "sample-typ", 1 } };
    storeProject ("/m/current.als", { externalAudio ("/s/current.wav") }, current, {}, { { "/s/current.wav", analysedSample() } });
    storeProject ("/m/older.als", { externalAudio ("/s/older.wav") }, older, {}, { { "/s/older.wav", analysedSample() } });
    // Key fits belong to a sample key and carry a version of their own, apart from the project's
    // calculations. The sample of the older project gets version 2 to show that a higher number
    // doesn't pass either: it has to be 1.
    exec ("INSERT INTO sample_key_fits (sample_key, calc_version, source_size, source_modified, key_fits, reason) "
          "VALUES ('ext:/s/current.wav', 1, 1, 1, 'A minor, C major', NULL), "
          "('ext:/s/older.wav', 2, 1, 1, 'A minor', NULL)");

    const auto references = load();
    ASSERT_EQ (references.size(), 2u);
    const auto* current_ = find (references, "ext:/s/current.wav");
    const auto* older_ = find (references, "ext:/s/older.wav");
    // Asserted because find gives null for a missing key and the lines below read through both
    // pointers.
    ASSERT_TRUE (current_ && older_);

    EXPECT_EQ (current_->durationSeconds, 2.5);
    EXPECT_EQ (current_->durationOrigin, Origin::file);
    EXPECT_EQ (current_->durationReason, "");
    EXPECT_FALSE (current_->tempoFromName.has_value());
    EXPECT_EQ (current_->tempoReason, "nicht_im_namen") << "the stored reason of a current calculation";
    EXPECT_EQ (current_->keyFromName, "A minor");
    EXPECT_EQ (current_->keyOrigin, Origin::filename);
    EXPECT_TRUE (current_->sampleTypeCurrent);
    ASSERT_TRUE (current_->keyFits.known);
    // The stored text "A minor, C major" is split at the comma and keeps its order. A is 9
    // semitones above C and true stands for minor, so the two become { 9, true } and { 0, false }.
    EXPECT_EQ (current_->keyFits.value, (std::vector<KeyName> { { 9, true }, { 0, false } }));
    EXPECT_EQ (current_->labels, (std::vector<Label> { { "drums", "file_name" }, { "loop", "folder_path" } }));
    EXPECT_EQ (current_->form, "");

    // The 2.5 seconds were stored for this sample too, but under version 3 of audio-header. The
    // value is held back, and the reason names the version wanted, 4, not the one found.
    EXPECT_FALSE (older_->durationSeconds.has_value());
    EXPECT_EQ (older_->durationReason, "Rechenweg audio-header@4 nicht vermerkt");
    EXPECT_EQ (older_->tempoReason, "Rechenweg tempo-aus-dateiname@2 nicht vermerkt");
    EXPECT_FALSE (older_->keyFromName.has_value());
    EXPECT_FALSE (older_->keyOrigin.has_value());
    EXPECT_EQ (older_->keyReason, "Rechenweg tonart-aus-dateiname@2 nicht vermerkt");
    EXPECT_FALSE (older_->sampleTypeCurrent);
    EXPECT_FALSE (older_->keyFits.known) << "only key fits of version 1 are read";
    EXPECT_EQ (older_->keyFits.reason, "nicht gerechnet");
}

TEST_F (AudioReferences, ASampleInsideAnArchive)
{
    auto inArchive = instrumentSample ("/m/pack.zip/Drums/kick.wav");
    inArchive.external = "false";
    inArchive.archive = "/m/pack.zip";
    storeProject ("/m/archive.als", {}, {}, { inArchive });

    const auto references = load();
    ASSERT_EQ (references.size(), 1u);
    // The path is cut at the archive: "/m/pack.zip" becomes the holder and "Drums/kick.wav" the
    // path within it. For the external loop.wav above the holder is the project's file and the
    // path stays whole.
    EXPECT_EQ (references[0].holderPath, "/m/pack.zip");
    EXPECT_EQ (references[0].samplePath, "Drums/kick.wav");
    // The stored "false" does not come through as it is; the record has an empty text here.
    EXPECT_EQ (references[0].external, "");
    EXPECT_EQ (references[0].instrumentCount, 1);
    EXPECT_EQ (references[0].clipCount, 0);
}

TEST_F (AudioReferences, FailuresAreReported)
{
    storeProject ("/m/one.als", { externalAudio ("/s/a.wav") });
    // Both loads use the same vector, so its size at the end shows what the second one left in it.
    std::vector<AudioReference> references;
    denyReading (reader(), "project_calcs");
    EXPECT_TRUE (loadAudioReferences (reader(), references).contains ("prohibited"));
    // This ban replaces the one on project_calcs. The load now gets as far as the labels and fails
    // there, with the record of a.wav already in the list.
    denyReading (reader(), "sample_labels");
    EXPECT_TRUE (loadAudioReferences (reader(), references).contains ("prohibited"));
    EXPECT_EQ (references.size(), 1u) << "the records read before the labels stay";
    denyReading (reader(), {});
}
