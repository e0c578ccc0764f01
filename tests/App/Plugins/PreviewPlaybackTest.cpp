// Track and default-sound previews rendered through a stand-in render program (and once through
// the real program and the test synth), joined, kept, bounded and played on the sample player.
#include "Audio/AudioTestSupport.h"
#include "Audio/SampleFixtures.h"
#include "App/FakeRenderer.h"
#include "Library/ProjectBuilder.h"
#include "Plugins/PluginRows.h"
#include "Plugins/SourceProjects.h"
#include "Support/LogCapture.h"

#include "App/Plugins/PreviewPlayback.h"
#include "App/Plugins/PreviewRequests.h"
#include "Plugins/Preview/PreviewCache.h"
#include "Plugins/Preview/PreviewNotes.h"
#include "Plugins/Preview/PreviewNotesWindow.h"
#include "UI/Export/ExportSoundPicker.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cmath>
#include <filesystem>
#include <limits>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

juce::File folderFor (const std::string& hint)
{
    return juce::File (freshFolder (hint).string());
}

/** Every report a playback gives, one text a call. */
struct RecordingDisplay final : PreviewDisplay
{
    // Writes one text per report, such as "state -1 [Preparing preview] playing", so tests can
    // compare whole sequences. Track -1 stands for the plugin's default sound.
    void setPreviewState (std::int64_t track, const juce::String& text, bool playing) override
    {
        calls.add ("state " + juce::String (track) + " [" + text + "] " + (playing ? "playing" : "stopped"));
    }
    // Kept out of calls, because the number of playhead reports depends on timing and would upset
    // the exact comparisons.
    void setPreviewPlayhead (std::int64_t track, double fraction) override
    {
        playheads.push_back (fraction);
        lastPlayheadTrack = track;
    }
    // Only the track goes into the text; the seconds are kept as a number, so they can be compared
    // without formatting.
    void setPreviewLength (std::int64_t track, double seconds) override
    {
        calls.add ("length " + juce::String (track));
        length = seconds;
    }

    // Matches a whole report, not a part of one.
    bool saw (const juce::String& call) const { return calls.contains (call); }

    juce::StringArray calls;
    std::vector<double> playheads;
    std::int64_t lastPlayheadTrack = 0;
    double length = 0;
};

// Gives the same choice at each call, so a repeated start finds the same cached render. Tests that
// need a different sound change pluginId.
ExportInstrumentChoice synthChoice()
{
    ExportInstrumentChoice choice;
    choice.format = "vst3";
    choice.pluginId = std::string ("vst3:") + synthClassId;
    choice.name = "Synth";
    return choice;
}

struct PreviewPlaybackTest : ::testing::Test
{
    PreviewPlaybackTest()
    {
        // The prefix marks the player keys that belong to this playback, which is how it tells its
        // own sound from others on the shared player.
        playback = std::make_unique<PreviewPlayback> (player, data, PreviewPlayback::exportSoundKeyPrefix, false);
        playback->renderProgram = renderer.program.getFullPathName().toStdString();
    }

    juce::File cache() const { return previewCacheDirectory (data); }

    // Waits for the render to end, whether it succeeded or not, and says nothing about sound.
    // False means 20 seconds went by.
    bool settled() { return pumpMessagesUntil ([this] { return ! playback->runningForTest(); }, 20000); }

    // Waits until the player has one of this playback's keys; a master or a plugin sheet preview
    // has another prefix and does not count.
    bool playing() { return pumpMessagesUntil ([this] { return player.playingKey().startsWith (PreviewPlayback::exportSoundKeyPrefix); }, 20000); }

    // The order of these members matters: setup uses the settings, player uses setup, and playback
    // uses player. Destruction runs backwards, so playback goes first, while the display and
    // player it reports to still exist.
    SettingsLibrary settings;
    std::unique_ptr<AudioSetup> setup = offlineSetup (settings.config);
    SamplePlayer player { *setup };
    juce::File data = folderFor ("data");
    FakeRenderer renderer;
    RecordingDisplay display;
    std::unique_ptr<PreviewPlayback> playback;
};

