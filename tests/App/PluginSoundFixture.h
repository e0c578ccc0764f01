/*
 * Writes a DAWproject archive to disk, stores a matching song in the test library and hands tests
 * a running controller whose sheet lists that song. The archive comes first, because writing it
 * also fills the path, checksum and plugin choice from which the stored project, its devices and
 * the installed scan are made. A test then calls sheet(), which lets the controller's own
 * background work finish before it puts its scan and list in place. The lookups by track and
 * project read that list, so they need sheet() to have run.
 */
#pragma once

// A controller over a library project whose tracks play the VST3 test synth with settings
// stored in its DAWproject file, and an installed-plugin scan that holds the synth.
#include "ControllerFixture.h"
#include "App/Plugins/MainContentClipPluginPreview.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/Plugins/ClipPluginPreviewFeature.h"
#include "Library/ProjectBuilder.h"

#include "Core/ArchiveFixtures.h"
#include "Core/MusicDna/CalcList.h"
#include "Core/PluginStates/VstPreset.h"
#include "Core/Bytes/Sha256.h"
#include "Plugins/Hosting/PluginChildProcess.h"
#include "Plugins/PluginRows.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "TestPlugins/TestPluginKeys.h"
#include "UI/ExportSounds/ExportSoundUiProjects.h"

#include <algorithm>

namespace tonvik::test
{
inline juce::File testSynthBundle() { return juce::File (TONVIK_TEST_SYNTH_VST3); }

// Lays the keys out at an even step, each note sounding for half of it. Keys 36 and 38 with a step
// of 2.0 give a clip of length 4 with notes at 0 and 2, each lasting 1.
inline Clip synthClip (const std::string& track, const std::vector<int>& keys, double beatsEach)
{
    Clip clip;
    clip.trackDawId = track;
    clip.time = "0";
    clip.duration = std::to_string (beatsEach * (double) keys.size());
    auto& content = clip.contents.emplace_back();
    content.kind = ContentKind::notes;
    for (std::size_t i = 0; i < keys.size(); ++i)
    {
        Note note;
        note.time = std::to_string (beatsEach * (double) i);
        note.duration = std::to_string (beatsEach * 0.5);
        note.key = std::to_string (keys[i]);
        note.vel = "0.8";
        content.notes.push_back (note);
    }
    return clip;
}

/** What the scan would have found in the clip: its notes, for the MIDI tab's note picture. */
inline ClipAnalysis analysisOf (const Clip& clip)
{
    // Fields not set below keep the values of knownAnalysis and are thus equal for all clips. The
    // fingerprint has to differ, or the four tracks would not get rows of their own.
    auto analysis = knownAnalysis();
    // Clips of one fingerprint share a row of the MIDI tab.
    analysis.fingerprint = Value<std::string>::of ("fp-" + clip.trackDawId, Origin::computed);
    std::vector<UsedNote> used;
    for (const auto& note : clip.contents.at (0).notes)
    {
        UsedNote n;
        // Clip times are text in beats and become whole ticks, 960 to the beat, with any fraction
        // cut off. The second note of "t1" starts at beat 1 and lasts 0.5, which gives 960 and
        // 480.
        n.time = (std::int64_t) (std::stod (note.time.text()) * 960);
        n.duration = (std::int64_t) (std::stod (note.duration.text()) * 960);
        n.key = std::stoi (note.key.text());
        used.push_back (n);
    }
    analysis.noteCount = Value<std::int64_t>::of ((std::int64_t) used.size(), Origin::computed);
    analysis.usedNotes = Value<std::vector<UsedNote>>::of (used, Origin::computed);
    UsedExpressions expressions;
    expressions.notes = used;
    analysis.usedExpressions = Value<UsedExpressions>::of (expressions, Origin::computed);
    // A clip without a duration counts as 0 ticks; the 48 beats of "t1" give 46080.
    analysis.usedTicks = Value<std::int64_t>::of ((std::int64_t) (std::stod (clip.duration.value_or ("0")) * 960), Origin::computed);
    return analysis;
}

struct PluginSoundFixture : ControllerFixture
{
    /** Track "t1" ("Lead/Keys") plays 12 bars of notes, "t2" ("Stuck") one note on which the
        synth hangs, "t3" ("Two") has two instruments and cannot be told apart, "t4" ("Drums")
        has notes and no instrument. */
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this one has to stop by
        // itself.
        if (IsSkipped())
            return;
        if (juce::File::getSpecialLocation (juce::File::tempDirectory).getBytesFreeOnVolume() < 600LL * 1024 * 1024)
            GTEST_SKIP() << "the test disk has less than 600 MiB free";
        // Has to come before the song is built: until it succeeds, sourcePath, checksum and choice
        // are empty, and synthDevice would name no plugin.
        ASSERT_TRUE (writeSource());

