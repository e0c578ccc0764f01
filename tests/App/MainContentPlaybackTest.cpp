/*
 * Drives clip and sample playback through the controller and checks what the players, the log and
 * the sound output report afterwards. A clip is pressed by its id and found in the page model or,
 * failing that, in the library database; a sample is pressed by its key and found in the open
 * project's waveform requests. MIDI goes to fake ports whose clock the tests move by hand, while
 * audio goes to an offline device that the tests pump. Stored settings and the device list have to
 * be in place before make() builds the controller.
 */
#include "ControllerFixture.h"

#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/SampleFixtures.h"
#include "Audio/SoundChecks.h"
#include "Audio/TestSoundFont.h"
#include "Core/Model/Project.h"
#include "Library/Writing/ProjectWriter.h"
#include "UI/Widgets/DragPreviewCard.h"
#include "ViewModel/PageRows.h"

using tonvik::test::ControllerFixture;
using tonvik::test::pumpMessagesUntil;

namespace
{
/** A page with one arrangement clip 10 of `lengthTicks` on the track "Lead". */
void showClip (MainContent& content, std::int64_t lengthTicks, std::vector<tonvik::UsedNote> notes)
{
    // Replaces the page's rows rather than adding to them, so clip 10 on track 1 is the one clip a
    // test can press here.
    auto rows = tonvik::test::pageRows();
    rows.tracks = { tonvik::test::track (1, "Lead") };
    rows.arrClips = { tonvik::test::midiClip (10, 1, "0", lengthTicks, std::move (notes)) };
    content.pageModelForTest().setRows (rows);
    // The tempo turns ticks into time: 960 ticks are a beat and a beat at 120 lasts 0.5 s, so 3840
    // ticks loop in 2 s and 7680 in 4 s.
    content.openProjectForTest().tempoText = "120";
}

// Writes the bytes as tone.wav into a folder fetched for this call and returns the file, ready to
// be handed to offerSample.
juce::File wavFile (const juce::MemoryBlock& bytes)
{
    const auto file = juce::File (tonvik::test::freshFolder ("samples").string()).getChildFile ("tone.wav");
    file.replaceWithData (bytes.getData(), bytes.getSize());
    return file;
}

// Enters the file under `key` in the open project's waveform requests, where sample playback looks
// it up. A key that was never entered here plays nothing.
void offerSample (MainContent& content, const juce::String& key, const juce::File& file)
{
    tonvik::WaveformProbe::Request request;
    request.project = juce::File ("/music/Song.als");
    request.lookupKey = key;
    request.cacheKey = file.getFullPathName().toStdString();
    request.path = file.getFullPathName().toStdString();
    // Set without looking at the disk, so a test can also offer a file that does not exist and
    // reach the failure while loading.
    request.onDisk = true;
    content.openProjectForTest().waveformRequests[key] = request;
}

// Counts the sent messages that select `program`, given as two lower-case hex digits. Messages are
// recorded as text, so program 40 on the first channel reads "c0 28": five characters, a leading
// 'c' for a program change, and the program from index 3. The channel digit is not compared.
int programChanges (const tonvik::test::FakeMidiPorts& ports, const std::string& program)
{
    int count = 0;
    for (const auto& sent : ports.sent)
        if (sent.bytes.size() == 5 && sent.bytes[0] == 'c' && sent.bytes.substr (3) == program)
            ++count;
    return count;
}

// Runs the tests with clips sent to the fake MIDI ports, which makes each sent message countable
// and the playing position exact.
struct MidiPlayback : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // A skip in the base SetUp returns from that function only, so it has to be asked for here
        // before going on.
        if (IsSkipped())
            return;
        // Stored before make(), so that the controller is built with MIDI as its playback target.
        lib.store ("playback_target", "midi");
        make();
    }
};
} // namespace

