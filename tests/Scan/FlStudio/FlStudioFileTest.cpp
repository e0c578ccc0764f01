/*
 * Reads FL Studio projects through readAnyProjectFile and checks the stored fields, findings,
 * sample paths, creation date and placeholder folders. Most songs are assembled event by event
 * with Flp and written to a fresh folder, while the last test reads saved projects from a fixture
 * folder. readPath is the common way in; its optional tree exposes the converted nodes and its
 * optional sample folders widen the search for audio. findingsOf turns the stored JSON back into
 * lines, so a test compares the whole list and an unexpected extra finding fails it too.
 */
#include "Scan/FlStudio/FlStudioFile.h"

#include "Core/AudioFixtures.h"
#include "Core/Formats/FlStudio/FlpBytes.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleFolders.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

#include <bit>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr, SampleFolders* folders = nullptr)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), folders, &noChoices, {}, tree);
}

/** "code: detail (count)" of each stored finding. */
std::vector<std::string> findingsOf (const tonvik::Project& project)
{
    std::vector<std::string> texts;
    // Expects a valid JSON array whose entries each carry code, detail and count, since the parsed
    // values are dereferenced directly.
    const auto read = tonvik::readJson (project.importFindings.data(), project.importFindings.size());
    for (const auto& finding : read.value->items)
        texts.push_back (*tonvik::jsonString (finding.member ("code")) + ": " + *tonvik::jsonString (finding.member ("detail")) + " ("
                         + std::to_string (*tonvik::jsonInteger (finding.member ("count"))) + ")");
    return texts;
}

Bytes kickWav()
{
    // 44100 frames at 44100 Hz make one second of sound.
    return pcmWav ({ 1, 1, 44100, 16 }, 44100);
}

/** A project at 960 ticks whose audio channel places "C:\Users\x\Samples\kick.wav" 4 beats long
    from 500 to 2500 ms into it. */
Bytes audioSong (std::uint32_t tempo)
{
    // The event takes thousandths of a beat per minute, so 120 is written as 120000. The item's
    // 3840 ticks at 960 per beat are 4 beats, which last 2000 ms at 120, exactly the window from
    // 500 to 2500 ms. At 130 they last about 1846 ms and no longer match the window.
    return Flp (960)
        .version ("20.8.4.2576")
        .event (156, tempo * 1000)
        .event (64, 0)
        .event (21, 4)
        .utf16 (196, "C:\\Users\\x\\Samples\\kick.wav")
        .data (233, flItem (0, 20480, 0, 3840, false, 500.0f, 2500.0f))
        .bytes();
}

TEST (FlStudioFile, ASongBecomesAProject)
{
    const auto file = freshFolder ("song") / "Song.flp";
    writeBytes (file, twoChannelSong());
    const auto result = readPath (file);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "flstudio");
    EXPECT_EQ (project.path, file.string());
    EXPECT_EQ (project.applicationName, "FL Studio");
    EXPECT_EQ (project.applicationVersion, "20.8.4.2576");
    EXPECT_EQ (project.tempo, "120");
    EXPECT_EQ (project.timeSigNum, "4");
    EXPECT_EQ (project.timeSigDen, "4");
    ASSERT_EQ (project.tracks.size(), 2u);
    EXPECT_EQ (project.tracks[1].name, "Bass");
    EXPECT_EQ (project.markers.size(), 1u);
    EXPECT_EQ (project.scenes.size(), 1u);
    EXPECT_EQ (findingsOf (project), (std::vector<std::string> { "marker_art_nicht_uebernommen: Art 5: 1 Marker (1)" }));
    // The song has no such event, so the date is absent with a reason instead of being zero or
    // taken from the file system.
    EXPECT_EQ (project.dateInFile, tonvik::Value<tonvik::FileDate>::none ("kein Ereignis 0xED"));
}

