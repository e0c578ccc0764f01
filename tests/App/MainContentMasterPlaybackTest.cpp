/*
 * Checks playback from the project table: a row plays its master or, without one, a preview of its
 * arrangement, and the open project's page takes part through its master strip, arrangement and
 * scenes. Presses and clicks go in through the table's callbacks or the playback feature, and the
 * results are read from the sample player, the table preview and the table's status. Look-ups,
 * loading and preparing finish in the message loop, so a row has to be looked up before it is
 * played and most checks wait for a state. The sound goes to an offline device that a test moves
 * on by hand.
 */
#include "ViewLibraryFixture.h"

#include "App/Playback/PlaybackFeature.h"
#include "App/Project/ProjectMenusFeature.h"
#include "Audio/Devices/OfflineAudioDevice.h"
#include "Audio/Arrangement/ScenePlayback.h"
#include "Audio/TestSoundFont.h"
#include "UI/Widgets/Overlays/PreviewNoticeOverlay.h"

#include <sqlite3.h>

using namespace tonvik::test;
using State = ArrangementPlayback::State;

namespace
{
const juce::String mySong ("Songs/A/My Song/My Song"), waltz ("Odd/Waltz");

/** Masters and arrangement previews of the view library's rows, once their look-ups are done. */
struct StoredPlayback : ViewLibraryFixture
{
    void SetUp() override
    {
        ViewLibraryFixture::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // The sound font and the stored "seen" mark must be in place before make(). Without the
        // mark the first preview would wait behind the notice. Settings are written by a queue, so
        // the test waits until the value is stored.
        useTestSoundFont();
        AppConfig (*library).writeText ("arrangementNoticeSeen", "1");
        ASSERT_TRUE (waitUntilWritten (*library));
        make();
    }

    // at() throws for a name the view library does not have, so a misspelt name ends the test
    // instead of giving an empty uid.
    juce::String uid (const juce::String& name) { return made.uids.at (name); }

    /** The row with its master or preview looked up, as the table prepares it. */
    ProjectRowView lookedUp (const juce::String& name)
    {
        // Works on a copy, since the list may replace its rows while messages are pumped. Each
        // pass asks and then waits until no work is open; repeating it also lets a look-up finish
        // that a later question starts. The last call puts the final answer into the row that is
        // returned.
        auto row = *content->projectListForTest().rowForUid (uid (name));
        for (int pass = 0; pass < 3; ++pass)
        {
            content->playbackForTest().preparePlayable (row, nullptr);
            EXPECT_TRUE (pumpMessagesUntil ([&] { return ! content->playbackForTest().hasOpenMasterWork(); }));
        }
        content->playbackForTest().preparePlayable (row, nullptr);
        return row;
    }

    SamplePlayer& player() { return content->samplePlayerForTest(); }
    // Null when the current device is of another type or when there is none.
    OfflineAudioDevice* offlineDevice()
    {
        return dynamic_cast<OfflineAudioDevice*> (content->audioSetupForTest().deviceManager().getCurrentAudioDevice());
    }
    ProjectTable& table() { return content->libraryViewForTest().projectTable(); }
    TablePreview& preview() { return *content->playbackForTest().tablePreviewForTest(); }

    bool previewReaches (State s)
    {
        // Playing starts only after the preview has been prepared, so the limit is generous.
        return pumpMessagesUntil ([&] { return preview().playback().state() == s; }, 10000);
    }

    juce::String storedMasterPath (const juce::String& projectUid)
    {
        // Writes are queued, so the reader would see the old value without this wait.
        EXPECT_TRUE (waitUntilWritten (*library));
        TonvikDatabase::Statement query (library->reader(), "SELECT master_path FROM user_project_data WHERE project_uid = ?1");
        sqlite3_bind_text (query.stmt, 1, projectUid.toRawUTF8(), -1, SQLITE_TRANSIENT);
        // Gives the word NULL both for a project without a stored row and for a row whose path is
        // NULL, so tests can compare plain texts. An empty path would come back as an empty text
        // and thus stays distinguishable.
        if (query.stmt == nullptr || sqlite3_step (query.stmt) != SQLITE_ROW || sqlite3_column_type (query.stmt, 0) == SQLITE_NULL)
            return "NULL";
        return juce::String::fromUTF8 ((const char*) sqlite3_column_text (query.stmt, 0));
    }
};
} // namespace

