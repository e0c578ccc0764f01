/*
 * Writes small tracker modules into fresh folders, reads them back through the general project
 * reader and compares tracks, sample headers and error texts. readPath is the way into that
 * reader, and analysisOf picks one sample's header values out of a result. The stream test goes
 * straight to sampleStream and TrackerModuleSamples instead, which must give the same bytes for
 * the same sample. The fixture modules come last, their clip count checked against the tree filled
 * by the same read.
 */
#include "Core/Formats/Tracker/ModuleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleStream.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {}, tree);
}

TEST (TrackerFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("failures");
    Bytes noise;
    // Bytes that look random but are the same on each run: i = 1 gives 7919 >> 3 = 989, stored as
    // 221. With 3000 of them the file is long enough to hold the tag that a ProTracker module
    // keeps at offset 1080.
    for (int i = 0; i < 3000; ++i)
        noise.push_back (static_cast<std::uint8_t> ((i * 7919) >> 3));
    writeBytes (folder / "noise.mod", noise);
    // The content is mptm under an .it name, and the expected error names the content's format, so
    // the extension alone does not decide.
    writeBytes (folder / "newer.it", mptmFile());

    const std::pair<std::string, std::string> cases[] {
        { "missing.xm", "Datei nicht lesbar: " + (folder / "missing.xm").string() },
        { "noise.mod", "Tracker-Datei nicht lesbar: Kein Tracker-Stück" },
        { "newer.it", "Tracker-Datei nicht lesbar: Tracker-Format nicht unterstützt: mptm" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, error) << name;
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
}

const tonvik::SampleAnalysis& analysisOf (const tonvik::Project& project, const std::string& path)
{
    // Static because a reference to it is returned. ADD_FAILURE marks the test as failed without
    // leaving it, so the caller goes on comparing with these default values.
    static const tonvik::SampleAnalysis none;
    for (const auto& [key, analysis] : project.sampleAnalyses)
        if (key == path)
            return analysis;
    ADD_FAILURE() << "no sample " << path;
    return none;
}

TEST (TrackerFile, ModulesBecomeProjectsWhoseSampleHeadersComeFromTheModule)
{
    const auto folder = freshFolder ("modules");
    ModuleSpec spec;
    // The third number is the channel, counted from 0: the second cell sits in channel 2 and comes
    // back as tracker_track_2 with the name "3". Channel 1 has no cell and gets no track, so
    // position 1 in the track list is not channel 1.
    spec.cells = { { 0, 0, 0, 61, 1 }, { 0, 4, 2, 61, 2 } };
    spec.samples = { SampleSpec { "kick", rampValues (16726) }, SampleSpec { "", rampValues (100) } };
    writeBytes (folder / "song.mod", modFile (spec));
    // A copy, since song.mod is expected to show 8363 Hz and these two formats store a rate per
    // sample: 16000 for the first, 0 for the second to stand for an unknown one.
    auto stored = spec;
    stored.samples[0].rate = 16000;
    stored.samples[1].rate = 0;
    writeBytes (folder / "song.s3m", s3mFile (stored));
    writeBytes (folder / "song.it", itFile (stored));

    const auto mod = readPath (folder / "song.mod");
    ASSERT_EQ (mod.error, "");
    const auto& project = mod.project;
    EXPECT_EQ (project.sourceFormat, "tracker");
    EXPECT_EQ (project.applicationName, "Generic ProTracker or compatible");
    ASSERT_EQ (project.tracks.size(), 2u);
    EXPECT_EQ (project.tracks[1].dawId, "tracker_track_2");
    EXPECT_EQ (project.tracks[1].name, "3");
    ASSERT_EQ (project.instrumentSamples.size(), 2u);
    EXPECT_EQ (project.instrumentSamples[0].path, "sample/01 kick.wav");
    EXPECT_EQ (project.instrumentSamples[0].trackDawId, "tracker_track_0");

    const auto& kick = analysisOf (project, "sample/01 kick.wav");
    // 16726 values / 8363 Hz = 2.0 seconds exactly. Rate and duration count as computed for a MOD,
    // while the channel count counts as read from the file.
    EXPECT_EQ (kick.headerDuration, tonvik::Value<double>::of (2.0, tonvik::Origin::computed));
    EXPECT_EQ (kick.headerSampleRate, tonvik::Value<std::int32_t>::of (8363, tonvik::Origin::computed));
    EXPECT_EQ (kick.headerChannels, tonvik::Value<std::int32_t>::of (1, tonvik::Origin::file));
    EXPECT_EQ (std::count (project.calcs.begin(), project.calcs.end(), tonvik::CalcRun { "audio-header", 4 }), 1);

    for (const auto* name : { "song.it", "song.s3m" })
    {
        const auto read = readPath (folder / name);
        ASSERT_EQ (read.error, "") << name;
        const auto& stores = analysisOf (read.project, "sample/01 kick.wav");
        EXPECT_EQ (stores.headerSampleRate, tonvik::Value<std::int32_t>::of (16000, tonvik::Origin::file)) << name;
        EXPECT_EQ (stores.headerDuration.origin, tonvik::Origin::file) << name;
        const auto& noRate = analysisOf (read.project, "sample/02 Sample 02.wav");
        // Without a rate the length in seconds cannot be worked out, and rate and channel count
        // are given up with it, for the same reason text.
        EXPECT_FALSE (noRate.headerDuration.known) << name;
        EXPECT_EQ (noRate.headerDuration.reason, "Tracker-Sample ohne bekannte Abtastrate") << name;
        EXPECT_EQ (noRate.headerSampleRate.reason, "Tracker-Sample ohne bekannte Abtastrate") << name;
        EXPECT_EQ (noRate.headerChannels.reason, "Tracker-Sample ohne bekannte Abtastrate") << name;
    }
}

TEST (TrackerFile, EachSampleOpensAsAWavFileOfItsOwn)
{
    const auto folder = freshFolder ("streams");
    ModuleSpec spec;
    spec.cells = { { 0, 0, 0, 61, 1 } };
    SampleSpec looped { "loop", rampValues (1000), 16, 2, 22050 };
    // Two channels share the values, so 2000 of them make the 1000 frames expected below.
    looped.values = rampValues (2000);
    for (auto& value : looped.values)
        value *= 300;
    looped.loopStart = 10;
    looped.loopEnd = 900;
    spec.samples = { looped };
    writeBytes (folder / "song.it", itFile (spec));
    const auto module = juce::File ((folder / "song.it").string());

    auto sample = tonvik::sampleStream (module, "sample/01 loop.wav", false);
    ASSERT_NE (sample.stream, nullptr) << sample.error;
    juce::WavAudioFormat wav;
    // The reader takes over the stream, and the true has it deleted if opening fails.
    // sample.stream is null from here on, so the byte comparison below opens a new one.
    std::unique_ptr<juce::AudioFormatReader> reader (wav.createReaderFor (sample.stream.release(), true));
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->lengthInSamples, 1000);
    EXPECT_EQ (reader->numChannels, 2u);
    EXPECT_EQ (reader->sampleRate, 22050.0);
    EXPECT_EQ (reader->bitsPerSample, 16u);
    EXPECT_EQ (reader->metadataValues["Loop0Start"], "10");
    // The module's loop end is the first frame after the loop, the WAV's is the last one inside
    // it: 900 becomes 899.
    EXPECT_EQ (reader->metadataValues["Loop0End"], "899");

    // The module has one sample, so 02 names nothing; the second entry has no number and the third
    // no folder.
    for (const auto* entry : { "sample/02 none.wav", "sample/x loop.wav", "loop.wav" })
        EXPECT_EQ (tonvik::sampleStream (module, entry, false).error, "the archive does not contain this entry") << entry;

    // The module read once gives every slot as sampleStream does, also after the file is gone.
    const auto bytesOf = [] (tonvik::SampleStream opened)
    {
        juce::MemoryBlock block;
        if (opened.stream != nullptr)
            opened.stream->readIntoMemoryBlock (block);
        return block;
    };
    const tonvik::TrackerModuleSamples once (module);
    const auto expected = bytesOf (tonvik::sampleStream (module, "sample/01 loop.wav", false));
    // bytesOf turns a failed opening into an empty block, so without this check two failures would
    // compare as equal.
    ASSERT_GT (expected.getSize(), 0u);
    // Has to follow the making of both `once` and `expected`, which need the file. An object made
    // after this point finds no file and says so through entry.
    ASSERT_TRUE (module.deleteFile());
    EXPECT_EQ (bytesOf (once.entry ("sample/01 loop.wav")), expected);
    for (const auto* entry : { "sample/02 none.wav", "sample/x loop.wav", "loop.wav" })
        EXPECT_EQ (once.entry (entry).error, "the archive does not contain this entry") << entry;
    EXPECT_EQ (tonvik::TrackerModuleSamples (module).entry ("sample/01 loop.wav").error, "the project file is gone");
}