TEST_F (PreviewPlaybackTest, TheDefaultSoundIsRenderedKeptPlayedWithItsPlayheadAndEnds)
{
    LogCapture log;
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    EXPECT_TRUE (playback->runningForTest());
    ASSERT_TRUE (playing());
    EXPECT_FALSE (playback->runningForTest());
    EXPECT_TRUE (display.saw ("state -1 [Preparing preview] playing"));
    // Everything before the first "length" is cut off, which leaves the order that counts: the
    // length is reported before the state turns to playing.
    EXPECT_EQ (display.calls.joinIntoString (", ").fromFirstOccurrenceOf ("length", true, false), "length -1, state -1 [] playing");
    EXPECT_TRUE (log.contains ("Preview | play | cache hit or render done | "));
    EXPECT_TRUE (log.contains (" bytes"));

    // The demo phrase played, and its last note's end is the length.
    std::vector<PreviewNote> notes;
    ASSERT_TRUE (readPreviewNotes (renderer.folder.getChildFile ("last.notes"), notes));
    const auto window = previewNotesWindow (demoPhrase(), "120", "4", "4", std::nullopt, "beats");
    EXPECT_EQ (notes.size(), window.notes.size());
    EXPECT_DOUBLE_EQ (display.length, window.lastNoteEnd);

    const auto file = playback->readyFile (-1);
    ASSERT_TRUE (file.existsAsFile());
    EXPECT_EQ (file.getParentDirectory(), cache());
    // The player's key is the prefix followed by the cached file's name without its extension, so
    // equal renders share a key.
    EXPECT_EQ (player.playingKey(), PreviewPlayback::exportSoundKeyPrefix + file.getFileNameWithoutExtension());
    // Track 7 was never started, and an unknown track yields an empty file.
    EXPECT_EQ (playback->readyFile (7), juce::File());

    // The playhead is not pushed: it is reported only from tick(), so the loop has to call it
    // until the player has a position.
    ASSERT_TRUE (pumpMessagesUntil ([&] { playback->tick (&display); return ! display.playheads.empty(); }));
    EXPECT_EQ (display.lastPlayheadTrack, -1);
    EXPECT_GE (display.playheads.back(), 0.0);
    // The result tells whether the seek was carried out now (true) or put off (false).
    EXPECT_TRUE (playback->seek (-1, 0.5)) << "a playing preview seeks at once";
    EXPECT_FALSE (playback->seek (4, 0.5)) << "another track's seek waits";

    // Another sample takes the player: the next tick reports the end, once.
    player.toggle ("other", [] { return SampleStream {}; }, 0.0, false);
    display.calls.clear();
    playback->tick (&display);
    playback->tick (&display);
    EXPECT_EQ (display.calls, juce::StringArray ({ "state -1 [] stopped" }));
    EXPECT_TRUE (log.contains ("Preview | ended"));

    // A file deleted from the cache is no longer ready; clearing forgets them all.
    file.deleteFile();
    // The file is looked for on disk at each call, so a remembered path is not enough.
    EXPECT_EQ (playback->readyFile (-1), juce::File());
    playback->clearReadyFiles();
    EXPECT_EQ (playback->readyFile (-1), juce::File());
}

TEST_F (PreviewPlaybackTest, StopSilencesOnlyItsOwnPreviews)
{
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    ASSERT_TRUE (playing());
    // A stop that was asked for leaves nothing to report, unlike a preview that loses the player,
    // which gets a "stopped" at the next tick.
    playback->stop();
    EXPECT_EQ (player.playingKey(), "");
    display.calls.clear();
    playback->tick (&display);
    EXPECT_TRUE (display.calls.isEmpty()) << "nothing plays any more";

    const auto master = data.getChildFile ("master.wav");
    // Both sineWav temporaries live until the end of the statement, so the pointer from one stays
    // valid while the size is taken from the other, equal one.
    master.replaceWithData (sineWav (44100, 220, 2).getData(), sineWav (44100, 220, 2).getSize());
    player.toggle ("master:1", [path = master.getFullPathName().toStdString()] { return sampleStream ({}, path, true); }, 0.0, false);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey() == "master:1"; }));
    // The key "master:1" lacks the playback's prefix, so stop() must leave it sounding.
    playback->stop();
    EXPECT_EQ (player.playingKey(), "master:1");
}