// The same press starts a silent clip and stops a playing one. An instrument picked during
// playback starts the clip over with the new sound, while one picked in silence sends nothing.
TEST_F (MidiPlayback, TogglingStopsThePlayingClipAndAnInstrumentChangeRestartsIt)
{
    showClip (*content, 3840, tonvik::test::quarterNotes ({ 60, 64 }));
    auto& player = content->clipPlayerForTest();

    content->playbackForTest().toggleClipPlayback (10);
    ASSERT_EQ (player.unavailableReason(), "");
    EXPECT_EQ (player.playingClipId(), 10);
    EXPECT_EQ (content->playbackForTest().clipPlaybackNoteForTest(), "");
    content->playbackForTest().toggleClipPlayback (10);
    EXPECT_EQ (player.playingClipId(), 0);
    // Id 0 also stands for "nothing is playing", so a press with it must not start anything.
    content->playbackForTest().toggleClipPlayback (0);
    EXPECT_EQ (player.playingClipId(), 0);

    // Without a clip playing, a new instrument plays nothing.
    const auto sentBefore = ports.sent.size();
    // The choice is kept although nothing sounds: the next start sends program 40, which is hex
    // 28.
    content->instrumentPickerForTest().chooseForTest (InstrumentPicker::Kind::Program, 40);
    EXPECT_EQ (player.playingClipId(), 0);
    EXPECT_EQ (ports.sent.size(), sentBefore);

    content->playbackForTest().toggleClipPlayback (10);
    ASSERT_EQ (programChanges (ports, "28"), 1) << "violin, program 40";
    // Moves the position away from the start. Without this step a clip that simply played on would
    // also report 0.0 below.
    ports.now += 300;
    content->instrumentPickerForTest().chooseForTest (InstrumentPicker::Kind::Program, 0);
    EXPECT_EQ (player.playingClipId(), 10) << "the clip plays on";
    EXPECT_EQ (programChanges (ports, "00"), 1) << "with the new instrument";
    ASSERT_TRUE (player.position());
    EXPECT_DOUBLE_EQ (*player.position(), 0.0) << "from its start";
}

TEST_F (MidiPlayback, AStartFractionIsAShareOfTheLoop)
{
    showClip (*content, 7680, tonvik::test::quarterNotes ({ 60, 62, 64, 65 })); // 8 beats at 120: a 4 s loop
    auto& player = content->clipPlayerForTest();
    // The start is a share between 0 and 1, not seconds: 0.5 of the 4 s loop begins at 2 s.
    content->playbackForTest().startClipPlayback (10, 0.5);
    ASSERT_EQ (player.playingClipId(), 10);
    ASSERT_TRUE (player.playingSeconds());
    EXPECT_DOUBLE_EQ (*player.playingSeconds(), 4.0);
    ASSERT_TRUE (player.position());
    EXPECT_DOUBLE_EQ (*player.position(), 0.5) << "2 s into the loop";
    // The clock counts milliseconds, so 1000 adds 1 s of the 4 s loop, a share of 0.25, and 0.5
    // becomes 0.75.
    ports.now += 1000;
    EXPECT_DOUBLE_EQ (*player.position(), 0.75);
}

// Writes a project with one clip holding two note parts to the library and leaves the page without
// that clip, so its notes have to come from the database.
TEST_F (MidiPlayback, AClipNotInThePagePlaysTheFirstOfItsNotePartsFromTheLibrary)
{
    tonvik::Project project;
    project.path = "/music/Parts.dawproject";
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::string (64, 'a');
    project.tracks.push_back ({});
    project.tracks.back().dawId = "t1";
    tonvik::Clip clip;
    clip.trackDawId = "t1";
    clip.time = "0";
    clip.duration = "4";
    // Gives the clip two separate note contents, keys 60 and 40, instead of one content with two
    // notes. This is what makes the playback note speak of 2 note parts.
    for (const char* key : { "60", "40" })
    {
        tonvik::Content content;
        content.kind = tonvik::ContentKind::notes;
        tonvik::Note note;
        note.time = "0";
        note.duration = "1";
        note.key = key;
        note.vel = "0.8";
        content.notes = { note };
        clip.contents.push_back (content);
    }
    project.clips = { clip };

    // Success is reported as an empty error, so the start value must be some other text to tell
    // "written" from "the callback has not run yet".
    juce::String writeError = "not run";
    // The write is queued, and its job and callback refer to the local project and writeError. The
    // test therefore pumps messages until the callback has run before it reads the database.
    lib.library.writeQueue()->post (
        [&project] (TonvikDatabase& db)
        {
            ProjectWriter::Result result;
            return ProjectWriter::write (db, project, result);
        },
        [&] (bool, const juce::String& error) { writeError = error; }, WriteQueue::Safety::UserData);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return writeError != "not run"; }));
    ASSERT_EQ (writeError, "");

    // The database assigns the clip's id while writing, so it is read back here. Clips placed as
    // 'inner' are left out, and the lowest remaining id is taken.
    TonvikDatabase::Statement statement (lib.library.reader(), "SELECT id FROM clips WHERE placement <> 'inner' ORDER BY id");
    ASSERT_NE (statement.stmt, nullptr);
    ASSERT_EQ (sqlite3_step (statement.stmt), SQLITE_ROW);
    const auto clipId = (long long) sqlite3_column_int64 (statement.stmt, 0);

    content->openProjectForTest().tempoText = "120";
    content->playbackForTest().toggleClipPlayback (clipId);
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), clipId);
    EXPECT_EQ (content->playbackForTest().clipPlaybackNoteForTest(), "only the first of 2 note parts");

    // The known clip is still playing at this point. A press on an id found nowhere stops it and
    // starts nothing in its place.
    content->playbackForTest().toggleClipPlayback (clipId + 1000);
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), 0) << "an unknown clip has no notes to play";
}