        Project song;
        song.path = sourcePath.getFullPathName().toStdString();
        song.title = "Song";
        song.sourceFormat = "dawproject";
        song.sourceChecksum = checksum;
        song.tempo = "120";
        for (const auto& [dawId, name] : std::vector<std::pair<std::string, std::string>> {
                 { "t1", "Lead/Keys" }, { "t2", "Stuck" }, { "t3", "Two" }, { "t4", "Drums" } })
        {
            auto& track = song.tracks.emplace_back();
            track.dawId = dawId;
            track.name = name;
        }
        // 48 notes one beat apart fill 12 bars of four beats. The keys climb from 60 to 71 and
        // start over, so note 13 has key 61 again.
        std::vector<int> keys;
        for (int i = 0; i < 48; ++i)
            keys.push_back (60 + i % 12);
        song.clips = { synthClip ("t1", keys, 1.0), synthClip ("t2", { testplugins::hangKey }, 4.0),
                       synthClip ("t3", { 60 }, 4.0), synthClip ("t4", { 36, 38 }, 2.0) };
        for (const auto& clip : song.clips)
            song.clipAnalyses.push_back (analysisOf (clip));
        song.calcs = calcsInCode();
        // The slot is what ties a device to its place in the source file. "t1" and "t2" have one
        // instrument at slot 0, while the two on "t3" carry no slot and are otherwise equal.
        for (const char* track : { "t1", "t2" })
            song.devices.push_back (synthDevice (track, 0));
        song.devices.push_back (synthDevice ("t3", std::nullopt));
        song.devices.push_back (synthDevice ("t3", std::nullopt));
        uid = lib.storeProject (song);
        ASSERT_TRUE (uid.isNotEmpty());
    }

    ProjectDevice synthDevice (const std::string& track, std::optional<std::int32_t> slot) const
    {
        return instrumentOn (track, "vst3", "TonvikTestSynth", choice.pluginId, slot);
    }

