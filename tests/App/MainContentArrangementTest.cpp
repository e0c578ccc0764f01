/*
 * Drives the arrangement preview through a whole controller and checks what sounds, what the
 * clock, button and notes show, and what is stored. Each test writes a small song to disk, reads
 * and stores it through the library, opens it in the controller, then calls the callbacks that the
 * view or the master strip would call. Playback goes from Stopped through Preparing to Playing, so
 * the tests pump messages between a press and its result. Stored songs and settings belong to the
 * library and outlive the controller, which several tests drop and make again to see what comes
 * back.
 */
#include "ControllerFixture.h"

#include "App/MainContentCommands.h"
#include "App/Playback/PlaybackFeature.h"
#include "Audio/AudioTestSupport.h"
#include "Audio/SoundChecks.h"
#include "Audio/TestSoundFont.h"
#include "Core/ArchiveFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "UI/Widgets/Overlays/PreviewNoticeOverlay.h"

#include <cmath>

namespace tonvik::test
{
namespace
{
using State = ArrangementPlayback::State;
using ButtonState = ArrangementPlayButton::State;
using Kind = InstrumentPicker::Kind;

/** A DAWproject of two tracks at `tempo` (none when empty): "Piano" plays C4 for two beats and "Bass" A2 for
    the next two; without clips, just the tracks. */
std::string songXml (const std::string& tempo, bool withClips)
{
    // The beat places the clip on the timeline, while the note inside counts from the clip's own
    // start. So clip ("2", "45") sounds from beat 2 to beat 4, although its note has time 0.
    const auto clip = [] (const char* beat, const char* key)
    {
        return std::string (R"(<Clip time=")") + beat + R"(" duration="2"><Notes><Note time="0" duration="2" key=")"
               + key + R"(" vel="0.8" channel="0"/></Notes></Clip>)";
    };
    // An empty tempo leaves the whole element out instead of writing an empty value, so the song
    // has no tempo at all and playback must fall back to its own.
    const auto tempoElement = tempo.empty() ? std::string() : R"(<Tempo id="tempo" unit="bpm" value=")" + tempo + R"("/>)";
    // The tracks are declared in every variant, so a song without clips still has two lanes. Their
    // order makes the piano lane 0 and the bass lane 1 in the tests below, and the ids "piano" and
    // "bass" are what the stored settings are keyed by.
    return R"(<Project version="1.0"><Application name="Test" version="1"/><Transport>)" + tempoElement
           + R"(<TimeSignature id="sig" numerator="4" denominator="4"/></Transport>)"
             R"(<Structure><Track id="piano" name="Piano" contentType="notes"/>)"
                     R"(<Track id="bass" name="Bass" contentType="notes"/></Structure>)"
                     R"(<Arrangement><Lanes timeUnit="beats"><Lanes track="piano"><Clips>)"
           + (withClips ? clip ("0", "60") : std::string()) + R"(</Clips></Lanes><Lanes track="bass"><Clips>)"
           + (withClips ? clip ("2", "45") : std::string()) + "</Clips></Lanes></Lanes></Arrangement></Project>";
}

// Fixture for a controller with a stored song. The controller is made by the first open, not by
// SetUp, so a test can still change the library, the stored settings or the audio devices that it
// will start with.
struct ArrangementInController : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // A skip in the base SetUp only returns from that function, so this override has to check
        // for it and leave as well.
        if (IsSkipped())
            return;
        useTestSoundFont();
        music = juce::File (freshFolder ("music").string());
    }

    /** A song read from its file as a scan reads it, then stored. */
    juce::String storeSong (const juce::String& name, const std::string& tempo = "120", bool withClips = true,
                            bool tempoCourse = true)
    {
        const auto file = music.getChildFile (name + ".dawproject");
        const auto bytes = buildZip ({ { { "project.xml", bytesOf (songXml (tempo, withClips)) } } });
        file.replaceWithData (bytes.data(), bytes.size());
        // Going through the scan's reader, and not filling a project by hand, gives the tests the
        // same tracks, clips and tempo that a scanned file would have.
        auto read = ProjectScan::readAnyProjectFile (file, nullptr, nullptr, {});
        // An ASSERT cannot stand in a function that returns a value. A read error is therefore
        // recorded with its diagnosis, and the function still goes on to store what was read.
        EXPECT_EQ (read.error, "") << read.diagnosis;
        // As a format whose reader keeps no course of the tempo stores it: one tempo throughout.
        read.project.tempoCourseRead = tempoCourse;
        // The project is moved into the library, so from here on only the returned uid refers to
        // it.
        return lib.storeProject (std::move (read.project));
    }

    void openAccepted (const juce::String& uid)
    {
        // Must come before the first press. With this setting in place a press starts at once;
        // without it the preview notice opens and playback stays Stopped.
        lib.store ("arrangementNoticeSeen", "1");
        open (uid);
    }

    // Opens the song in the present controller, or makes one first if there is none. Resetting
    // content before the call therefore gives a fresh controller over the same library, which is
    // how the tests imitate a restart.
    void open (const juce::String& uid)
    {
        if (content == nullptr)
        {
            make();
            content->setSize (1280, 800);
        }
        content->openProject (uid);
        // No messages are pumped before this check, so the project has to be loaded by the time
        // openProject returns.
        ASSERT_TRUE (content->openProjectForTest().loaded);
    }

    /** Puts the controller on the screen, where the preview notice can cover it. */
    void showOnScreen()
    {
        content->setVisible (true);
        content->addToDesktop (juce::ComponentPeer::windowIsTemporary);
    }

    // These three look their object up through content on each call. A reference kept from them
    // ends with the controller, so after content.reset() they must be called again.
    ArrangementView& view() { return content->libraryViewForTest().projectDetail().arrangementView(); }
    MasterStrip& strip() { return content->libraryViewForTest().projectDetail().masterStrip(); }
    ArrangementPlayback& playback() { return content->playbackForTest().arrangementPlaybackForTest(); }

    bool reaches (State state) { return pumpMessagesUntil ([&] { return playback().state() == state; }, 10000); }

    // Presses play as the button does and waits out the preparation. The callback is a toggle, so
    // each use here starts from a stopped arrangement.
    bool startPlaying()
    {
        view().onPlayToggle();
        return reaches (State::Playing);
    }

    // Gives the notice only if it is the one modal component on show. With none, with two, or with
    // some other component in its place the result is null, so a non-null result also proves that
    // nothing else is open.
    static PreviewNoticeOverlay* shownNotice()
    {
        auto& modal = *juce::ModalComponentManager::getInstance();
        return modal.getNumModalComponents() == 1 ? dynamic_cast<PreviewNoticeOverlay*> (modal.getModalComponent (0))
                                                  : nullptr;
    }

    /** The stored settings of the project's tracks as "track|volume|muted|solo|kind|program",
        NULL for an absent value, ordered by track. */
    juce::StringArray trackRows (const juce::String& uid)
    {
        // Settings are written through the queue but read here through the reader connection, so
        // the rows are complete only once the queue has finished its writes.
        EXPECT_TRUE (waitUntilWritten (lib.library));
        juce::StringArray rows;
        TonvikDatabase::Statement statement (lib.library.reader(),
                                             "SELECT track_daw_id, volume, muted, solo, instrument_kind, "
                                             "instrument_program FROM user_track_settings WHERE project_uid = ?1 "
                                             "ORDER BY track_daw_id");
        EXPECT_NE (statement.stmt, nullptr);
        // The expectation above records a failure but does not leave the function, so a statement
        // that could not be prepared is turned away here before it is bound and stepped.
        if (statement.stmt == nullptr)
            return rows;
        // Parameters count from 1, while the columns read below count from 0. SQLITE_TRANSIENT
        // makes SQLite keep its own copy of the text.
        sqlite3_bind_text (statement.stmt, 1, uid.toRawUTF8(), -1, SQLITE_TRANSIENT);
        while (sqlite3_step (statement.stmt) == SQLITE_ROW)
        {
            juce::StringArray columns;
            for (int c = 0; c < 6; ++c)
            {
                // SQLite hands numbers out as text too, so a volume of 0.5 reads "0.5", and gives
                // a null pointer for NULL. The pointer holds only until the next step, hence the
                // copy into a String right away.
                const auto* text = (const char*) sqlite3_column_text (statement.stmt, c);
                columns.add (text != nullptr ? juce::String::fromUTF8 (text) : juce::String ("NULL"));
            }
            rows.add (columns.joinIntoString ("|"));
        }
        return rows;
    }

    // Runs a job on the library's write queue and waits for its answer. A job returns an empty
    // string for success and the error otherwise, so the starting text "not run" is needed to tell
    // a finished job from one that has not answered.
    void onWriter (std::function<juce::String (TonvikDatabase&)> job)
    {
        juce::String failure = "not run";
        lib.library.writeQueue()->post (std::move (job), [&] (bool, const juce::String& error) { failure = error; },
                                        WriteQueue::Safety::UserData);
        ASSERT_TRUE (pumpMessagesUntil ([&] { return failure != "not run"; }));
        ASSERT_EQ (failure, "");
    }

    juce::File music;
};