/** The nine fixture files with tracker extensions, with what their SOURCES.md says. */
const std::pair<const char*, std::pair<const char*, std::size_t>> realModules[] = {
    { "tecnoballz-high-score.mod", { "Generic ProTracker or compatible", 4 } },
    { "freedroid-starpaws.mod", { "Generic MOD-compatible Tracker", 6 } },
    { "open-invaders-hiscore.mod", { "Generic ProTracker or compatible", 4 } },
    { "tuxtype-game3.mod", { "Generic ProTracker or compatible", 4 } },
    { "njam-dali.xm", { "rst's SoundTracker", 4 } },
    { "njam-ritam.s3m", { "Scream Tracker 3.20 (SB)", 16 } },
    { "pingus-gd-matth.it", { "Impulse Tracker 2.14p1", 4 } },
    { "pingus-success_2.it", { "ModPlug Tracker 1.09 - 1.16", 5 } },
    { "biniax2-biniax_common02.it", { "ModPlug Tracker 1.09 - 1.16", 4 } },
};

std::size_t countNamed (const tonvik::XmlNode& node, const std::string& name)
{
    std::size_t count = node.name == name ? 1 : 0;
    for (const auto& child : node.children)
        count += countNamed (child, name);
    return count;
}

TEST (TrackerFile, RealModulesReadWithOneTrackPerChannelThatPlays)
{
    TONVIK_REQUIRE_FIXTURES (folder, "tracker-modules");
    for (const auto& [file, expected] : realModules)
    {
        tonvik::XmlNode tree;
        const auto result = readPath (folder / file, &tree);
        ASSERT_EQ (result.error, "") << file;
        EXPECT_EQ (result.project.applicationName, expected.first) << file;
        // An upper bound, because the number is the module's channel count and a channel in which
        // nothing plays gets no track.
        EXPECT_LE (result.project.tracks.size(), expected.second) << file;
        // One clip is expected per "Clips" element and one per "ClipSlot"; countNamed compares
        // whole names, so no element is counted in both sums.
        EXPECT_EQ (result.project.clips.size(), countNamed (tree, "Clips") + countNamed (tree, "ClipSlot")) << file;
    }

    // Their content would read, but neither extension is a tracker's.
    for (const auto* file : { "pachi-stage2.stm", "powermanga-music_menu.zik" })
        EXPECT_EQ (readPath (folder / file).error, std::string ("Unbekannte Endung: ") + file);
}
} // namespace