    /** The synth's default settings at a loud level, in a DAWproject of the three tracks. */
    bool writeSource()
    {
        const juce::File folder (freshFolder ("state").string());
        const auto presetFile = folder.getChildFile ("default.vstpreset");
        PluginChildProcess child ({ tonvikExecutable().getFullPathName().toStdString(), "--vst3-default-state",
                                    testSynthBundle().getFullPathName().toStdString(), presetFile.getFullPathName().toStdString() },
                                  PluginChildProcess::Output::discarded);
        // A child that has not ended after 60 seconds fails the setup just as one with an error
        // code does.
        if (! child.waitForEnd (60000) || child.exitCode() != 0)
            return false;
        juce::MemoryBlock block;
        presetFile.loadFileAsData (block);
        VstPreset preset;
        if (! readVstPreset (static_cast<const std::uint8_t*> (block.getData()), block.getSize(), preset))
            return false;
        const std::vector<std::uint8_t> marker { 'T', 'V', 'K', 'S' };
        const auto at = std::search (preset.component.begin(), preset.component.end(), marker.begin(), marker.end());
        if (at == preset.component.end())
            return false;
        // Overwrites the byte right behind the four marker bytes. The change is made in the parsed
        // preset, so it reaches the archive only because the preset is written out again
        // afterwards.
        at[4] = 200;
        std::vector<std::uint8_t> bytes;
        writeVstPreset (preset, bytes);

        std::string xml = R"(<Project version="1.0"><Application name="Bitwig Studio" version="5"/><Structure>)";
        // All three tracks point to the same state entry, so one preset in the archive serves
        // them. "t4" is left out, as it has no instrument.
        for (const char* track : { "t1", "t2", "t3" })
            xml += std::string (R"(<Track id=")") + track + R"("><Channel><Devices><Vst3Plugin deviceID=")" + preset.classId
                 + R"(" deviceName="Synth" deviceRole="instrument"><State path="plugins/synth.vstpreset"/></Vst3Plugin>)"
                 + "</Devices></Channel></Track>";
        xml += "</Structure></Project>";
        ZipFixture zip;
        zip.entries.push_back ({ "project.xml", bytesOf (xml) });
        zip.entries.push_back ({ "plugins/synth.vstpreset", bytes });
        const auto archive = buildZip (zip);
        sourcePath = juce::File (freshFolder ("source").string()).getChildFile ("Song.dawproject");
        sourcePath.replaceWithData (archive.data(), archive.size());
        // Taken over the very bytes written to disk, so the stored project and its source file
        // agree.
        checksum = sha256Hex (archive.data(), archive.size());
        choice.format = "vst3";
        choice.pluginId = "vst3:" + preset.classId;
        choice.name = "TonvikTestSynth";
        return true;
    }

    InstalledPluginScan synthScan() const
    {
        InstalledPlugin plugin;
        plugin.format = "vst3";
        plugin.id = choice.pluginId;
        plugin.name = "TonvikTestSynth.vst3";
        plugin.nameKey = "tonviktestsynth";
        plugin.path = testSynthBundle().getFullPathName().toStdString();
        plugin.kind = PluginKind::instrument;
        InstalledPluginScan scan;
        scan.plugins = { plugin };
        scan.pluginsChecked = scan.audioUnitsChecked = true;
        return scan;
    }

    /** The controller with the synth installed, on the Plugins tab with the song's tracks on its
        sheet, as the sheet's load leaves them. */
    MainContent& sheet()
    {
        auto& made = make();
        made.setSize (1400, 900);
        const auto program = tonvikExecutable().getFullPathName().toStdString();
        made.pluginsForTest().wholeTrackProgram = program;
        made.pluginsForTest().pluginStateForTest().preview->renderProgram = program;
        made.clipPreviewForTest().clipPluginPreviewForTest()->clipPlayback.renderProgram = program;
        // The job holds its own copy of the scan, so a scan requested later in a test finds the
        // same synth.
        made.pluginsForTest().pluginScanForJob = [scan = synthScan()] { return scan; };
        // A scan asked for at the start would land over the one set here.
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! made.pluginsForTest().pluginScanRunningForTest(); }, 20000));
        made.pluginsForTest().pluginScanForTest() = synthScan();
        // The counts at the start choose a plugin for the sheet, whose load would land over the
        // list set here.
        EXPECT_TRUE (pumpMessagesUntil ([&]
        {
            // The counts are settled when none is running and the shown generation is the latest
            // one asked for. The empty pool adds that no sheet read is still at work.
            const auto& counted = made.pluginsForTest().pluginStateForTest();
            return ! counted.busy && counted.shownGeneration == made.pluginsForTest().pluginCountGenerationForTest()
                   && made.pluginsForTest().pluginSheetPoolForTest().getNumJobs() == 0;
        }, 20000));
        // Delivers messages that are already queued, so that none of them replaces the list after
        // it is set.
        pumpMessagesFor (100);
        auto& state = made.pluginsForTest().pluginStateForTest();
        EXPECT_EQ (querySoundSources (lib.library.reader(), choice, state.soundProjects, 0), "");
        EXPECT_EQ (state.soundProjects.size(), 1u);
        auto& list = made.pluginViewForTest().pluginSheet().soundList;
        // The view gets its rows from the same projects as the state, so the ids in both agree and
        // a row can be traced back to its track.
        list.setProjects (exportSoundUiProjects (state.soundProjects));
        list.setAllOpen (true);
        return made;
    }

    // An unknown name is recorded as a failure and answered with the first track, so the caller
    // still gets a valid reference; the project must have at least one track. The reference points
    // into the state's list and must not be kept once that list is read again.
    const SoundSourceTrack& track (MainContent& made, const std::string& name)
    {
        const auto& tracks = made.pluginsForTest().pluginStateForTest().soundProjects.at (0).tracks;
        const auto found = std::find_if (tracks.begin(), tracks.end(), [&] (const auto& t) { return t.name == name; });
        EXPECT_NE (found, tracks.end()) << name;
        return found != tracks.end() ? *found : tracks.front();
    }

    // Throws when the list is empty, as it is before sheet() has filled it.
    std::int64_t projectId (MainContent& made) { return made.pluginsForTest().pluginStateForTest().soundProjects.at (0).id; }

    juce::File sourcePath;
    std::string checksum;
    ExportInstrumentChoice choice;
    juce::String uid;
};
} // namespace tonvik::test
