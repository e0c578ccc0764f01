/*
 * Exports whole plans into scratch folders and checks both what comes back (error, counts,
 * omission texts) and what lies on disk. Where an export should succeed, the empty error is
 * asserted first, because the counts mean little after a failed run. The order of omission entries
 * matters too: those the plan already carried come before those the export adds. The case with a
 * damaged template uses a second entry point that takes the templates as an argument.
 */
#include "Export/LogicWriterFixtures.h"

#include "Core/Encoders/Logic/LogicTemplates.h"

#include <gtest/gtest.h>

using namespace writerTest;
using namespace logicTest;
namespace ex = tonvikExport;

namespace
{
/** Keeps the log lines written while it lives. */
struct CapturedLog : juce::Logger
{
    // JUCE keeps a plain pointer to the current logger and does not own it, so the object must
    // unregister itself before it dies. Afterwards no logger is set at all.
    CapturedLog() { juce::Logger::setCurrentLogger (this); }
    ~CapturedLog() override { juce::Logger::setCurrentLogger (nullptr); }
    void logMessage (const juce::String& message) override { lines.add (message); }
    juce::StringArray lines;
};

// The name also serves as the track's id, which plug-in states refer to. Notes lie one beat apart,
// last half a beat and rise by one pitch: 3 notes from 60 give 60, 61 and 62 at beats 0, 1 and 2.
ex::Track midiTrack (std::string name, int notes, int firstPitch)
{
    auto t = track (name, name);
    for (int i = 0; i < notes; ++i)
        t.notes.push_back (note (i, 0.5, firstPitch + i));
    return t;
}

juce::File packageIn (const char* hint)
{
    return freshFolder (hint).getChildFile ("Song.logicx");
}
} // namespace

TEST (LogicProjectWriter, APackageOfMidiAndAudioTracksParsesAndWritesBackAlike)
{
    const auto folder = freshFolder ("logic-structure");
    const auto loop = audioFile (folder.getChildFile ("src/loop.wav"), 44100, 1.0);
    auto p = plan();
    p.markers = { { 0, "Intro" }, { 8, "Drop" } };
    p.tracks = { midiTrack ("Keys", 7, 60), midiTrack ("Bass", 5, 36), audioTrack ("Loops", "loops", loop, 4) };
    const auto package = folder.getChildFile ("Song.logicx");

    const auto result = writeLogicProject (p, "Song", package);
    ASSERT_EQ (result.error, "");
    // 7 + 5 notes and 1 audio region make 13; the two markers are not counted.
    EXPECT_EQ (result.itemCount, 13);
    EXPECT_EQ (result.audioRegionCount, 1);
    EXPECT_EQ (result.leftOutNoteCount, 0);
    // The message is built only when the check fails, so front() is not called on an empty list.
    EXPECT_TRUE (result.omitted.empty()) << texts (result.omitted).front();

    const auto audio = package.getChildFile ("Media/Audio Files");
    EXPECT_EQ (audio.getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_TRUE (audio.getChildFile ("loop.wav").hasIdenticalContentTo (loop));

    juce::MemoryBlock bytes;
    ASSERT_TRUE (package.getChildFile ("Alternatives/000/ProjectData").loadFileAsData (bytes));
    const auto parsed = projectData (package);
    ASSERT_EQ (parsed.error, "");
    // Reading and writing back must reproduce every byte. The expected string is built with an
    // explicit size, because binary data may hold zero bytes, at which a plain C string would end.
    EXPECT_EQ (tonvik::writeLogicFile (parsed), std::string (static_cast<const char*> (bytes.getData()), bytes.getSize()));

    // A separate program reads the package as well, so the check does not rest on the test's own
    // parsing alone. Its note count is 12, as the audio region is no note.
    const auto read = run ({ TONVIK_INSPECT, package.getFullPathName() });
    const auto inspected = juce::JSON::parse (read.output);
    EXPECT_EQ (read.exitCode, 0) << read.output;
    EXPECT_EQ (inspected["format"].toString(), "logic");
    EXPECT_EQ (inspected["error"], juce::var()) << read.output;
    EXPECT_EQ (static_cast<int> (inspected["notes"]), 12);
    EXPECT_EQ (static_cast<int> (inspected["markers"]), 2);
    // The plan lists Loops last, yet it is read between the two MIDI tracks; the names do not
    // follow plan order here.
    EXPECT_EQ (juce::JSON::toString (inspected["trackNames"], true), R"(["Keys", "Loops", "Bass"])");
}

TEST (LogicProjectWriter, OneSourceUsedThriceIsPlacedOnceAndLevelsAboveSixDecibelsAreLimited)
{
    const auto folder = freshFolder ("logic-shared");
    const auto hit = audioFile (folder.getChildFile ("hit.wav"), 48000);
    auto drums = audioTrack ("Drums", "drums", hit);
    // The track already has one section of this file, so these two make three regions. Together
    // with the single note that gives 4 items, while the media folder still holds one copy.
    drums.audioSections.push_back (section (hit, 2, 3, 0, 0.5));
    drums.audioSections.push_back (section (hit, 4, 5, 0, 0.5));
    // A gain of 4.0 is about +12 dB (20 times log10 of 4) and gets limited with an entry. The 0.5
    // on the other track lies about 6 dB below unity and causes none.
    drums.volume = 4.0;
    auto keys = midiTrack ("Keys", 1, 60);
    keys.volume = 0.5;
    auto p = plan();
    p.omitted = { { "Clip", "Plan's own", "track Keys" } };
    p.tracks = { keys, drums };

    const auto package = folder.getChildFile ("Song.logicx");
    const auto result = writeLogicProject (p, "Song", package);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.audioRegionCount, 3);
    EXPECT_EQ (result.itemCount, 4);
    EXPECT_EQ (package.getChildFile ("Media/Audio Files").getNumberOfChildFiles (juce::File::findFiles), 1);
    EXPECT_EQ (texts (result.omitted), (std::vector<std::string> { "Clip | Plan's own | track Keys",
                                                                   "Drums | Volume above +6 dB was limited to +6 dB" }));
}