// Checks the text without a controller, since playbackNote needs only the programme's counts and
// the number of note parts. A count of zero adds no line, and neither does a single part, so a
// clean programme with one part gives an empty note.
TEST (MainContentPlaybackNote, CountsReadAsLinesSingularOrPlural)
{
    tonvikAudio::ClipProgramme programme;
    EXPECT_EQ (PlaybackFeature::playbackNote (programme, 1), "");
    // Counts of one and of several are mixed to cover both "note is" and "notes have". The curve
    // and expression lines put the number last and so read the same for any count.
    programme.unreadableNotes = 1;
    programme.notesWithoutVelocity = 3;
    programme.joinedNotes = 2;
    programme.silentCurveValues = 5;
    programme.notesWithoutExpressions = 1;
    EXPECT_EQ (PlaybackFeature::playbackNote (programme, 3),
               "1 note is not readable and does not sound\n"
               "3 notes have no velocity and sound at medium volume\n"
               "2 overlapping notes of the same pitch were joined into one\n"
               "Curve values that do not sound: 5\n"
               "Notes that sound without their per-note expressions: 1\n"
               "only the first of 3 note parts");
}

// Toggling and clicking into the wave differ: a second toggle would stop the sample, whereas a
// click in the wave leaves a running load alone and moves a playing sample to the clicked place.
TEST_F (ControllerFixture, ASampleClickWhileItPlaysOnlySeeksAndWhileItLoadsDoesNothing)
{
    make();
    const auto file = wavFile (tonvik::test::sineWav (48000.0, 1000.0, 2.0));
    offerSample (*content, "5", file);
    auto& player = content->samplePlayerForTest();

    content->playbackForTest().toggleSamplePlayback ("7", std::nullopt);
    EXPECT_EQ (player.loadingKey(), "") << "a key without a waveform request plays nothing";

    content->playbackForTest().toggleSamplePlayback ("5", std::nullopt);
    ASSERT_EQ (player.loadingKey(), "5");
    content->playbackForTest().playSampleFromWave ("5", 0.5, std::nullopt);
    EXPECT_EQ (player.loadingKey(), "5") << "a second press would have stopped the load";

    // Loading ends through messages, so the key moves from loadingKey to playingKey only while
    // they are pumped.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player.playingKey() == "5"; }));
    content->playbackForTest().playSampleFromWave ("5", 0.5, std::nullopt);
    EXPECT_EQ (player.loadingKey(), "") << "no new load";
    EXPECT_EQ (player.playingKey(), "5");
    ASSERT_TRUE (tonvik::test::offlineDevice (content->audioSetupForTest())->pumpSeconds (0.02)); // the callback takes the seek
    ASSERT_TRUE (player.position());
    // The position is a share of the 2 s tone. The 0.02 s just pumped add 0.01 to the 0.5 that was
    // asked for, which the tolerance of 0.02 covers.
    EXPECT_NEAR (*player.position(), 0.5, 0.02);

    EXPECT_EQ (content->libraryViewForTest().projectDetail().samplesView().soundingUid(), "5");

    // The earlier clicks had no window, so the loaded sound does not match this one and a seek is
    // not enough: the press goes back to loading.
    content->playbackForTest().playSampleFromWave ("5", 0.6, WaveWindow { 0.5, 1.0 });
    EXPECT_EQ (player.loadingKey(), "5") << "another window loads its part";
}