TEST_F (PreviewPlaybackTest, APlayJoinsTheRunningPrepareWithoutASecondRender)
{
    // A held render cannot finish, which makes sure the play below meets a running prepare rather
    // than a finished one.
    renderer.hold (true);
    playback->startDefault (synthChoice(), renderer.plugin, &display, false);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return renderer.runs() == 1; }));
    EXPECT_TRUE (display.calls.isEmpty()) << "a prepare shows nothing";

    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    EXPECT_EQ (display.calls, juce::StringArray ({ "state -1 [Preparing preview] playing" }));
    // The joined run now counts as a play of the default sound.
    EXPECT_EQ (playback->currentTrack(), -1);
    renderer.hold (false);
    ASSERT_TRUE (playing());
    EXPECT_EQ (renderer.runs(), 1);
    EXPECT_TRUE (display.saw ("state -1 [] playing"));

    // A play of another plugin does not join: it voids the running render and is heard from the cache.
    auto other = synthChoice();
    // The bundle stays the same, but another plugin id makes another cache key, so this is a
    // different render.
    other.pluginId = "vst3:" + std::string (32, 'F');
    renderer.hold (true);
    playback->startDefault (other, renderer.plugin, &display, false);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return renderer.runs() == 2; }));
    // Read after the other plugin's prepare has started, so it also shows that a prepare leaves
    // the sounding preview alone.
    const auto heard = player.playingKey();
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey() == heard; }));
    renderer.hold (false);
    EXPECT_TRUE (settled());
    // Leaves time for the voided render's completion, which must neither take the player nor
    // replace the ready file.
    pumpMessagesFor (200);
    EXPECT_EQ (player.playingKey(), heard);
    // The part after the colon is the file name, so the ready file is still the synth's and not
    // the other plugin's.
    EXPECT_EQ (playback->readyFile (-1).getFileNameWithoutExtension(), heard.fromFirstOccurrenceOf (":", false, false));
}

TEST_F (PreviewPlaybackTest, AFailedPrepareIsShownAtTheNextPlayWithoutRenderingAgain)
{
    renderer.fail (true);
    playback->startDefault (synthChoice(), renderer.plugin, &display, false);
    ASSERT_TRUE (settled());
    EXPECT_TRUE (display.calls.isEmpty());

    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    // The kept reason is given straight away: there is no "Preparing preview", and the run count
    // stays at 1.
    EXPECT_EQ (display.calls, juce::StringArray ({ "state -1 [The plugin could not be loaded] stopped" }));
    EXPECT_FALSE (playback->runningForTest());
    EXPECT_EQ (renderer.runs(), 1);

    // Shown once: the next play renders, and a failure to be played is shown as it comes.
    display.calls.clear();
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    ASSERT_TRUE (settled());
    EXPECT_EQ (renderer.runs(), 2);
    EXPECT_EQ (display.calls.joinIntoString (", "),
               "state -1 [Preparing preview] playing, state -1 [The plugin could not be loaded] stopped");

    // A warm-up's failure is not kept.
    playback->nextRunIsWarmup = true;
    playback->startDefault (synthChoice(), renderer.plugin, &display, false);
    playback->nextRunIsWarmup = false;
    ASSERT_TRUE (settled());
    display.calls.clear();
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    // A running render is the proof that no reason was kept, since a kept one would have been
    // shown without starting anything.
    EXPECT_TRUE (playback->runningForTest());
    EXPECT_TRUE (settled());
}