TEST_F (StoredPlayback, TheMasterPlaysFromItsCellAndAClickSeeks)
{
    ASSERT_TRUE (lookedUp (mySong).masterFound);
    // The player keys a master by this prefix and the project's uid.
    const auto key = "master:" + uid (mySong);

    table().onPlayMaster (uid (mySong));
    // The press alone just begins loading. The key moves from loading to playing once messages are
    // pumped.
    EXPECT_EQ (player().loadingKey(), key);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player().playingKey() == key; }));
    EXPECT_EQ (table().playingUidForTest(), uid (mySong));
    table().onSeekMaster (uid (mySong), 0.5);
    // Lets the offline device ask for audio once, so the player gets to act on the seek. The
    // tolerance below leaves room for the audio played by that step.
    ASSERT_TRUE (offlineDevice()->pump (1));
    ASSERT_TRUE (player().position().has_value());
    EXPECT_NEAR (*player().position(), 0.5, 0.05) << "a click into the playing master seeks";

    table().onPlayMaster (uid (mySong));
    EXPECT_EQ (player().playingKey(), "") << "a second press stops it";
    EXPECT_EQ (table().playingUidForTest(), "");

    // The position is a fraction of the length and is kept while the file loads. The click at 0.75
    // comes during loading and is dropped, so playing begins near 0.25.
    table().onSeekMaster (uid (mySong), 0.25);
    EXPECT_EQ (player().loadingKey(), key) << "a click into a master that does not play starts it there";
    table().onSeekMaster (uid (mySong), 0.75);
    EXPECT_EQ (player().loadingKey(), key) << "a click while it loads changes nothing";
    ASSERT_TRUE (pumpMessagesUntil ([&] { return player().playingKey() == key; }));
    ASSERT_TRUE (offlineDevice()->pump (1));
    EXPECT_NEAR (*player().position(), 0.25, 0.05);
}

TEST_F (StoredPlayback, TheOpenProjectsStripShowsItsMasterPlaying)
{
    // The returned row is not needed; the call is made so that the look-up is finished before the
    // page opens.
    lookedUp (mySong);
    content->openProject (uid (mySong));
    ASSERT_TRUE (content->openProjectForTest().loaded);
    auto& strip = content->libraryViewForTest().projectDetail().masterStrip();
    ASSERT_TRUE (pumpMessagesUntil ([&] {
        // The strip is brought up to date inside the condition, so each round shows the newest
        // result of the look-up.
        content->playbackForTest().refreshOpenMaster();
        return strip.shownMaster().state == ProjectMasterView::Found;
    }));
    EXPECT_EQ (strip.shownMaster().label, "master: My Song.wav, same name as the project");

    content->playbackForTest().toggleMasterPlayback (uid (mySong));
    // Nothing is pumped after the press, so the button must show loading at once. Stopping further
    // down is likewise seen without pumping.
    EXPECT_TRUE (strip.playButton().isLoading());
    ASSERT_TRUE (pumpMessagesUntil ([&] { return strip.playButton().isPlaying(); }));
    content->playbackForTest().toggleMasterPlayback (uid (mySong));
    EXPECT_FALSE (strip.playButton().isPlaying());
}