TEST_F (ArrangementInController, PlayingAStoredSongSoundsItsTracksInTurnWhileClockAndPlayheadFollow)
{
    openAccepted (storeSong ("Song"));
    auto& button = view().playButton();
    EXPECT_EQ (button.state(), ButtonState::Stopped);

    view().onPlayToggle();
    // Preparing shows at once, with no message pumped; Playing comes only after the wait below.
    EXPECT_EQ (button.state(), ButtonState::Preparing);
    ASSERT_TRUE (reaches (State::Playing)) << playback().errorCode();
    EXPECT_EQ (button.state(), ButtonState::Playing);

    auto* device = offlineDevice (content->audioSetupForTest());
    ASSERT_NE (device, nullptr);
    const double rate = device->getCurrentSampleRate();
    // Recording begins before the first pump so that time 0 in the recording is the start of the
    // song. Three seconds leave room for the two of the song and the blocks pumped while waiting
    // for its end.
    device->record (3.0);
    ASSERT_TRUE (device->pumpSeconds (1.0));
    EXPECT_TRUE (pumpMessagesUntil ([&] { return view().cornerTextForTest().startsWith ("0:01"); }))
        << view().cornerTextForTest();
    ASSERT_TRUE (view().playheadForTest());
    // One second at 120 BPM is two beats of 960 ticks, which makes 1920. The tolerance of 60 ticks
    // is a sixteenth of a beat, about 31 milliseconds.
    EXPECT_NEAR ((double) *view().playheadForTest(), 1920.0, 60.0) << "two beats at 120 BPM";

    ASSERT_TRUE (device->pumpSeconds (1.2));
    // The condition itself pumps the device, since the end is reached by rendering and messages
    // alone would not bring it. The 2.2 seconds pumped so far already pass the song's 2 seconds.
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        device->pump (4);
        return playback().state() == State::Stopped;
    })) << "the programme ends by itself";
    EXPECT_EQ (button.state(), ButtonState::Stopped);
    EXPECT_EQ (playback().errorCode(), "");

    const auto sound = recordedWav (*device);
    // Both pitches are measured in the same window and compared with each other, so the checks do
    // not depend on how loud the sound font is. The bass begins at 1.0 seconds, but its window
    // opens at 1.25 to let the piano's last note fade.
    const auto level = [&] (double hz, double from, double to) { return toneLevelDb (sound, 0, rate, hz, from, to); };
    EXPECT_GT (level (261.6, 0.1, 0.9), level (110.0, 0.1, 0.9) + 15.0) << "the piano's C4 first";
    EXPECT_GT (level (110.0, 1.25, 1.9), level (261.6, 1.25, 1.9) + 15.0) << "then the bass's A2";
}