// The row of a preview that cannot sound says why in the words every play button uses.
TEST_F (PreviewPlaybackTest, WithoutAnAudioDeviceTheRowSaysSoAsEveryPlayButtonDoes)
{
    SettingsLibrary noDevices;
    // An empty list of device types leaves the setup without any output, whatever the machine has.
    AudioSetup silent (noDevices.config, AudioSetup::DeviceTypes {});
    SamplePlayer mute (silent);
    PreviewPlayback preview (mute, data, PreviewPlayback::exportSoundKeyPrefix, false);
    preview.renderProgram = renderer.program.getFullPathName().toStdString();

    preview.startDefault (synthChoice(), renderer.plugin, &display, true);
    // The render itself succeeds, and the missing device shows only once the player tries to
    // sound. The display hears of that from tick(), so the loop ticks and waits until the last
    // report is a "stopped".
    ASSERT_TRUE (pumpMessagesUntil ([&] { preview.tick (&display); return display.calls.size() > 0 && ! preview.runningForTest()
                                                                          && display.calls[display.calls.size() - 1].endsWith ("stopped"); }, 20000))
        << display.calls.joinIntoString ("\n");
    EXPECT_TRUE (mute.failedForNoDevice());
    EXPECT_EQ (display.calls[display.calls.size() - 1],
               "state -1 [No audio output device is available. Choose one in Settings, Audio.] stopped");
}

TEST_F (PreviewPlaybackTest, ASeekAskedBeforeThePreviewPlaysIsCarriedOutByTheFirstTick)
{
    renderer.hold (true);
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    // Each seek replaces the one before, so only the fourth, 0.5, is left for the first tick. The
    // two in between check that a value that is no number or out of range is accepted without
    // being carried out.
    EXPECT_FALSE (playback->seek (-1, 0.5));
    EXPECT_FALSE (playback->seek (-1, std::numeric_limits<double>::quiet_NaN())) << "kept as 0";
    EXPECT_FALSE (playback->seek (-1, 7.0)) << "kept as 1";
    EXPECT_FALSE (playback->seek (-1, 0.5));
    renderer.hold (false);
    ASSERT_TRUE (playing());
    // The length is unknown until the player has opened the stream, and the expected position
    // needs it.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.lengthSeconds().has_value(); }));

    // A seek is a fraction of the phrase, while the player counts in fractions of the file, which
    // also holds the sound after the last note. With a phrase of 8 s in a file of 10 s, 0.5 would
    // become 8 * 0.5 / 10 = 0.4.
    const auto expected = display.length * 0.5 / *player.lengthSeconds();
    playback->tick (&display);
    // The offline device moves only when pumped, so the new position is seen after a short stretch
    // of sound; the tolerance below covers that stretch.
    offlineDevice (*setup)->pumpSeconds (0.05);
    EXPECT_NEAR (*player.position(), expected, 0.01);
    playback->tick (&display);
    EXPECT_NEAR (display.playheads.back(), 0.5, 0.05) << "the playhead is a fraction of the phrase, not of the file";
}

