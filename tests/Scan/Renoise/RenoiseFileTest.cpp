/*
 * Reads .xrns songs through ProjectScan::readAnyProjectFile, so that reading, conversion and
 * sample analysis are checked together from the outside. Songs are either assembled from a
 * SongSpec, packed by xrnsOf and written to a fresh folder, or taken from the renoise-xrns
 * fixtures. The results are judged by the exact error text, the resulting Project and the finding
 * words in importFindings.
 */
#include "Core/Formats/Renoise/SongFixtures.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleStream.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

ProjectScan::FileResult readPath (const fs::path& path)
{
    // The table is handed over by address, so it needs a name and has to live until the read
    // returns.
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {});
}

/** A sequencer track inside `depth` groups, each group one level further out. */
std::string nestedTracks (int depth)
{
    // Levels fall towards the outside and each group follows its content: for depth 2 the list
    // holds the sequencer track at level 2, then a group at level 1, then one at level 0. That
    // makes depth + 1 entries side by side in one Tracks element; the nesting lies in the numbers,
    // not in the XML.
    std::string tracks = element ("SequencerTrack", element ("GroupNestingLevel", std::to_string (depth)));
    for (int level = depth - 1; level >= 0; --level)
        tracks += element ("SequencerGroupTrack", element ("GroupNestingLevel", std::to_string (level)));
    return element ("Tracks", tracks);
}

TEST (RenoiseFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("failures");
    writeText (folder / "junk.xrns", "not a zip archive");
    SongSpec deep;
    // 205 groups exceed the limit of 200 levels named in the expected error. The archive and its
    // song text stay well formed, so the failure comes from the check after conversion and not
    // from the reader.
    deep.tracks = nestedTracks (205);
    writeBytes (folder / "deep.xrns", xrnsOf (songText (deep)));

    const std::pair<std::string, std::string> cases[] {
        { "missing.xrns", "Datei nicht lesbar: " + (folder / "missing.xrns").string() },
        { "junk.xrns", "Renoise file not readable: not a Renoise song file" },
        // The check's only problem with such a song; no count of further ones follows it.
        { "deep.xrns", "Umgewandeltes Projekt nicht lesbar: <Track>: nested deeper than 200 levels" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, error) << name;
        // A failed read must hand back a default Project, with nothing left over from the steps
        // that did succeed.
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
}

TEST (RenoiseFile, ASongBecomesAProjectWithItsDevicesSamplesAndFindings)
{
    const auto folder = freshFolder ("songs");
    SongSpec spec;
    // This number comes back as applicationVersion and brings the finding renoise_neuere_fassung,
    // which the fixture songs with version 63 must not carry.
    spec.docVersion = 70;
    spec.instruments = element ("Instruments", element ("Instrument", element ("Name", "Drums")
                                                                           + element ("PluginGenerator", element ("PluginDevice", element ("PluginType", "VST")
                                                                                                                                    + element ("PluginDisplayName", "Synth")))
                                                                           + element ("SampleGenerator", element ("Samples", element ("Sample", element ("Name", "Kick"))
                                                                                                                           + element ("Sample", element ("Name", "Snare"))))));
    // Two lines share index 0, the duplicate behind the finding renoise_zeile_doppelt looked up
    // below.
    spec.patterns = pattern ("16", patternTrack (line ("0", noteColumn ("C-4", "00")) + line ("0", noteColumn ("C-4", "00")) + line ("4", noteColumn ("D-4", "00"))));
    spec.sequence = sequence (entry ("0"));
    const auto kick = "SampleData/Instrument00 (Drums)/Sample00 (Kick).wav";
    const auto snare = "SampleData/Instrument00 (Drums)/Sample01 (Snare).wav";
    // The kick is a real wave of 22050 frames at 44100 Hz, hence 0.5 seconds. The snare starts
    // with RIFF but holds no wave, so its duration has to stay unknown without failing the whole
    // song.
    writeBytes (folder / "song.xrns", xrnsOf (songText (spec), { { kick, sineWav (2, 22050, 44100.0) }, { snare, bytesOf ("RIFF but no wave") } }));

    const auto result = readPath (folder / "song.xrns");
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "renoise");
    EXPECT_EQ (project.applicationName, "Renoise");
    EXPECT_EQ (project.applicationVersion, "70");
    ASSERT_EQ (project.devices.size(), 1u);
    EXPECT_EQ (project.devices[0].name, "Synth");
    EXPECT_EQ (project.devices[0].trackDawId, "renoise_track_0");

    // The indexing below relies on this count, so a mismatch ends the test here.
    ASSERT_EQ (project.instrumentSamples.size(), 2u);
    for (const auto& sample : project.instrumentSamples)
        EXPECT_FALSE (sample.archive) << "no sample keeps an archive part";
    EXPECT_EQ (project.instrumentSamples[0].path, kick);
    EXPECT_EQ (project.instrumentSamples[0].external, "false");
    for (const auto& [path, analysis] : project.sampleAnalyses)
    {
        if (path == kick)
        {
            EXPECT_EQ (analysis.headerSampleRate, tonvik::Value<std::int32_t>::of (44100));
            EXPECT_EQ (analysis.headerChannels, tonvik::Value<std::int32_t>::of (2));
            EXPECT_EQ (analysis.headerDuration, tonvik::Value<double>::of (0.5));
        }
        else
        {
            EXPECT_FALSE (analysis.headerDuration.known) << path;
        }
    }

    // The converter's findings stand before the reader's.
    const auto& findings = project.importFindings;
    // Each find gives a position in the one findings text, so comparing positions compares the
    // order of the findings.
    const auto converter = findings.find ("renoise_szene_notenende");
    const auto reader = findings.find ("renoise_zeile_doppelt");
    const auto newer = findings.find ("renoise_neuere_fassung");
    ASSERT_NE (converter, std::string::npos) << findings;
    ASSERT_NE (reader, std::string::npos) << findings;
    EXPECT_LT (converter, reader);
    EXPECT_LT (reader, newer);

    // The stored path is the sample's entry name inside the .xrns, so the song file and that name
    // are enough to open it again.
    auto stream = tonvik::sampleStream (juce::File ((folder / "song.xrns").string()), kick, false);
    EXPECT_NE (stream.stream, nullptr) << "the sample opens inside the song: " << stream.error;
}