TEST (LogicProjectWriter, PluginsArePlacedOrReportedWithTheirReasons)
{
    auto p = plan();
    p.tracks = { midiTrack ("Keys", 2, 60), track ("Silent", "silent") };
    const std::string preset = "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>type</key><integer>1635085685</integer>"
                               "<key>subtype</key><integer>1</integer><key>manufacturer</key><integer>2</integer></dict></plist>";
    auto au = pluginState ("Keys", 0, "au", "Synth", { preset.begin(), preset.end() }, "instrument");
    auto vst = pluginState ("Keys", 1, "vst3", "Chorus");
    // Its track has no notes and is left out, so no written track can take the effect. It still
    // must not vanish silently, hence the entry without a track name.
    auto lost = pluginState ("silent", 0, "au", "Lost");
    p.pluginStates = { au, vst, lost };
    // Such devices are only counted and have no name to report, so the entry says just "Plug-in".
    p.omittedPluginDevices = 1;

    const auto result = writeLogicProject (p, "Song", packageIn ("logic-plugins"));
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (result.pluginCount, 1) << texts (result.omitted).front();
    EXPECT_EQ (texts (result.omitted), (std::vector<std::string> {
                                           "Silent | Logic export: tracks without notes were left out",
                                           "Chorus | Logic export: Logic loads Audio Units only | track Keys",
                                           "Lost | Logic export: this kind of plug-in is not written yet",
                                           "Plug-in | Logic export: this kind of plug-in is not written yet" }));
}

TEST (LogicProjectWriter, FailuresStopWithTheirTextAndKeepWhatWasGatheredSoFar)
{
    CapturedLog log;
    const auto folder = freshFolder ("logic-fail");
    const auto hit = audioFile (folder.getChildFile ("hit.wav"), 44100);

    auto p = plan();
    // A tempo of 0 stops the export at the timeline, by which time the package folder has already
    // been started.
    p.baseTempo = 0;
    p.omitted = { { "Project", "Plan's own", {} } };
    auto timelinePackage = folder.getChildFile ("Timeline.logicx");
    auto result = writeLogicProject (p, "Song", timelinePackage);
    EXPECT_EQ (result.error, "The Logic project timeline could not be created");
    EXPECT_EQ (texts (result.omitted), (std::vector<std::string> { "Project | Plan's own" }));
    // These checks fix the order of writing: the two property lists exist before the timeline is
    // built, while the project data and metadata come only after it.
    EXPECT_TRUE (timelinePackage.getChildFile ("Resources/ProjectInformation.plist").existsAsFile());
    EXPECT_TRUE (timelinePackage.getChildFile ("Alternatives/000/DisplayState.plist").existsAsFile());
    EXPECT_FALSE (timelinePackage.getChildFile ("Alternatives/000/ProjectData").exists());
    EXPECT_FALSE (timelinePackage.getChildFile ("Alternatives/000/MetaData.plist").exists());

    auto templates = tonvik::logicTemplates();
    // With this template emptied, a plan with two audio tracks cannot be built.
    templates.plusOneAudio = {};
    // A fresh plan is needed, since the zero tempo of the first half would make this export fail
    // as well.
    p = plan();
    p.tracks = { audioTrack ("One", "one", hit), audioTrack ("Two", "two", hit) };
    result = writeLogicProjectFrom (p, folder.getChildFile ("Tracks.logicx"), templates);
    EXPECT_EQ (result.error, "The Logic project tracks could not be created");
    // The returned error is general; the cause and the track count reach only the log.
    const auto logged = log.lines.joinIntoString ("\n");
    EXPECT_TRUE (logged.contains ("Logic export | audio tracks 2 | audio tracks need the unchanged template")) << logged;
}

TEST (LogicProjectWriter, TheTempoEntryNamesOnlyWhatWasLeftOut)
{
    // A change past Logic's last tick cannot be carried; whether the others were written
    // decides what its entry says.
    const auto late = tempoPoint ("5000000", "100");
    // At 960 ticks to a beat, beat 5000000 would be tick 4800000000, beyond the last usable tick
    // 2147445247. One change that was written, even at beat 0, turns the entry into "some"; with
    // none written, the whole feature is reported as missing.
    const std::pair<std::vector<tonvik::TempoChange>, const char*> cases[] = {
        { { tempoPoint ("8", "140"), late }, "Logic export: some tempo changes could not be written" },
        { { tempoPoint ("0", "90"), late }, "Logic export: some tempo changes could not be written" },
        { { late }, "Logic export: tempo changes follow later" },
        { { tempoPoint ("8", "140") }, nullptr },
    };
    for (const auto& [changes, reason] : cases)
    {
        auto p = plan();
        p.tempoAutomated = true;
        p.tempoChanges = changes;
        p.tracks = { midiTrack ("Keys", 2, 60) };
        const auto result = writeLogicProject (p, "Song", packageIn ("logic-tempo-entry"));
        ASSERT_EQ (result.error, "");
        // A null reason means that no entry is expected. It has to be tested first, because adding
        // a null pointer to a std::string is undefined.
        if (reason == nullptr)
            EXPECT_TRUE (result.omitted.empty()) << texts (result.omitted).front();
        else
            EXPECT_EQ (texts (result.omitted), std::vector<std::string> { std::string ("Tempo changes | ") + reason });
    }
}