TEST_F (ArrangementInController, TheClockShowsTheLengthBeforePlayWhetherTheTempoFollowsACourseOrStaysOne)
{
    // Four beats: two seconds at 120 BPM, four at 60; a song of unknown tempo plays at 120.
    const struct
    {
        const char* name;
        std::string tempo;
        bool course;
        const char* clock;
    } cases[] = {
        { "course", "120", true, "0:00 / 0:02" },
        { "one tempo", "60", false, "0:00 / 0:04" },
        { "no tempo", "", false, "0:00 / 0:02" },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto uid = storeSong (c.name, c.tempo, true, c.course);
        // Each case gets a new controller, so the clock cannot still show the length of the song
        // before.
        content.reset();
        open (uid);
        EXPECT_EQ (content->openTempoMapForTest().has_value(), c.course);
        EXPECT_TRUE (pumpMessagesUntil ([&] { return view().cornerTextForTest() == c.clock; }, 5000)) << view().cornerTextForTest();
    }
}

TEST_F (ArrangementInController, TheFirstPressAsksOnceAndAcceptingStarts)
{
    const auto uid = storeSong ("Song");
    open (uid);
    showOnScreen();

    view().onPlayToggle();
    auto* notice = shownNotice();
    ASSERT_NE (notice, nullptr);
    EXPECT_EQ (playback().state(), State::Stopped);
    // Presses while the notice is up come by two ways, from the view and from the feature
    // directly. Neither may open a second notice or start playback behind the first.
    view().onPlayToggle();
    content->playbackForTest().toggleArrangement();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 1) << "presses do nothing meanwhile";
    EXPECT_EQ (playback().state(), State::Stopped);

    // Closing the notice counts as accepting. It stores the choice and carries out the press that
    // opened the notice, so no further press is needed.
    notice->close();
    EXPECT_EQ (playback().state(), State::Preparing);
    EXPECT_EQ (stored ("arrangementNoticeSeen"), "1");

    // The arrangement is stopped first so that the next press is a start again, the only kind of
    // press that could bring up the notice.
    content->playbackForTest().stopArrangement();
    pumpMessagesFor (50);
    view().onPlayToggle();
    EXPECT_EQ (juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "once accepted, never again";
    EXPECT_EQ (playback().state(), State::Preparing);
}