TEST_F (PreviewPlaybackTest, AWarmUpIsDroppedOnceTheCacheHoldsTooMuch)
{
    // A cache filled with files of bytesEach before the warm-up, and whether the new render is
    // kept beside them.
    struct Case
    {
        const char* what;
        int files;
        std::int64_t bytesEach;
        bool kept;
    };
    // The cases sit on both sides of each bound: 49 + 1 = 50 files is still allowed and 50 + 1 =
    // 51 is not. Two files of 104857600 bytes already make 200 MiB, so any new file goes over,
    // while one leaves room.
    const std::vector<Case> cases {
        { "49 files and the new one", 49, 10, true },
        { "50 files and the new one", 50, 10, false },
        { "two files of 100 MiB and the new one", 2, 104857600, false },
        { "one file of 100 MiB and the new one", 1, 104857600, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        // Also removes the last case's render, so each case really renders instead of finding its
        // file.
        cache().deleteRecursively();
        cache().createDirectory();
        for (int i = 0; i < c.files; ++i)
        {
            // Sparse: the bound counts sizes, not blocks.
            const auto file = cache().getChildFile ("old" + juce::String (i) + (i % 2 == 0 ? ".wav" : ".WAV"));
            file.create();
            std::filesystem::resize_file (file.getFullPathName().toStdString(), (std::uintmax_t) c.bytesEach);
        }
        // Not a sound file, so it must not count: with it the first case would hold 51 files, yet
        // its render is kept.
        cache().getChildFile ("other.png").create();

        playback->nextRunIsWarmup = true;
        playback->startDefault (synthChoice(), renderer.plugin, &display, false);
        playback->nextRunIsWarmup = false;
        ASSERT_TRUE (settled());
        EXPECT_EQ (playback->readyFile (-1).existsAsFile(), c.kept);
        // Every old file is still there, plus the new one if it was kept.
        EXPECT_EQ (cache().findChildFiles (juce::File::findFiles, false, "*.wav;*.WAV").size(), c.files + (c.kept ? 1 : 0))
            << "a warm-up never trims";
        EXPECT_TRUE (display.calls.isEmpty());
        playback->clearReadyFiles();
    }

    // A render to be heard trims the cache to its bound instead.
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    ASSERT_TRUE (playing());
    EXPECT_LE (cache().findChildFiles (juce::File::findFiles, false, "*.wav;*.WAV").size(), maxPreviewCacheFiles);
    EXPECT_TRUE (playback->readyFile (-1).existsAsFile());
}

TEST_F (PreviewPlaybackTest, APluginSheetPreviewDoesNotInterruptTheExportSoundPreview)
{
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    ASSERT_TRUE (playing());
    const auto exportKey = player.playingKey();

    // Shares the player and the cache folder with the export preview and differs in its key
    // prefix.
    PreviewPlayback sheet (player, data, PreviewPlayback::pluginSheetKeyPrefix, false);
    sheet.renderProgram = playback->renderProgram;
    RecordingDisplay sheetDisplay;
    // The sheet's own start stops what plays; the export preview plays again while it renders.
    renderer.hold (true);
    // An id of its own keeps the sheet from finding the export sound in the cache, so it has to
    // render.
    auto other = synthChoice();
    other.pluginId = "vst3:" + std::string (32, 'E');
    sheet.startDefault (other, renderer.plugin, &sheetDisplay, true);
    // This sound is cached already, so it plays although the renderer is held.
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey() == exportKey; }));
    renderer.hold (false);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! sheet.runningForTest(); }, 20000));
    // The sheet's completion has to notice that the player was taken in the meantime; the pause
    // lets a wrongly started sound show up.
    pumpMessagesFor (50);
    EXPECT_EQ (player.playingKey(), exportKey);
    EXPECT_TRUE (sheet.readyFile (-1).existsAsFile()) << "the render is kept for later";
}

TEST_F (PreviewPlaybackTest, DestroyedWhileARenderRunsNothingArrives)
{
    renderer.hold (true);
    playback->startDefault (synthChoice(), renderer.plugin, &display, true);
    // Waits until the program has really started, so the playback is destroyed in the middle of a
    // render and not before it.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return renderer.runs() == 1; }));
    display.calls.clear();
    // The display and the player belong to the fixture and live on, so a completion that still
    // arrived would be seen in them.
    playback.reset();
    renderer.hold (false);
    pumpMessagesFor (500);
    EXPECT_TRUE (display.calls.isEmpty());
    EXPECT_EQ (player.playingKey(), "");
}

/** A library project "Song" at 90 BPM whose track "t1" plays the synth, stored with its source
    archive, and a second track "t2". */