TEST_F (StoredPlayback, AChosenMasterIsStoredAndShownAsChosen)
{
    // The file name does not match the project's, so a search by name would not give it: it can
    // become the master just by being chosen.
    const auto chosen = made.database.getParentDirectory().getChildFile ("Waltz mix.wav");
    ASSERT_TRUE (juce::File (made.database.getParentDirectory().getParentDirectory().getParentDirectory()
                                 .getChildFile ("music/Songs/A/My Song/My Song.wav"))
                     .copyFileTo (chosen));
    ASSERT_TRUE (lookedUp (waltz).masterMissing);
    content->openProject (uid (waltz));
    ASSERT_TRUE (content->openProjectForTest().loaded);

    content->playbackForTest().saveMaster (uid (waltz), chosen.getFullPathName());
    // storedMasterPath() waits for the queue first, so this compares what reached the database and
    // not what is held in memory.
    EXPECT_EQ (storedMasterPath (uid (waltz)), chosen.getFullPathName());
    // The list reloads once the write has answered, then the look-up starts again.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return lookedUp (waltz).masterText == "master: Waltz mix.wav, chosen by you"; }));
    EXPECT_TRUE (lookedUp (waltz).masterFound);
    auto& strip = content->libraryViewForTest().projectDetail().masterStrip();
    // refreshOpenMaster() returning false is taken as the sign that nothing is left to wait for.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! content->playbackForTest().refreshOpenMaster(); }));
    EXPECT_EQ (strip.shownMaster().state, ProjectMasterView::Found);
    EXPECT_EQ (strip.shownMaster().label, "master: Waltz mix.wav, chosen by you");

    // An empty path forgets the choice. The column must then be NULL and not an empty text, as the
    // helper tells the two apart.
    content->playbackForTest().saveMaster (uid (waltz), {});
    EXPECT_EQ (storedMasterPath (uid (waltz)), "NULL");
    EXPECT_TRUE (pumpMessagesUntil ([&] { return lookedUp (waltz).masterMissing; })) << "forgotten, the folder is searched again";

    // The project menu's "Forget chosen master" reaches the same store.
    content->playbackForTest().saveMaster (uid (waltz), chosen.getFullPathName());
    // Makes sure that a path is stored again, since the NULL expected after the menu item could
    // otherwise be left over from the clearing above.
    ASSERT_EQ (storedMasterPath (uid (waltz)), chosen.getFullPathName());
    content->projectMenusForTest().runProjectMenuItem ({ uid (waltz) }, {}, 8);
    EXPECT_EQ (storedMasterPath (uid (waltz)), "NULL");
}

TEST_F (StoredPlayback, WithoutAMasterTheRowPlaysItsArrangementPreview)
{
    const auto row = lookedUp (waltz);
    ASSERT_TRUE (row.previewShown);
    ASSERT_NE (row.previewPicture, nullptr);

    // The table has one play callback for both cases. As no master was found for this row, the
    // press goes to the preview.
    table().onPlayMaster (uid (waltz));
    // The key is set at the press, before the preview can be heard, and the status shows that it
    // is being prepared.
    EXPECT_EQ (preview().key(), uid (waltz));
    EXPECT_EQ (table().playStatusForTest(), "Preparing ...");
    ASSERT_TRUE (previewReaches (State::Playing));
    EXPECT_TRUE (log.contains ("Table preview | local model and input | ms "));
    EXPECT_TRUE (table().playStatusForTest().startsWith ("Preview 0:0")) << table().playStatusForTest();
    // The length is shown in whole seconds, rounded down: 1.25 s becomes 0:01.
    EXPECT_TRUE (table().playStatusForTest().endsWith (" / 0:01")) << "its last note ends after 1.25 s: " << table().playStatusForTest();

    table().onPlayMaster (uid (waltz));
    EXPECT_EQ (preview().key(), "") << "a second press stops it";
    EXPECT_EQ (preview().playback().state(), State::Stopped);
    EXPECT_EQ (table().playingUidForTest(), "");

    // A click into the picture of the four-beat clip starts there; one while it plays moves it.
    table().onSeekMaster (uid (waltz), 0.5);
    ASSERT_TRUE (previewReaches (State::Playing));
    // The fraction refers to the picture, which covers the clip's four beats, and not to the
    // sound, which ends sooner. A click at 0.5 gives 1.0 s, so the four beats last 2 s; the click
    // at 0.25 below then gives 0.5 s.
    EXPECT_NEAR (preview().playback().startPosition(), 1.0, 1e-6);
    table().onSeekMaster (uid (waltz), 0.25);
    EXPECT_NEAR (preview().playback().positionSeconds(), 0.5, 1e-6);
    ASSERT_TRUE (table().playFractionForTest().has_value());
    // The preview is playing, so the tolerance leaves room for a little progress between the click
    // and the check.
    EXPECT_NEAR (*table().playFractionForTest(), 0.25, 0.02);

    // A master press on another row ends the preview.
    lookedUp (mySong);
    table().onPlayMaster (uid (mySong));
    EXPECT_EQ (preview().key(), "");
    EXPECT_EQ (preview().playback().state(), State::Stopped);
}