TEST_F (ArrangementInController, AcceptingAfterAnotherProjectOpenedStoresTheChoiceButDoesNotStart)
{
    const auto first = storeSong ("One");
    const auto second = storeSong ("Two");
    open (first);
    showOnScreen();

    view().onPlayToggle();
    auto* notice = shownNotice();
    ASSERT_NE (notice, nullptr);
    // The project changes while the notice is still open. The pending press was meant for the
    // first song, so accepting must not start the second one.
    content->openProject (second);
    notice->close();
    EXPECT_EQ (playback().state(), State::Stopped);
    EXPECT_EQ (stored ("arrangementNoticeSeen"), "1");
}

TEST_F (ArrangementInController, TrackControlsAreStoredAsWhatDiffersFromTheProjectAndComeBackOnReopening)
{
    const auto uid = storeSong ("Song");
    openAccepted (uid);
    auto& v = view();

    v.onTrackMuteChanged (0, true);
    // NULL means that the project's own value holds. Muting the piano fills only its muted column,
    // and the untouched bass has no row at all.
    EXPECT_EQ (trackRows (uid), juce::StringArray ({ "piano|NULL|1|NULL|NULL|NULL" }));

    v.onTrackVolumeChanged (1, 0.5f);
    EXPECT_EQ (trackRows (uid).size(), 1) << "a moving fader is not stored";
    // The end of the drag is what stores the volume. Until then a moving fader would cause a write
    // for each step.
    v.onTrackVolumeDone (1);
    v.onTrackSoloChanged (1, true);
    EXPECT_EQ (trackRows (uid), juce::StringArray ({ "bass|0.5|NULL|1|NULL|NULL", "piano|NULL|1|NULL|NULL|NULL" }));

    // The song file sets no volume, and 1.0 counts as its own value, so it is stored as NULL and
    // not as 1. The rows stay behind with nothing but NULL in them.
    v.onTrackVolumeChanged (1, 1.0f);
    v.onTrackVolumeDone (1);
    v.onTrackSoloChanged (1, false);
    v.onTrackMuteChanged (0, false);
    EXPECT_EQ (trackRows (uid), juce::StringArray ({ "bass|NULL|NULL|NULL|NULL|NULL", "piano|NULL|NULL|NULL|NULL|NULL" }))
        << "back at the project's own controls";

    v.onTrackInstrumentChanged (0, Kind::Drums, 0);
    v.onTrackInstrumentChanged (1, Kind::Program, 33);
    v.onTrackMuteChanged (1, true);
    // Drums need no program, so the 0 passed with them is stored as NULL, while the bass keeps
    // both its kind and program 33.
    EXPECT_EQ (trackRows (uid), juce::StringArray ({ "bass|NULL|1|NULL|program|33", "piano|NULL|NULL|NULL|drums|NULL" }));

    content.reset();
    open (uid);
    EXPECT_FALSE (view().dataForTest().lanes[0].muted);
    EXPECT_TRUE (view().dataForTest().lanes[1].muted);
    EXPECT_EQ (view().trackChoiceForTest (0), std::pair (Kind::Drums, 0));
    EXPECT_EQ (view().trackChoiceForTest (1), std::pair (Kind::Program, 33));
    // The reopened choice must reach playback as well as the picker. Program 33 arrives there as
    // kind 2 with 33 beside it, and Auto, checked further down, as kind 0.
    EXPECT_EQ (content->playbackForTest().arrangementControlsForTest()[1].instrument, (tonvikAudio::InstrumentChoice { 2, 33, 0, 0 }));

    view().setAllTracksAuto();
    EXPECT_EQ (trackRows (uid), juce::StringArray ({ "bass|NULL|1|NULL|NULL|NULL", "piano|NULL|NULL|NULL|NULL|NULL" }))
        << "only the instruments are forgotten";
    EXPECT_EQ (content->playbackForTest().arrangementControlsForTest()[1].instrument.kind, 0);
}