struct TrackPreviewTest : PreviewPlaybackTest
{
    // Runs after construction, so a derived fixture can set withNotes in its constructor first. A
    // fatal assertion also needs a function like this, as it cannot be used in a constructor.
    void SetUp() override
    {
        ASSERT_TRUE (db.open (library, TonvikDatabase::Role::Writer));
        const auto archive = dawProjectWithSynth();
        // The stored path and checksum describe the archive just written, so the source counts as
        // unchanged.
        auto stored = tonvik::test::project (sourceFile ("Song.dawproject", archive).string(), sha256Hex (archive.data(), archive.size()));
        stored.sourceFormat = "dawproject";
        stored.tempo = "90";
        stored.timeSigNum = "3";
        stored.timeSigDen = "4";
        stored.tracks.push_back (tonvik::test::track ("t2"));
        if (withNotes)
        {
            const auto played = [] (std::string time, std::string key)
            {
                auto n = note (std::move (time), "1", std::move (key));
                n.vel = "0.8";
                return n;
            };
            // Two notes of one beat each, at beats 0 and 1; the second one's start shows which
            // tempo was used.
            stored.clips.push_back (notesClip ("t1", "c1", { played ("0", "60"), played ("1", "64") }));
            stored.clipAnalyses.push_back (knownAnalysis());
        }
        ProjectWriter::Result written;
        ASSERT_TRUE (db.execute ("BEGIN IMMEDIATE"));
        // The caller opens and commits the transaction around the write. An empty text means
        // success, otherwise it is the error.
        ASSERT_EQ (ProjectWriter::write (db, stored, written), "");
        ASSERT_TRUE (db.execute ("COMMIT"));

        // The database gives the ids, so they are read back; the library holds a single project,
        // and the query needs no condition.
        source.id = idOf ("SELECT id FROM projects");
        source.path = stored.path;
        source.format = "dawproject";
        source.checksum = stored.sourceChecksum;
        track.id = idOf ("SELECT id FROM tracks WHERE daw_id = 't1'");
        track.dawId = "t1";
        // The track names the first device of t1.
        track.slot = 0;
        track.instrument = synthChoice();
        source.tracks = { track };
    }

    // Returns the first column of the first row, or -1 if the statement cannot be prepared or
    // finds no row.
    std::int64_t idOf (const juce::String& sql)
    {
        TonvikDatabase::Statement q (db, sql);
        return q.stmt != nullptr && sqlite3_step (q.stmt) == SQLITE_ROW ? sqlite3_column_int64 (q.stmt, 0) : -1;
    }

    juce::File library = folderFor ("library").getChildFile ("tonvik.db");
    TonvikDatabase db;
    // Read by SetUp(), so a change in a test body comes too late.
    bool withNotes = false;
    SoundSourceProject source;
    SoundSourceTrack track;
};

TEST_F (TrackPreviewTest, ATrackWithoutNotesPlaysTheDemoPhraseAtTheProjectsTempo)
{
    playback->start (library, source, track, synthChoice(), renderer.plugin, &display, false, true);
    ASSERT_TRUE (playing());
    std::vector<PreviewNote> notes;
    ASSERT_TRUE (readPreviewNotes (renderer.folder.getChildFile ("last.notes"), notes));
    // The tempo is the project's 90, but the measure is 4/4 although the project is stored in 3/4:
    // the demo phrase keeps its own.
    const auto expected = previewNotesWindow (demoPhrase(), "90", "4", "4", std::nullopt, "beats").notes;
    ASSERT_EQ (notes.size(), expected.size());
    EXPECT_NEAR (notes.back().start, expected.back().start, 1e-6);
    // The list has one entry for each run, so this also shows that the program ran once.
    EXPECT_EQ (renderer.plugins(), juce::StringArray ({ renderer.plugin.getFullPathName() }));
    EXPECT_TRUE (playback->readyFile (track.id).existsAsFile());
}