TEST (RenoiseFile, RealSongsReadWithTheirSequencerTracks)
{
    TONVIK_REQUIRE_FIXTURES (folder, "renoise-xrns");
    const std::pair<const char*, std::size_t> songs[] = {
        { "xrns2xmod-empty_xm.xrns", 4 },         { "xrns2xmod-test_multi_columns.xrns", 3 }, { "xrns2xmod-test_delay_column.xrns", 4 },
        { "xrns2xmod-test_panning_column.xrns", 4 }, { "xrns2xmod-empty_mod.xrns", 4 },
    };
    for (const auto& [file, tracks] : songs)
    {
        const auto result = readPath (folder / file);
        // A song that cannot be read ends the whole test, since the checks after it would only
        // describe an empty project.
        ASSERT_EQ (result.error, "") << file;
        EXPECT_EQ (result.project.applicationName, "Renoise") << file;
        EXPECT_EQ (result.project.applicationVersion, "63") << file;
        EXPECT_EQ (result.project.tempo, "125") << file;
        EXPECT_EQ (result.project.tracks.size(), tracks) << file;
        EXPECT_EQ (result.project.importFindings.find ("renoise_neuere_fassung"), std::string::npos) << file;
        for (const auto& [path, analysis] : result.project.sampleAnalyses)
            EXPECT_TRUE (analysis.headerDuration.known) << file << ": " << path << ": " << analysis.headerDuration.reason;
    }
}
} // namespace