TEST_F (ArrangementInController, SettingsThatCannotBeWrittenOrReadAreLogged)
{
    const auto uid = storeSong ("Song");
    openAccepted (uid);
    // Dropping the table makes later writes and reads of the settings fail alike. It goes through
    // the write queue like any other write and is finished before the first control is touched.
    onWriter ([] (TonvikDatabase& db)
              { return db.execute ("DROP TABLE user_track_settings") ? juce::String() : db.lastError; });

    // The answer of a job comes through the message loop once the queue has run it.
    const auto failures = [&] { return log.count ("Arrangement | track settings not saved | "); };
    view().onTrackMuteChanged (0, true);
    EXPECT_TRUE (pumpMessagesUntil ([&] { return failures() == 1; })) << log.lines().joinIntoString ("\n");
    view().setAllTracksAuto();
    // The count must reach 2, so a second failure is logged in its own right and not swallowed
    // because the first was already reported.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return failures() == 2; })) << log.lines().joinIntoString ("\n");

    content->reloadOpenProject();
    EXPECT_TRUE (log.contains ("Arrangement | track settings not loaded | "));
    EXPECT_TRUE (content->openProjectForTest().loaded) << "the project opens with its own controls";
}

TEST_F (ArrangementInController, AutoLabelsFollowTheGuessAndAnInstrumentChoiceRestartsWhereItPlayed)
{
    openAccepted (storeSong ("Song"));
    const auto label = [&] (int lane) { return view().dataForTest().lanes[(size_t) lane].instrumentLabel; };
    // The guess arrives some time after the project opens, so the label is waited for. Once the
    // bass has its label, the piano's is read without another wait.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return label (1) == "Electric Bass (finger)"; })) << label (1);
    EXPECT_EQ (view().dataForTest().lanes[1].instrumentTooltip,
               "Auto: Electric Bass (finger), chosen from the track name and notes");
    EXPECT_EQ (label (0), "Acoustic Grand Piano");

    // Back to Auto while stopped: the view says "Auto" until the guess comes again.
    view().setTrackChoice (1, Kind::Program, 40);
    view().setTrackChoice (1, Kind::Auto, 0);
    // setTrackChoice changes what the view shows, and this callback tells the controller. Both are
    // called here, as the test has no picker to do it.
    view().onTrackInstrumentChanged (1, Kind::Auto, 0);
    EXPECT_EQ (label (1), "Auto");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return label (1) == "Electric Bass (finger)"; })) << label (1);

    ASSERT_TRUE (startPlaying());
    auto* device = offlineDevice (content->audioSetupForTest());
    ASSERT_TRUE (device->pumpSeconds (0.7));
    pumpMessagesFor (50);
    // The position is taken just before the instrument changes. At least 0.6 seconds must have
    // played, or a restart from the beginning could pass for one that resumes.
    const auto before = playback().positionSeconds();
    EXPECT_GT (before, 0.6);

    view().onTrackInstrumentChanged (1, Kind::Program, 40);
    EXPECT_EQ (playback().state(), State::Preparing);
    ASSERT_TRUE (reaches (State::Playing));
    // The new programme may start up to one block of 512 samples away from the old position. At
    // 48000 Hz, for example, that is about 10.7 milliseconds.
    EXPECT_NEAR (playback().positionSeconds(), before, 512.0 / device->getCurrentSampleRate()) << "within one block";
    EXPECT_EQ (content->playbackForTest().arrangementControlsForTest()[1].instrument, (tonvikAudio::InstrumentChoice { 2, 40, 0, 0 }));
}