TEST_F (ControllerFixture, ASampleThatCannotBePlayedIsLoggedOnce)
{
    make();
    // The folder is fetched but gone.wav is never written, so the request is accepted and the
    // failure comes from loading the file.
    offerSample (*content, "6", juce::File (tonvik::test::freshFolder ("gone").string()).getChildFile ("gone.wav"));
    content->playbackForTest().toggleSamplePlayback ("6", std::nullopt);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->samplePlayerForTest().failedKey() == "6"; }));
    // Keeps messages running after the failure, so that a repeated log line would have time to
    // appear before the count.
    tonvik::test::pumpMessagesFor (50);
    EXPECT_EQ (log.count ("Sample | not played | "), 1) << log.lines().joinIntoString ("\n");
}

// Listens to the recorded output instead of the players' state: first a held A4 from the test
// sound font, then a 1000 Hz sample that takes over from it.
TEST_F (ControllerFixture, AClipAndASampleSoundThroughTheControllerAtTheirPitch)
{
    tonvik::test::useTestSoundFont();
    make();
    showClip (*content, 7680, { { 0, 69, 7680, 0, "0.8", std::nullopt, {} } }); // A4 held for 4 s
    content->playbackForTest().toggleClipPlayback (10);
    ASSERT_EQ (content->clipPlayerForTest().unavailableReason(), "");
    ASSERT_EQ (content->clipPlayerForTest().playingClipId(), 10);

    auto* device = tonvik::test::offlineDevice (content->audioSetupForTest());
    ASSERT_NE (device, nullptr);
    const double rate = device->getCurrentSampleRate();
    device->record (1.5);
    // The device renders when pumped, so one second of sound is produced here without waiting a
    // second.
    ASSERT_TRUE (device->pumpSeconds (1.0));
    auto sound = tonvik::test::recordedWav (*device);
    // Measures from 0.2 s to 0.9 s, away from the note's attack and from the end of the recording.
    // The A4 has to exceed two other pitches by 20 dB, ten times their amplitude, so noise or a
    // wrong key would not pass.
    const double a4 = tonvik::test::toneLevelDb (sound, 0, rate, 440.0, 0.2, 0.9);
    EXPECT_GT (a4, tonvik::test::toneLevelDb (sound, 0, rate, 311.0, 0.2, 0.9) + 20.0);
    EXPECT_GT (a4, tonvik::test::toneLevelDb (sound, 0, rate, 523.0, 0.2, 0.9) + 20.0);

    // The tone is generated at the device's own sample rate, so file and output agree on it.
    const auto file = wavFile (tonvik::test::sineWav (rate, 1000.0, 2.0));
    offerSample (*content, "5", file);
    content->playbackForTest().toggleSamplePlayback ("5", std::nullopt);
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), 0) << "a sample stops the clip";
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->samplePlayerForTest().playingKey() == "5"; }));
    device->record (1.0);
    ASSERT_TRUE (device->pumpSeconds (0.6));
    sound = tonvik::test::recordedWav (*device);
    const double tone = tonvik::test::toneLevelDb (sound, 0, rate, 1000.0, 0.05, 0.55);
    // 440 Hz is the stopped clip's pitch. Its level 30 dB below the sample shows that the clip is
    // no longer heard, beyond being reported as stopped.
    EXPECT_GT (tone, tonvik::test::toneLevelDb (sound, 0, rate, 440.0, 0.05, 0.55) + 30.0);
    EXPECT_GT (tone, tonvik::test::toneLevelDb (sound, 0, rate, 1300.0, 0.05, 0.55) + 30.0);
}

TEST_F (ControllerFixture, WithoutAnAudioDeviceAClipOrSampleSaysSoWhereItWasPressed)
{
    const juce::String notice ("No audio output device is available. Choose one in Settings, Audio.");
    // With a sound font in place, the missing device remains as the cause of the notice.
    tonvik::test::useTestSoundFont();
    audioDevices.clear();
    make();
    // The notice is laid out inside the content, which needs a size for place() to be non-empty.
    content->setSize (1280, 800);
    showClip (*content, 3840, tonvik::test::quarterNotes ({ 60, 64 }));
    content->playbackForTest().toggleClipPlayback (10);
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), 0);
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().shownText(), notice);
    EXPECT_EQ (content->playbackForTest().clipPlaybackNoteForTest(), notice) << "beside the clip as well";
    EXPECT_FALSE (content->playbackForTest().playbackNoticeForTest().place().isEmpty());
    EXPECT_TRUE (log.contains ("Playback | not possible | No audio output device is available"));

    // A new controller starts without the clip's notice, so the same text below must come from the
    // sample.
    content.reset();
    make();
    offerSample (*content, "5", wavFile (tonvik::test::sineWav (48000.0, 1000.0, 0.5)));
    content->playbackForTest().toggleSamplePlayback ("5", std::nullopt);
    // The clip was refused within the press itself, whereas the sample's failure arrives through
    // messages and has to be waited for.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->samplePlayerForTest().failedKey() == "5"; }));
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().shownText(), notice);
}