TEST_F (StoredPlayback, WithoutAnAudioDeviceTheMasterAndThePreviewSaySoWhereTheyWerePressed)
{
    const juce::String notice ("No audio output device is available. Choose one in Settings, Audio.");
    // The controller goes before the devices are cleared, so the next one is built with no output
    // to find.
    content.reset();
    audioDevices.clear();
    make();
    // The notice is placed over the table's area, which would be empty if the window had no size.
    content->setSize (1280, 800);

    ASSERT_TRUE (lookedUp (mySong).masterFound);
    table().onPlayMaster (uid (mySong));
    EXPECT_EQ (player().failedKey(), "master:" + uid (mySong));
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().shownText(), notice);
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().place(), content->getLocalArea (&table(), table().getLocalBounds()))
        << "without a mouse press, at the table that was pressed";

    // A new controller starts without a notice, so the text checked below has to come from the
    // preview and not from the master before it.
    content.reset();
    make();
    ASSERT_TRUE (lookedUp (waltz).previewShown);
    table().onPlayMaster (uid (waltz));
    // The master fails right at the press, whereas the preview is given time to be prepared before
    // the notice is expected.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->playbackForTest().playbackNoticeForTest().shownText().isNotEmpty(); }, 10000));
    EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().shownText(), notice);
    // A preview that cannot be heard must not stay behind as the current one.
    EXPECT_EQ (preview().key(), "");
}

TEST_F (StoredPlayback, OpeningARowsProjectTakesItsPreviewOver)
{
    lookedUp (waltz);
    table().onPlayMaster (uid (waltz));
    ASSERT_TRUE (previewReaches (State::Playing));
    // A position that differs from both the start and the end, so the page can have it just by
    // taking it over from the row.
    preview().playback().locate (0.75);

    content->openProject (uid (waltz));
    // The preview ends during openProject() itself, before messages are pumped, so the row and the
    // page do not sound together.
    EXPECT_EQ (preview().key(), "");
    EXPECT_EQ (preview().playback().state(), State::Stopped);
    auto& arrangement = content->playbackForTest().arrangementPlaybackForTest();
    ASSERT_TRUE (pumpMessagesUntil ([&] { return arrangement.state() == State::Playing; }, 10000));
    EXPECT_NEAR (arrangement.startPosition(), 0.75, 1e-6) << "the page goes on where the row was";

    // Still being prepared, the preview hands over without a position: the page starts at the
    // first sound.
    content->playbackForTest().stopArrangement();
    table().onPlayMaster (uid (waltz));
    // No messages have been pumped since the press, so the preview has its key but has not begun
    // to play.
    ASSERT_EQ (preview().key(), uid (waltz));
    content->openProject (uid (waltz));
    EXPECT_EQ (preview().key(), "");
    ASSERT_TRUE (pumpMessagesUntil ([&] { return arrangement.state() == State::Playing; }, 10000));
    EXPECT_NEAR (arrangement.startPosition(), 0.0, 1e-6);

    // Another row's preview is left alone by opening a project.
    content->playbackForTest().stopArrangement();
    lookedUp ("NoTempo/NoTempo");
    table().onPlayMaster (uid ("NoTempo/NoTempo"));
    content->openProject (uid (waltz));
    EXPECT_EQ (preview().key(), uid ("NoTempo/NoTempo"));
}