TEST_F (ArrangementInController, PositionsWithoutATempoArePlacedAt120BeatsPerMinute)
{
    const auto uid = storeSong ("Song", "");
    openAccepted (uid);
    EXPECT_FALSE (content->openTempoMapForTest());
    // 3840 ticks are four beats of 960, and at 120 BPM a beat lasts half a second, so the answer
    // is 2.0 seconds. By the same sum 1920 ticks give 1.0 and 480 give 0.25.
    EXPECT_DOUBLE_EQ (content->playbackForTest().arrangementSecondsOfTicks (3840), 2.0);

    // A click on the timeline while stopped begins there; while playing it moves there.
    view().onPlayFrom (1920);
    EXPECT_EQ (playback().state(), State::Preparing);
    EXPECT_DOUBLE_EQ (playback().startPosition(), 1.0);
    ASSERT_TRUE (reaches (State::Playing));
    view().onPlayFrom (480);
    EXPECT_NEAR (playback().positionSeconds(), 0.25, 0.02);

    // The tempo the programme fell back to is named under the play button.
    EXPECT_TRUE (pumpMessagesUntil ([&] { return view().playButton().note().isNotEmpty(); }));
    EXPECT_EQ (view().playButton().note(), "Tempo unknown. Playing at 120 BPM");
    content->playbackForTest().stopArrangement();

    // The master strip standing in with the preview: its picture's middle is half its ticks.
    ProjectMasterView preview;
    preview.state = ProjectMasterView::Preview;
    strip().setMaster (preview);
    const auto picture = strip().previewPicture();
    // The picture's length in ticks is needed for the seek below, so the test cannot go on without
    // one.
    ASSERT_NE (picture, nullptr);
    content->playbackForTest().updateArrangementCorner();
    EXPECT_EQ (strip().getTooltip(), "Preview of the arrangement: no plugins, no mix. Right click to choose a master.\n"
                                     "Tempo unknown. Playing at 120 BPM");

    // The seek has to find the preview stopped. Only then does it begin a new start, whose
    // position and Preparing state are checked next.
    ASSERT_TRUE (reaches (State::Stopped));
    // The strip seeks by a fraction of its picture, not by ticks or seconds. For a picture of 3840
    // ticks, 0.5 would mean tick 1920 and a start at 1.0 seconds.
    strip().onSeek (0.5);
    EXPECT_DOUBLE_EQ (playback().startPosition(),
                      content->playbackForTest().arrangementSecondsOfTicks (std::llround (0.5 * (double) picture->lengthTicks)));
    EXPECT_EQ (playback().state(), State::Preparing);
    EXPECT_TRUE (strip().playButton().isLoading());
    ASSERT_TRUE (reaches (State::Playing));
    EXPECT_TRUE (strip().playButton().isPlaying()) << "the strip follows the preview it stands in for";
    strip().onPlay();
    EXPECT_EQ (playback().state(), State::Stopped) << "the strip's button stops the preview";
    EXPECT_FALSE (strip().playButton().isPlaying());
}

TEST_F (ArrangementInController, AFailedPreparationNamesItsReason)
{
    openAccepted (storeSong ("Silence", "120", false));
    // As a table preview that was paused hands over: from the first sound, of which there is none.
    content->playbackForTest().startArrangement (0.0, true);
    // The wait is for the error code and not for a state, because a failed start ends in Stopped,
    // the same state it began from.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return playback().errorCode().isNotEmpty(); }));
    EXPECT_EQ (playback().errorCode(), "nothing_to_play");
    EXPECT_EQ (view().playButton().state(), ButtonState::Stopped);
    EXPECT_EQ (view().playButton().note(), "Arrangement cannot play\nNothing to play in this arrangement");
}