TEST_F (MidiPlayback, WithoutAnAudioDeviceNotesForAMidiDeviceStillPlay)
{
    // SetUp has already built a controller with the devices listed then, so it is dropped and
    // built again after the list is emptied.
    content.reset();
    audioDevices.clear();
    make();
    showClip (*content, 3840, tonvik::test::quarterNotes ({ 60, 64 }));
    content->playbackForTest().toggleClipPlayback (10);
    EXPECT_EQ (content->clipPlayerForTest().playingClipId(), 10);
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().shownText(), "");
}

TEST_F (ControllerFixture, ThePollTimerRunsOnlyWhileWorkIsOutstanding)
{
    make();
    content->updateTimer();
    EXPECT_FALSE (content->isPollTimerRunning());

    // A drag that cannot start (no mouse is down) ends at once and leaves the timer stopped.
    juce::Component source;
    content->addAndMakeVisible (source);
    const auto file = juce::File (tonvik::test::freshFolder ("drag").string()).getChildFile ("a.mid");
    // The file has to exist, so that the refused drag is due to the mouse and not to a missing
    // file.
    file.replaceWithText ("x");
    content->dragOutForTest().startFileDragOut (file, source, {});
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
    EXPECT_FALSE (content->dragOutForTest().showsSampleDragOutForTest());
    EXPECT_FALSE (content->isPollTimerRunning());
    EXPECT_TRUE (log.contains ("Drag | " + file.getFullPathName() + " | the drag did not start"));
    content->removeChildComponent (&source);
}

// What counts is crossing the border of tab 1, the Filter studio, in either direction. Moving to
// tab 2 or choosing tab 1 again while on it leaves the clip alone.
TEST_F (MidiPlayback, EnteringOrLeavingTheFilterStudioStopsTheClipButMusicDnaDoesNot)
{
    showClip (*content, 3840, tonvik::test::quarterNotes ({ 60, 64 }));
    auto& player = content->clipPlayerForTest();
    content->playbackForTest().toggleClipPlayback (10);
    ASSERT_EQ (player.playingClipId(), 10);

    content->showTab (2);
    EXPECT_EQ (player.playingClipId(), 10) << "Music DNA leaves it playing";
    content->showTab (1);
    EXPECT_EQ (player.playingClipId(), 0) << "entering the Filter studio";

    // Entering the studio stopped the clip, so it is started again to have something that staying
    // could stop.
    content->playbackForTest().toggleClipPlayback (10);
    content->showTab (1);
    EXPECT_EQ (player.playingClipId(), 10) << "staying in the Filter studio";
    content->showTab (3);
    EXPECT_EQ (player.playingClipId(), 0) << "leaving it";
}

TEST_F (MidiPlayback, ChangingTheAudioDeviceOrTheMidiTargetStopsTheClipFirst)
{
    showClip (*content, 3840, tonvik::test::quarterNotes ({ 60, 64 }));
    auto& player = content->clipPlayerForTest();
    content->playbackForTest().toggleClipPlayback (10);
    ASSERT_EQ (player.playingClipId(), 10);
    // The clip goes to MIDI and does not sound through the audio device, yet a change of that
    // device stops it too.
    content->audioSetupForTest().chooseSampleRate (44100.0);
    EXPECT_EQ (player.playingClipId(), 0) << "the audio device's change";

    content->playbackForTest().toggleClipPlayback (10);
    ASSERT_EQ (player.playingClipId(), 10);
    // The fixture stored "midi" as the target, so choosing the synth is a real change.
    content->midiSetupForTest().chooseTarget (tonvikMidi::Target::synth);
    EXPECT_EQ (player.playingClipId(), 0) << "the playback target's change";
}