TEST_F (StoredPlayback, AnArrangementWithNothingToPlayOffersNoPreviewAgain)
{
    // The list offered the preview before the arrangement lost its clips.
    lookedUp (waltz);
    // Makes sure that the uid is in the set at first; otherwise its absence at the end would prove
    // nothing.
    ASSERT_EQ (preview().previewableUids.count (uid (waltz)), 1u);
    const auto id = idOf (waltz);
    bool done = false;
    // The deletion goes through the library's own write queue. The job takes the id by value
    // because it runs later, and an empty text tells the queue that it succeeded.
    library->writeQueue()->post ([id] (TonvikDatabase& db) {
        TonvikDatabase::Statement drop (db, "DELETE FROM clips WHERE project_id = ?1");
        sqlite3_bind_int64 (drop.stmt, 1, id);
        return sqlite3_step (drop.stmt) == SQLITE_DONE ? juce::String() : juce::String (sqlite3_errmsg (db.getHandle()));
    }, [&] (bool ok, const juce::String& error) { done = true; EXPECT_TRUE (ok) << error; }, WriteQueue::Safety::UserData);
    // The answer writes to a local variable through a reference, so the test stays here until the
    // answer has come.
    ASSERT_TRUE (pumpMessagesUntil ([&] { return done; }));
    // Preparing finds no clips any more. The uid then leaves the set of previewable rows, and
    // neither the preview nor the table keeps the row as current.
    content->playbackForTest().toggleMasterPlayback (uid (waltz));
    ASSERT_TRUE (pumpMessagesUntil ([&] { return preview().previewableUids.count (uid (waltz)) == 0; }));
    EXPECT_EQ (preview().key(), "");
    EXPECT_EQ (table().playingUidForTest(), "");
}

TEST_F (StoredPlayback, TheFirstPreviewWaitsForTheNotice)
{
    // SetUp() stored the notice as seen. The mark is emptied and written out before make() runs
    // again, so the controller under test begins as on a first use.
    AppConfig (*library).writeText ("arrangementNoticeSeen", "");
    ASSERT_TRUE (waitUntilWritten (*library));
    make();
    content->addToDesktop (0);
    content->setVisible (true);
    lookedUp (waltz);

    content->playbackForTest().toggleMasterPlayback (uid (waltz));
    // The cast also gives null when some other component is modal, so the next check covers both
    // the presence and the kind of the overlay.
    auto* notice = dynamic_cast<PreviewNoticeOverlay*> (juce::Component::getCurrentlyModalComponent());
    ASSERT_NE (notice, nullptr);
    // The preview must not begin behind the notice. Closing the notice starts it without a second
    // press.
    EXPECT_EQ (preview().key(), "");
    notice->close();
    EXPECT_EQ (preview().key(), uid (waltz)) << "accepted, the preview starts";
    ASSERT_TRUE (previewReaches (State::Playing));
    // The mark is written through the queue as well, so it is read back only after the wait.
    ASSERT_TRUE (waitUntilWritten (*library));
    EXPECT_EQ (AppConfig (*library).readText ("arrangementNoticeSeen"), "1");
}

TEST_F (StoredPlayback, AStoredProjectsSceneLoopsItsSlots)
{
    content->openProject (uid ("P1/P1"));
    ASSERT_TRUE (content->openProjectForTest().loaded);
    auto& playback = content->playbackForTest().scenePlaybackForTest()->playback();

    // Scenes are counted from 0, so this is the first one.
    content->playbackForTest().toggleScenePlayback (0);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return playback.state() == State::Playing; }, 10000));
    // The programme is what the player was given to play, so its tracks tell which slots of the
    // scene were used.
    const auto programme = playback.currentProgramme();
    ASSERT_EQ (programme->tracks.size(), 2u) << "the drums and the bass of the first scene";
    EXPECT_EQ (programme->tracks[0].name, "Drums");
    EXPECT_EQ (programme->tracks[1].name, "Bass");
    playback.locate (3.0);
    // There is one playhead for each playing clip. After the jump both must stand at the same
    // place, as the slots are equally long and run from a common start.
    const auto heads = playback.scenePlayheads();
    ASSERT_EQ (heads.size(), 2u);
    for (const auto& [clip, head] : heads)
        EXPECT_NEAR (head, 0.5, 1e-9) << "both four-beat slots loop together, clip " << clip;
    // Confirms that no clip of the scene was left out on the way to the player.
    EXPECT_EQ (content->playbackForTest().scenePlaybackForTest()->skippedClips, 0);

    content->playbackForTest().toggleScenePlayback (1);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return playback.state() == State::Playing; }, 10000));
    EXPECT_EQ (playback.currentProgramme()->tracks.size(), 1u) << "the second scene's bass slot is empty";
}