TEST_F (TrackPreviewTest, WhatCannotBePlayedIsSaidOnTheTrack)
{
    struct Case
    {
        const char* what;
        std::int64_t projectId, clipId;
        const char* text;
    };
    // Each case changes one id and leaves the rest valid, so the text can only come from that id.
    const std::vector<Case> cases {
        { "a clip without notes", source.id, 999, "This clip has no notes to play" },
        { "a project the library does not hold", source.id + 50, 0, "The project could not be read" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto project = source;
        project.id = c.projectId;
        auto clipTrack = track;
        clipTrack.clipId = c.clipId;
        display.calls.clear();
        playback->start (library, project, clipTrack, synthChoice(), renderer.plugin, &display, false, true);
        ASSERT_TRUE (settled());
        // The whole list is compared, so no "Preparing preview" may come before the reason.
        EXPECT_EQ (display.calls, juce::StringArray ({ "state " + juce::String (track.id) + " [" + c.text + "] stopped" }));
    }
    // Both reasons are found before the program is started.
    EXPECT_EQ (renderer.runs(), 0);

    // A stale source file is the render's own failure.
    auto changed = source;
    // Has the form of a checksum but not the archive's, as if the file had been changed after it
    // was stored.
    changed.checksum = std::string (64, '0');
    display.calls.clear();
    playback->start (library, changed, track, synthChoice(), renderer.plugin, &display, false, true);
    ASSERT_TRUE (settled());
    EXPECT_TRUE (display.saw ("state " + juce::String (track.id) + " [Source project changed or is unavailable] stopped"));
}

struct TrackWithNotesTest : TrackPreviewTest
{
    // Set here because SetUp() stores the clip and runs right after construction.
    TrackWithNotesTest() { withNotes = true; }
};

TEST_F (TrackWithNotesTest, TheTracksNotesArePlayed)
{
    playback->start (library, source, track, synthChoice(), renderer.plugin, &display, false, true);
    ASSERT_TRUE (playing());
    std::vector<PreviewNote> notes;
    ASSERT_TRUE (readPreviewNotes (renderer.folder.getChildFile ("last.notes"), notes));
    ASSERT_EQ (notes.size(), 2u);
    EXPECT_EQ (notes[1].note, 64);
    // Beat 1 at 90 BPM is 60 / 90 = 0.667 s; at 120 BPM it would be 0.5 s.
    EXPECT_NEAR (notes[1].start, 60.0 / 90.0, 1e-9) << "at the project's tempo";
}

TEST_F (TrackPreviewTest, RequestsFindTheTrackAndItsInstalledInstrument)
{
    auto other = synthChoice();
    other.pluginId = "vst3:" + std::string (32, 'E');
    other.name = "Other";
    // A second bundle with its own path, so the renderer's list of plugins tells which instrument
    // was picked.
    const auto otherBundle = renderer.plugin.getSiblingFile ("Other.vst3");
    otherBundle.createDirectory();
    auto synth = installed ("vst3", "Synth.vst3", {}, synthChoice().pluginId);
    synth.path = renderer.plugin.getFullPathName().toStdString();
    auto second = installed ("vst3", "Other.vst3", {}, other.pluginId);
    second.path = otherBundle.getFullPathName().toStdString();
    std::optional<InstalledPluginScan> scan = scanOf ({ synth, second });

    std::vector<SoundSourceProject> projects { source };
    auto choice = other;
    // The projects, the choice and the scan are passed as pointers and read at each request, so
    // the changes made below take effect without building the requests again.
    const auto requests = makePreviewRequests (display, *playback, library, &projects, &choice, &scan);

    // The track's own instrument is heard, not the card's.
    requests.play (source.id, track.id);
    ASSERT_TRUE (playing());
    EXPECT_EQ (renderer.plugins(), juce::StringArray ({ renderer.plugin.getFullPathName() }));

    // The plugin's own sound takes the card's choice, as the request finds it now.
    requests.prepare (-1, -1);
    ASSERT_TRUE (settled());
    // Index 1 is the second run; the first was the track's own synth.
    EXPECT_EQ (renderer.plugins()[1], otherBundle.getFullPathName());
    EXPECT_TRUE (playback->readyFile (-1).existsAsFile());
    requests.stop();
    EXPECT_EQ (player.playingKey(), "");

    // Unknown and unmatched tracks ask for nothing.
    projects[0].tracks[0].matched = false;
    display.calls.clear();
    requests.play (source.id, track.id);
    requests.play (source.id, track.id + 99);
    // A project of -1 with a real track id is not taken for the default sound.
    requests.play (-1, track.id);
    EXPECT_FALSE (playback->runningForTest());
    EXPECT_TRUE (display.calls.isEmpty());

    // Nothing installed: a play says so, a prepare stays silent.
    choice = synthChoice();
    choice.pluginId = "vst3:" + std::string (32, 'D');
    choice.name = "Missing";
    // Two ways of having nothing installed: a scan that lacks the plugin, and no scan at all. Both
    // must give the same words.
    for (const auto* plugins : { &scan, static_cast<std::optional<InstalledPluginScan>*> (nullptr) })
    {
        const auto bare = makePreviewRequests (display, *playback, library, &projects, &choice, plugins);
        display.calls.clear();
        bare.prepare (-1, -1);
        EXPECT_TRUE (display.calls.isEmpty());
        bare.play (-1, -1);
        EXPECT_EQ (display.calls, juce::StringArray ({ "state -1 [Plugin not installed] stopped" }));
    }
    // Still the two runs from the start of the test, so none of the refused requests reached the
    // program.
    EXPECT_EQ (renderer.runs(), 2);
}

TEST_F (PreviewPlaybackTest, ThePickersSlotsDriveThePlayback)
{
    ExportSoundPicker picker;
    std::vector<SoundSourceProject> projects;
    auto choice = synthChoice();
    auto entry = installed ("vst3", "Synth.vst3", {}, choice.pluginId);
    entry.path = renderer.plugin.getFullPathName().toStdString();
    std::optional<InstalledPluginScan> scan = scanOf ({ entry });
    // The library path is left empty, as the default sound takes no notes from a project.
    configureExportSoundPreview (picker, *playback, {}, &projects, &choice, &scan);
    ASSERT_TRUE (picker.onPlayPreview && picker.onPreparePreview && picker.onStopPreview && picker.onPreviewTick);

    picker.onPlayPreview (-1, -1);
    ASSERT_TRUE (playing());
    // Called to show that the tick slot can run while a preview plays.
    picker.onPreviewTick();
    picker.onStopPreview();
    EXPECT_EQ (player.playingKey(), "");
}

TEST_F (PreviewPlaybackTest, TheTestSynthIsHeardThroughTheRealRenderChild)
{
    const juce::File synth (TONVIK_TEST_SYNTH_VST3);
    // Checked first because a render needs this much free space, and a full disk would look like a
    // failure of the synth.
    if (data.getBytesFreeOnVolume() < previewFreeBytesNeeded)
        GTEST_SKIP() << "the test disk has less than 500 MiB free";
    playback->renderProgram = TONVIK_EXECUTABLE;
    auto choice = synthChoice();
    choice.pluginId = "vst3:00000000000000000000000000000000";
    choice.name = "TonvikTestSynth";
    playback->startDefault (choice, synth, &display, true);
    // Allows a minute, since a real process has to start, load the plugin and render.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! playback->runningForTest(); }, 60000)) << display.calls.joinIntoString (", ");
    ASSERT_TRUE (display.saw ("state -1 [] playing")) << display.calls.joinIntoString (", ");
    EXPECT_GT (display.length, 0.0);
    EXPECT_TRUE (playback->readyFile (-1).existsAsFile());

    // Played again, it comes from the cache without a child.
    playback->stop();
    // Cleared so that the first play's report cannot satisfy the wait below.
    display.calls.clear();
    playback->startDefault (choice, synth, &display, true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return display.saw ("state -1 [] playing"); }));
    EXPECT_FALSE (display.saw ("state -1 [Preparing preview] playing"));
}
} // namespace