TEST (FlStudioFile, FailuresNameTheirStep)
{
    const auto folder = freshFolder ("failures");
    writeBytes (folder / "junk.flp", bytesOf ("not a project at all"));
    // The event stream itself is well formed, so this file gets past reading and fails only at
    // conversion, for want of a version event.
    writeBytes (folder / "old.flp", Flp().event (64, 0).bytes());

    // One case for each stage: opening the file, recognising its head, and converting its events.
    const std::pair<std::string, std::string> cases[] {
        { "missing.flp", "Datei nicht lesbar: " + (folder / "missing.flp").string() },
        { "junk.flp", "FL-Studio-Datei nicht lesbar: kein FLhd am Anfang" },
        { "old.flp", "FL Studio nicht umwandelbar: die FL-Fassung steht nicht in der Datei; ohne sie sind die Satzgroessen unbekannt" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_TRUE (result.error.starts_with (error)) << name << ": " << result.error;
        // A failed read must not leave a half-filled project behind.
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
}

TEST (FlStudioFile, AudioClipsFindTheirFileBesideTheProject)
{
    const auto folder = freshFolder ("audio");
    // The stored Windows path does not exist here; what matches is its tail, Samples and kick.wav,
    // beside the project.
    writeBytes (folder / "Samples" / "kick.wav", kickWav());
    writeBytes (folder / "Song.flp", audioSong (120));
    writeBytes (folder / "Slow.flp", audioSong (130));

    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Song.flp", &tree);
    ASSERT_EQ (result.error, "");
    const auto* clip = firstNamed (tree, "Clip");
    ASSERT_NE (clip, nullptr);
    EXPECT_EQ (*clip->findAttribute ("contentTimeUnit"), "seconds");
    // The window starts 500 ms into the sample, which is 0.5 in the clip's unit of seconds.
    EXPECT_EQ (*clip->findAttribute ("playStart"), "0.5");
    const auto* audioFile = firstNamed (*clip, "File");
    ASSERT_NE (audioFile, nullptr);
    EXPECT_EQ (*audioFile->findAttribute ("path"), (folder / "Samples" / "kick.wav").string());
    EXPECT_EQ (*audioFile->findAttribute ("external"), "true");
    EXPECT_TRUE (findingsOf (result.project).empty());
    EXPECT_TRUE (result.project.missingSamples.empty());
    ASSERT_EQ (result.project.sampleAnalyses.size(), 1u);

    // Here the clip length and the 2000 ms window disagree because of the tempo, so the offset is
    // kept but reported as unchecked.
    EXPECT_EQ (findingsOf (readPath (folder / "Slow.flp").project),
               (std::vector<std::string> { "fl_audio_versatz_ungeprueft: gedehnt oder bei anderem Tempo gesetzt: 1 (1)" }));

    // Removed only now, because both reads above need the sample in place.
    fs::remove (folder / "Samples" / "kick.wav");
    const auto missing = readPath (folder / "Song.flp");
    ASSERT_EQ (missing.error, "");
    EXPECT_EQ (findingsOf (missing.project), (std::vector<std::string> { "fl_audio_ohne_tonquelle: Datei nicht gefunden: 1 (1)" }));
    ASSERT_EQ (missing.project.missingSamples.size(), 1u);
    // The expected path is the bare file name directly beside the project, not the Samples folder
    // where the file used to be.
    EXPECT_EQ (missing.project.missingSamples[0].expectedPath, (folder / "kick.wav").string());
    // The song has a single clip, so the missing file is tied to index 0.
    EXPECT_EQ (missing.project.missingSamples[0].clipIndexes, (std::vector<std::uint64_t> { 0 }));
}

TEST (FlStudioFile, WhatTheSampleFoldersFindIsConvertedAgain)
{
    const auto library = freshFolder ("sample library");
    // The song stores kick.wav under a folder named Samples, so in Drums it can be found by its
    // file name but not by its folder.
    writeBytes (library / "Drums" / "kick.wav", kickWav());
    writeBytes (library / "Keys" / "piano.wav", kickWav());
    const auto folder = freshFolder ("project");
    // Two samples take two routes: channel 0 is an audio channel with a clip in the playlist,
    // while channel 1 is a sampler without one. The first must show up in the tree, the second
    // among the instrument samples.
    writeBytes (folder / "Song.flp", Flp (960)
                                         .version ("20.8.4.2576")
                                         .event (156, 120000)
                                         .event (64, 0)
                                         .event (21, 4)
                                         .utf16 (196, "C:\\Users\\x\\Samples\\kick.wav")
                                         .event (64, 1)
                                         .event (21, 0)
                                         .utf16 (203, "Piano")
                                         .utf16 (196, "D:\\Keys\\piano.wav")
                                         .data (233, flItem (0, 20480, 0, 3840))
                                         .bytes());
    SampleFolders folders ({ juce::File (library.string()) });
    tonvik::XmlNode tree;
    const auto result = readPath (folder / "Song.flp", &tree, &folders);
    ASSERT_EQ (result.error, "");
    const auto kick = (library / "Drums" / "kick.wav").string();
    EXPECT_EQ (*firstNamed (tree, "File")->findAttribute ("path"), kick);
    // The song's events give no sample rate, so this value shows that the conversion used the file
    // from the library.
    EXPECT_EQ (*firstNamed (tree, "Audio")->findAttribute ("sampleRate"), "44100") << "the found file's header";
    const auto& project = result.project;
    EXPECT_TRUE (project.missingSamples.empty());
    ASSERT_EQ (project.instrumentSamples.size(), 1u);
    EXPECT_EQ (project.instrumentSamples[0].path, (library / "Keys" / "piano.wav").string());
    EXPECT_EQ (project.instrumentSamples[0].device, "fl_sampler");
    // One find for the clip's sample and one for the sampler's.
    EXPECT_EQ (project.sampleFolderFinds.size(), 2u);
    EXPECT_TRUE (findingsOf (project).empty());
}

TEST (FlStudioFile, TheCreationDateIsNoLaterThanADayAfterTheFile)
{
    const auto folder = freshFolder ("date");
    const auto write = [&] (const char* name, std::int64_t seconds)
    {
        Bytes date;
        // The date is a double counting days from the end of 1899, where 25569 is 1 January 1970.
        // 1600086400 seconds are about 18519.5185 days, so about 44088.5185 is stored.
        put64 (date, std::bit_cast<std::uint64_t> (25569.0 + static_cast<double> (seconds) / 86400.0));
        // The event's data is 16 bytes long; the eight behind the date stay zero.
        date.resize (16, 0);
        const auto path = folder / name;
        writeBytes (path, Flp().version ("20.8.4").data (237, date).bytes());
        // Must follow the write, which would otherwise set the time to now. juce::Time counts
        // milliseconds, hence the factor 1000.
        juce::File (path.string()).setLastModificationTime (juce::Time (1600000000LL * 1000));
        return path;
    };
    // 86400 seconds are one day, and the limit is inclusive: exactly a day after the file is kept,
    // one second more is dropped with a reason.
    EXPECT_EQ (readPath (write ("kept.flp", 1600000000 + 86400)).project.dateInFile, tonvik::Value<tonvik::FileDate>::of ({ 1600086400, 0 }));
    EXPECT_EQ (readPath (write ("late.flp", 1600000000 + 86401)).project.dateInFile,
               tonvik::Value<tonvik::FileDate>::none ("Anlegedatum nach dem Dateidatum"));
}

TEST (FlStudioFile, PlaceholderRootsComeFromTheNewestInstallation)
{
    const auto applications = freshFolder ("Applications");
    const auto inner = [&] (const char* bundle) { return applications / bundle / "Contents" / "Resources" / "FL"; };
    // Compared as text, 21 would come after 2024, so the expected 2024 shows that the versions are
    // compared as numbers.
    for (const auto* bundle : { "FL Studio 20.app", "FL Studio 2024.app", "FL Studio 21.app" })
        fs::create_directories (inner (bundle) / "Data");
    // The highest number, but without a Data folder inside, so it must not count as an
    // installation.
    fs::create_directories (inner ("FL Studio 3000.app"));
    // Complete inside and with a high number, but its name does not fit the pattern.
    fs::create_directories (applications / "Other 5000.app" / "Contents" / "Resources" / "FL" / "Data");

    const auto roots = ProjectScan::flStudioRootsIn ({ juce::File (applications.string()) }, "FL Studio*.app", "Contents/Resources/FL");
    // The first placeholder stands for the Data folder, the second for the folder that holds it.
    const tonvik::flstudio::PlaceholderRoots expected { { "%FLStudioData%", (inner ("FL Studio 2024.app") / "Data").string() },
                                                        { "%FLStudioFactoryData%", inner ("FL Studio 2024.app").string() } };
    EXPECT_EQ (roots, expected);
    EXPECT_TRUE (ProjectScan::flStudioRootsIn ({ juce::File ((applications / "nowhere").string()) }, "FL Studio*.app", "").empty());
    // Without an installation placeholder paths simply stay missing.
    if (! juce::File ("/Applications").isDirectory())
    {
        // Asked only where /Applications is absent, since on a Mac the answer depends on what is
        // installed.
        EXPECT_TRUE (ProjectScan::flStudioPlaceholderRoots().empty());
    }
}

TEST (FlStudioFile, RealProjects)
{
    TONVIK_REQUIRE_FIXTURES (folder, "flstudio-flp");
    struct Expected
    {
        const char* name;
        const char* version;
        const char* tempo;
        std::size_t tracks;
        bool tempoAutomated;
    };
    for (const auto& [name, version, tempo, tracks, tempoAutomated] : { Expected { "dawtool-auto-basic.flp", "20.0.5.91", "120", 7, true },
                                                                        Expected { "dawtool-fl-markers.flp", "20.0.5.91", "130", 4, false },
                                                                        Expected { "pyflp-multi-channel.flp", "20.8.4.2576", "140", 2, false } })
    {
        const auto result = readPath (folder / name);
        ASSERT_EQ (result.error, "") << name;
        EXPECT_EQ (result.project.applicationVersion, version) << name;
        EXPECT_EQ (result.project.tempo, tempo) << name;
        EXPECT_EQ (result.project.tracks.size(), tracks) << name;
        // An automation clip moves the tempo of dawtool-auto-basic.flp.
        EXPECT_EQ (result.project.tempoAutomated, tempoAutomated) << name;
        // A missing half of the signature becomes empty text, so the comparison fails with a
        // readable value.
        EXPECT_EQ (result.project.timeSigNum.value_or ("") + "/" + result.project.timeSigDen.value_or (""), "4/4") << name;
    }
    // Three of its seven channels are automation and audio channels, which hold no sampler.
    const auto autoBasic = readPath (folder / "dawtool-auto-basic.flp");
    // Seven channels less those three leave four samplers.
    EXPECT_EQ (std::count_if (autoBasic.project.devices.begin(), autoBasic.project.devices.end(),
                              [] (const auto& device) { return device.name == "Sampler"; }),
               4);
}
} // namespace