TEST_F (ArrangementInController, WithoutAnAudioDevicePlaySaysSoAtTheButtonPressed)
{
    const juce::String notice ("No audio output device is available. Choose one in Settings, Audio.");
    // The devices are taken away before open makes the controller, so it never has an output to
    // play through.
    audioDevices.clear();
    const auto uid = storeSong ("Song");
    openAccepted (uid);
    // This reference belongs to the present controller. After the reset further down the notice is
    // fetched anew from the next one.
    const auto& shown = content->playbackForTest().playbackNoticeForTest();

    view().onPlayToggle();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return shown.shownText().isNotEmpty(); }, 10000));
    EXPECT_EQ (shown.shownText(), notice);
    // The corner lays the button out anew once the clock shows the length; it stays where it was.
    EXPECT_EQ (shown.place().getPosition(),
               content->getLocalArea (&view().playButton(), view().playButton().getLocalBounds()).getPosition());
    EXPECT_EQ (playback().state(), State::Stopped);
    EXPECT_EQ (playback().errorCode(), "audio_device_required");

    // The master strip stands in with the preview: its own button is where the notice points.
    content.reset();
    // Plain open is enough here: the accepted notice is already in the library's settings from the
    // first half of the test.
    open (uid);
    ProjectMasterView preview;
    preview.state = ProjectMasterView::Preview;
    strip().setMaster (preview);
    strip().onPlay();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->playbackForTest().playbackNoticeForTest().shownText().isNotEmpty(); }, 10000));
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().place().getPosition(),
               content->getLocalArea (&strip().playButton(), strip().playButton().getLocalBounds()).getPosition());
}

TEST_F (ArrangementInController, OtherPlaybackTabsAndTheKeysStopTheArrangement)
{
    openAccepted (storeSong ("Song"));
    const auto clipId = content->pageModelForTest().arrangement().bars.front().clipId;

    ASSERT_TRUE (startPlaying());
    EXPECT_TRUE (content->playbackForTest().arrangementBusy());
    content->playbackForTest().toggleClipPlayback (clipId);
    EXPECT_EQ (playback().state(), State::Stopped) << "a clip";
    EXPECT_FALSE (content->playbackForTest().arrangementBusy());
    // The clip that took over is stopped, so that the next start is not made while something else
    // plays.
    content->clipPlayerForTest().stop();

    // Another tab of the page stops it, unless it plays as the master strip's preview.
    auto& page = content->libraryViewForTest().projectDetail();
    ProjectMasterView master;
    master.state = ProjectMasterView::Preview;
    strip().setMaster (master);
    ASSERT_TRUE (startPlaying());
    // The callback is called directly, without switching a tab. The two calls therefore differ
    // only in the strip's state, Preview at first and NoneFound later, and that alone decides
    // whether playback goes on.
    page.onTabChanged();
    EXPECT_EQ (playback().state(), State::Playing) << "the strip's preview";
    master.state = ProjectMasterView::NoneFound;
    strip().setMaster (master);
    page.onTabChanged();
    EXPECT_EQ (playback().state(), State::Stopped) << "another tab of the page";

    ASSERT_TRUE (startPlaying());
    content->showTab (2);
    EXPECT_EQ (playback().state(), State::Playing) << "Music DNA leaves it playing";
    content->showTab (1);
    EXPECT_EQ (playback().state(), State::Stopped) << "the Filter studio does not";
    // The keys below act on the arrangement only from the library tab, so it has to be in front
    // again; the assertion that follows checks that the page still shows the arrangement.
    content->showTab (0);

    // Space on the Arrangement tab starts it, and the next Space stops it without a restart.
    auto& commands = *content->commandsForTest();
    ASSERT_TRUE (content->libraryViewForTest().projectDetail().showsArrangement());
    commands.playOrStop();
    EXPECT_EQ (playback().state(), State::Preparing);
    // The second press comes while the song is still being prepared. It must call the start off,
    // not wait for Playing and not begin another one.
    commands.playOrStop();
    EXPECT_EQ (playback().state(), State::Stopped);
    ASSERT_TRUE (startPlaying());
    // The result tells whether there was anything to stop: true while the song plays, and false on
    // the second call, when nothing is left playing.
    EXPECT_TRUE (commands.stopPlayback());
    EXPECT_EQ (playback().state(), State::Stopped);
    EXPECT_FALSE (commands.stopPlayback());
}
} // namespace
} // namespace tonvik::test
