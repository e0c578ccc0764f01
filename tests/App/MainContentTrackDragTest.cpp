/*
 * Drags tracks out of an open project and checks the files, the state shown on the lanes, the
 * cards and the log. A MIDI lane is written during the drag itself, while an audio lane is
 * rendered in the background from the press on and can be dragged once its file is ready. Lanes
 * are passed by their index in the page model, and render results arrive through the message loop,
 * so the tests pump messages before reading them. Songs are built as project files, read by the
 * real scanner and stored before the controller is made.
 */
#include "ControllerFixture.h"
#include "ViewLibraryFixture.h"

#include "App/Playback/DragOutFeature.h"
#include "Core/ArchiveFixtures.h"
#include "Export/ExportFiles.h"
#include "Export/Stems/AudioTrackDrag.h"
#include "Scan/Road/ProjectFile.h"
#include "UI/Widgets/TonvikDialog.h"

#include <cmath>

namespace tonvik::test
{
namespace
{
// The clip's place and length are in beats and its content is in seconds: 8 beats at 120 BPM are 4
// seconds, just the length of the sample. The enable attribute is written only for a disabled
// clip.
std::string audioClip (double beat, const juce::File& sample, bool enabled = true)
{
    return "<Clip time=\"" + juce::String (beat).toStdString() + "\" duration=\"8\" contentTimeUnit=\"seconds\"" + (enabled ? "" : " enable=\"false\"")
           + "><Audio duration=\"4\" channels=\"1\" sampleRate=\"48000\"><File path=\""
           + sample.getFullPathName().toStdString() + "\" external=\"true\"/></Audio></Clip>";
}

std::string lane (const std::string& track, const std::string& clips)
{
    return "<Lanes track=\"" + track + "\"><Clips>" + clips + "</Clips></Lanes>";
}

// The channel's id is the track's id with a "c" behind it, such as "padc" for "pad", so the two
// never share one. The mute element is left out when the track is not muted.
std::string track (const std::string& id, const std::string& name, const std::string& content, bool muted = false)
{
    return "<Track id=\"" + id + "\" name=\"" + name + "\" contentType=\"" + content + "\"><Channel role=\"regular\" id=\""
           + id + "c\">" + (muted ? "<Mute value=\"true\"/>" : "") + "</Channel></Track>";
}

/** Keys plays four notes, Empty has a clip without notes, Loop plays a 4-second sample 20 times
    (80 s), the muted Pad plays one 4-second sample and has a disabled one after it, and every
    clip of Quiet is disabled. 120 BPM in 4/4. */
std::string songXml (const juce::File& loop, const juce::File& pad)
{
    // The clips follow each other without a gap. The last starts at beat 8 * 19 = 152 and ends at
    // 160, which is 80 seconds at 120 BPM.
    std::string loops;
    for (int i = 0; i < 20; ++i)
        loops += audioClip (8.0 * i, loop);
    const auto notes = R"(<Clip time="0" duration="4"><Notes><Note time="0" duration="1" key="60" vel="0.8" channel="0"/>)"
                       R"(<Note time="1" duration="1" key="62" vel="0.8" channel="0"/><Note time="2" duration="1" key="64" vel="0.8" channel="0"/>)"
                       R"(<Note time="3" duration="1" key="65" vel="0.8" channel="0"/></Notes></Clip>)";
    return R"(<Project version="1.0"><Application name="Test" version="1"/><Transport><Tempo id="tempo" unit="bpm" value="120"/>)"
           R"(<TimeSignature id="sig" numerator="4" denominator="4"/></Transport><Structure>)"
           + track ("keys", "Keys", "notes") + track ("empty", "Empty", "notes") + track ("loop", "Loop", "audio")
           + track ("pad", "Pad", "audio", true) + track ("quiet", "Quiet", "audio")
           + R"(</Structure><Arrangement><Lanes timeUnit="beats">)" + lane ("keys", notes)
           + lane ("empty", R"(<Clip time="0" duration="4"><Notes/></Clip>)") + lane ("loop", loops)
           + lane ("pad", audioClip (0, pad) + audioClip (8, pad, false)) + lane ("quiet", audioClip (0, pad, false))
           + "</Lanes></Arrangement></Project>";
}

// Opens "Song" from a library that also holds "Other", with helpers to press, drag and wait. The
// helpers that look at renders read the view, and the file helpers follow the folders:
// tracks/uid/Audio/lane<index>/name.wav for audio and tracks/uid/name.mid for MIDI.
struct TrackDragInController : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // A skip in the base class returns only from its own SetUp(), so without this check the
        // code below would go on with a fixture that is not set up.
        if (IsSkipped())
            return;
        music = juce::File (freshFolder ("music").string());
        // Gives back a function from sample index to value that keeps its own copy of the
        // frequency, so it stays valid after this lambda has returned.
        const auto tone = [] (double hz) { return [hz] (int i) { return 0.3 * std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / 48000.0); }; };
        loop = wavFile (music.getChildFile ("loop.wav"), 48000, 1, 4 * 48000, tone (220));
        pad = wavFile (music.getChildFile ("pad.wav"), 48000, 1, 4 * 48000, tone (330));
        uid = storeSong ("Song");
        otherUid = storeSong ("Other");
        // Both songs are stored by now, so the list that the controller loads at its start already
        // has them.
        make();
        content->setSize (1280, 800);
        content->openProject (uid);
        ASSERT_TRUE (content->openProjectForTest().loaded);
    }

    // Packs the XML into a zip as project.xml and sends it through the scanner before storing it,
    // so the library holds what a real scan would find. Returns the uid of the stored project,
    // which is moved into the library and not used afterwards. Both songs have the same content,
    // so a lane has the same index in each.
    juce::String storeSong (const juce::String& name)
    {
        const auto file = music.getChildFile (name + ".dawproject");
        const auto bytes = buildZip ({ { { "project.xml", bytesOf (songXml (loop, pad)) } } });
        file.replaceWithData (bytes.data(), bytes.size());
        auto read = ProjectScan::readAnyProjectFile (file, nullptr, nullptr, {});
        EXPECT_EQ (read.error, "") << read.diagnosis;
        return lib.storeProject (std::move (read.project));
    }

    ArrangementView& view() { return content->libraryViewForTest().projectDetail().arrangementView(); }

    // Looks the lane up by name in the model that the page shows, so the tests do not depend on
    // the order of the tracks. A missing name fails the test and returns -1, which dragTrack()
    // treats as a track it cannot match.
    int laneOf (const juce::String& name)
    {
        const auto& lanes = content->pageModelForTest().arrangement().lanes;
        for (size_t i = 0; i < lanes.size(); ++i)
            if (lanes[i].name == name)
                return (int) i;
        ADD_FAILURE() << "no lane " << name;
        return -1;
    }

    // Returns nullptr when the lane has no state at all. The pointer leads into the view's own map
    // and must not be kept while messages are pumped, as a cancelled render removes its entry.
    const ArrangementView::TrackRender* render (int lane)
    {
        const auto& renders = view().rendersForTest();
        const auto found = renders.find (lane);
        return found != renders.end() ? &found->second : nullptr;
    }

    /** A press on the lane's header, as the view reports it. */
    void press (int lane) { view().onTrackGripDown (lane); }

    // The last argument tells a drag (false) from a mere press (true). The error text is dropped
    // here; a test that needs it calls dragTrack() itself.
    juce::File drag (int lane)
    {
        juce::String error;
        return content->dragOutForTest().dragTrack (lane, view(), error, false);
    }

    // Pumps messages until the lane has a state without progress. That is true of a finished and
    // of a failed render alike, so callers have to check ready afterwards. A lane without any
    // state keeps it waiting until the timeout.
    bool settled (int lane, int timeoutMs = 30000)
    {
        return pumpMessagesUntil ([&] { const auto* r = render (lane); return r != nullptr && ! r->progress.has_value(); }, timeoutMs);
    }

    // Valid only after an audio lane has been pressed: until then there is no drag state, and a
    // MIDI lane does not make one.
    AudioTrackDrag& audio() { return *content->dragOutForTest().audioTrackDragForTest(); }
    juce::File tracks() const { return lib.paths.dataFolder.getChildFile ("tracks"); }
    juce::File audioFolder() const { return tracks().getChildFile (uid).getChildFile ("Audio"); }

    // Finds the visible dialogs among the content's children. The pointers are not owned and are
    // good only until the card is closed.
    std::vector<TonvikDialog*> cards() const
    {
        std::vector<TonvikDialog*> found;
        for (auto* child : content->getChildren())
            if (auto* card = dynamic_cast<TonvikDialog*> (child); card != nullptr && card->isVisible())
                found.push_back (card);
        return found;
    }

    // Walks over the list that cards() returned and not over the content's children, so a card
    // that leaves its parent on finish() does not disturb the loop.
    void closeCards()
    {
        for (auto* card : cards())
            card->finish (false);
    }

    // Some tests destroy the controller themselves, and cards() would then look into nothing.
    // Cards still open are closed before the base class takes the rest down.
    void TearDown() override
    {
        if (content != nullptr)
            closeCards();
        ControllerFixture::TearDown();
    }

    juce::File music, loop, pad;
    juce::String uid, otherUid;
};

/** Pixels of the image at least as bright as the card's text. */
int brightPixels (const juce::Image& image)
{
    int bright = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            bright += image.getPixelAt (x, y).getBrightness() > 0.7f ? 1 : 0;
    return bright;
}
} // namespace

TEST_F (TrackDragInController, AnAudioLaneRendersOnThePressShowsItsProgressAndDragsOnceReady)
{
    const int lane = laneOf ("Loop");
    press (lane);
    ASSERT_NE (render (lane), nullptr);
    // The state is there as soon as the press returns, with progress at 0 and before any message
    // was pumped.
    EXPECT_EQ (render (lane)->progress, std::optional<double> (0.0));
    ASSERT_NE (audio().active(), nullptr);
    EXPECT_EQ (audio().active()->runId, 1u);
    EXPECT_EQ (drag (lane), juce::File()) << "a drag before the file is ready drags nothing";
    EXPECT_FALSE (log.contains ("Drag | "));

    // Collects each fraction once, when it differs from the last one seen. A sorted list then
    // shows that progress never went back.
    std::vector<double> shown;
    ASSERT_TRUE (pumpMessagesUntil ([&]
    {
        // Asked for anew on every turn, since the entry may have changed or gone while messages
        // ran.
        const auto* r = render (lane);
        if (r != nullptr && r->progress.has_value() && (shown.empty() || shown.back() != *r->progress))
            shown.push_back (*r->progress);
        return r != nullptr && r->ready;
    }, 60000));
    EXPECT_TRUE (std::any_of (shown.begin(), shown.end(), [] (double f) { return f > 0.0 && f < 1.0; }))
        << "fractions between 0 and ready";
    EXPECT_TRUE (std::is_sorted (shown.begin(), shown.end()));

    const auto file = audioFolder().getChildFile ("lane" + juce::String (lane) + "/Loop.wav");
    ASSERT_TRUE (file.existsAsFile());
    const auto wav = readWav (file);
    EXPECT_EQ (wav.rate, 48000.0);
    // The sample has one channel, but the rendered file has two.
    EXPECT_EQ (wav.channels, 2);
    EXPECT_EQ (wav.frames.getNumSamples(), 80 * 48000);
    EXPECT_TRUE (log.contains ("Audio track drag | " + file.getFullPathName() + " | ms "));
    // The work folders next to the finished file must be gone once it is ready.
    EXPECT_TRUE (audioFolder().findChildFiles (juce::File::findDirectories, false, "work-*").isEmpty());
    EXPECT_TRUE (audio().runsForTest().empty());

    press (lane);
    EXPECT_EQ (audio().active(), nullptr) << "a ready file is not rendered again";
    // The file is returned even though no drag could start, so the result tells that the file was
    // ready and the log tells what became of the drag.
    EXPECT_EQ (drag (lane), file);
    EXPECT_TRUE (log.contains ("Drag | " + file.getFullPathName() + " | the drag did not start")) << "no mouse is down here";
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
}

TEST_F (TrackDragInController, OneRenderAtATime)
{
    const int loopLane = laneOf ("Loop"), padLane = laneOf ("Pad");
    press (loopLane);
    press (loopLane);
    ASSERT_EQ (audio().runsForTest().size(), 1u) << "pressing the rendering lane again changes nothing";
    EXPECT_EQ (audio().active()->runId, 1u);

    // A press on another lane stops the running render and starts its own under the next run
    // number. The number is not used again, which keeps the two runs apart.
    press (padLane);
    EXPECT_EQ (render (loopLane), nullptr) << "the cancelled lane's state is removed";
    ASSERT_NE (audio().active(), nullptr);
    EXPECT_EQ (audio().active()->row, padLane);
    EXPECT_EQ (audio().active()->runId, 2u);

    ASSERT_TRUE (settled (padLane));
    ASSERT_TRUE (render (padLane)->ready) << render (padLane)->text;
    EXPECT_EQ (render (loopLane), nullptr);
    // The cancelled render leaves neither a folder nor a log line behind, even after the later one
    // has finished.
    EXPECT_FALSE (audioFolder().getChildFile ("lane" + juce::String (loopLane)).exists());
    EXPECT_FALSE (log.contains ("Loop.wav"));

    const auto file = audioFolder().getChildFile ("lane" + juce::String (padLane) + "/Pad.wav");
    // Counting the disabled clip, the track would end at beat 16 and have 8 seconds. It has to
    // stop at beat 8, which is 4 seconds or 192000 frames.
    EXPECT_EQ (readWav (file).frames.getNumSamples(), 4 * 48000) << "the muted track is rendered without its disabled clip";

    // A ready file that is gone from the disk is made again.
    ASSERT_TRUE (file.deleteFile());
    press (padLane);
    ASSERT_NE (render (padLane), nullptr);
    EXPECT_EQ (render (padLane)->progress, std::optional<double> (0.0));
    EXPECT_EQ (audio().active()->runId, 3u);
    ASSERT_TRUE (settled (padLane));
    EXPECT_TRUE (render (padLane)->ready);
    EXPECT_TRUE (file.existsAsFile());
}

TEST_F (TrackDragInController, AFailedRenderShowsWhyOnItsLaneAndOverItsSourceWhileThatLives)
{
    const int quiet = laneOf ("Quiet");
    press (quiet);
    // A failed render counts as settled too, which is why ready is checked next.
    ASSERT_TRUE (settled (quiet));
    EXPECT_FALSE (render (quiet)->ready);
    EXPECT_EQ (render (quiet)->text, "This audio track has no clips to export");
    ASSERT_EQ (cards().size(), 1u);
    EXPECT_EQ (cards()[0]->shownOptions().title, "The audio track could not be rendered");
    EXPECT_EQ (cards()[0]->shownOptions().message, "This audio track has no clips to export");
    EXPECT_TRUE (log.contains ("Audio track drag | This audio track has no clips to export | ms "));
    closeCards();

    // A press from a component that is gone by the time the render ends.
    auto gone = std::make_unique<juce::Component>();
    juce::String error;
    content->dragOutForTest().dragTrack (quiet, *gone, error, true);
    // The failure is not kept as a final answer: another press starts a new run with progress at
    // 0.
    EXPECT_EQ (render (quiet)->progress, std::optional<double> (0.0));
    // Deleted before any message is pumped, so the source is already gone when the end of the
    // render is delivered. The lane still gets its text, but no card is shown.
    gone.reset();
    ASSERT_TRUE (settled (quiet));
    EXPECT_EQ (render (quiet)->text, "This audio track has no clips to export");
    EXPECT_TRUE (cards().empty()) << "no dialog without its source";
}

TEST_F (TrackDragInController, AMidiLaneIsWrittenOnTheDragAndItsErrorsShowInACard)
{
    const int keys = laneOf ("Keys");
    press (keys);
    EXPECT_FALSE (tracks().exists()) << "a press on a MIDI lane prepares nothing";
    EXPECT_TRUE (cards().empty());

    const auto file = drag (keys);
    EXPECT_EQ (file, tracks().getChildFile (uid + "/Keys.mid"));
    // All events are in the first track: one tempo, one signature, 4 * 2 for the notes and one end
    // make 11.
    EXPECT_EQ (storedEvents (file).at (0).size(), 11u) << "tempo, signature, four notes on and off and the end";
    EXPECT_EQ (content->dragOutForTest().audioTrackDragForTest(), nullptr) << "a MIDI lane needs no render";

    // A lane without notes has its own message, while an index below or beyond the lanes gets the
    // common one instead of reaching outside the list.
    struct Case
    {
        int lane;
        const char* error;
    };
    const Case cases[] = {
        { laneOf ("Empty"), "This track has no notes to export" },
        { -1, "The track could not be matched" },
        { 99, "The track could not be matched" },
    };
    for (const auto& c : cases)
    {
        juce::String error;
        // The press comes first, while no card is open. The drag after it fails in the same way,
        // but now with a card.
        EXPECT_EQ (content->dragOutForTest().dragTrack (c.lane, view(), error, true), juce::File()) << c.lane;
        EXPECT_TRUE (cards().empty()) << "a press shows nothing";
        EXPECT_EQ (content->dragOutForTest().dragTrack (c.lane, view(), error, false), juce::File()) << c.lane;
        EXPECT_EQ (error, c.error);
        ASSERT_EQ (cards().size(), 1u) << c.lane;
        const auto& shown = cards()[0]->shownOptions();
        EXPECT_EQ (shown.title, "The track could not be dragged");
        EXPECT_EQ (shown.message, c.error);
        EXPECT_EQ (shown.acceptText, "OK");
        EXPECT_TRUE (shown.dismissable);
        EXPECT_TRUE (log.contains (juce::String ("Track | MIDI file | ") + c.error));
        // One card is enough for a look at the painting. The picture is also written to a file, so
        // it can be opened when the count of bright pixels fails.
        if (c.lane == -1)
        {
            auto* card = cards()[0];
            const auto shot = card->createComponentSnapshot (card->cardBounds());
            juce::PNGImageFormat png;
            juce::FileOutputStream out (juce::File (freshFolder ("track-drag-card").string()).getChildFile ("card.png"));
            EXPECT_TRUE (png.writeImageToStream (shot, out));
            EXPECT_GT (brightPixels (shot), 200) << "the card paints its title, message and button";
        }
        // Without this the next case would find two cards, and its check for one would fail.
        closeCards();
    }
}

TEST_F (TrackDragInController, OpeningAnotherProjectStopsTheRendersAndClearsEveryState)
{
    const int padLane = laneOf ("Pad"), loopLane = laneOf ("Loop");
    press (padLane);
    ASSERT_TRUE (settled (padLane));
    ASSERT_TRUE (render (padLane)->ready);
    const auto padFile = audioFolder().getChildFile ("lane" + juce::String (padLane) + "/Pad.wav");
    // One lane is now ready and another still rendering, so opening the other project has to clear
    // both kinds of state.
    press (loopLane);
    ASSERT_NE (audio().active(), nullptr);

    content->openProject (otherUid);
    ASSERT_TRUE (content->openProjectForTest().loaded);
    EXPECT_TRUE (audio().runsForTest().empty());
    EXPECT_TRUE (audio().readyFilesForTest().empty());
    // 0 stands for no project; the next press on an audio lane sets the row id of the open one.
    EXPECT_EQ (audio().projectIdForTest(), 0);
    // Gives a message that the stopped render may have posted time to arrive, since it could
    // otherwise bring the old lane's state back after the check.
    pumpMessagesFor (200);
    EXPECT_TRUE (view().rendersForTest().empty()) << "the stopped render reports nothing";
    EXPECT_TRUE (padFile.existsAsFile()) << "rendered files stay until the drag state is made or goes";

    // The other song has the same tracks, so the index still fits. The new file has to land in the
    // folder of the other uid.
    press (padLane);
    EXPECT_EQ (audio().projectIdForTest(), content->openProjectForTest().rowId);
    ASSERT_TRUE (settled (padLane));
    EXPECT_TRUE (tracks().getChildFile (otherUid + "/Audio/lane" + juce::String (padLane) + "/Pad.wav").existsAsFile());
}

TEST_F (TrackDragInController, TheControllerGoingStopsTheRenderAndRemovesTheAudioFiles)
{
    // Put there before any audio lane is pressed, as if left by an earlier run, so that making the
    // drag state has something to remove.
    const auto stale = tracks().getChildFile ("old-project/Audio/lane0/Old.wav");
    ASSERT_TRUE (stale.create());
    const auto midi = drag (laneOf ("Keys"));
    ASSERT_TRUE (midi.existsAsFile());

    const int padLane = laneOf ("Pad");
    press (padLane);
    EXPECT_FALSE (stale.getParentDirectory().getParentDirectory().exists()) << "made anew, the drag state removes old renders";
    ASSERT_TRUE (settled (padLane));
    press (laneOf ("Loop"));
    ASSERT_NE (audio().active(), nullptr);
    // Put there after the drag state was made, so the clean-up at its start cannot be what removes
    // it; the destruction below has to.
    const auto another = tracks().getChildFile ("another-project/Audio/lane2/Bass.wav");
    ASSERT_TRUE (another.create());

    // The lane being rendered is 80 seconds long. The limit of 3 seconds holds the controller to
    // stopping the render and its thread quickly.
    const auto began = juce::Time::getMillisecondCounterHiRes();
    content.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - began, 3000.0);
    EXPECT_FALSE (audioFolder().exists());
    EXPECT_FALSE (another.getParentDirectory().getParentDirectory().exists()) << "every project's renders go";
    EXPECT_TRUE (midi.existsAsFile()) << "MIDI drag files stay";
    // A message left over from the render would be delivered here, after the controller has gone,
    // and must do no harm.
    pumpMessagesFor (200);
}

TEST_F (TrackDragInController, AFileIsHandedBackWithoutASourceAndAFailedDragEndsAtOnce)
{
    const auto file = drag (laneOf ("Keys"));
    const int logged = log.lines().size();
    // Without a source component there is nothing to drag from or to put a card over, so the file
    // comes straight back. With an error text the result is an empty file, still without a card.
    EXPECT_EQ (content->dragOutForTest().dragFile (file, {}, nullptr, "Title"), file);
    EXPECT_EQ (content->dragOutForTest().dragFile ({}, "Something failed", nullptr, "Title"), juce::File());
    EXPECT_TRUE (cards().empty());
    EXPECT_EQ (log.lines().size(), logged) << "nothing is dragged or shown";

    // Outside the window and on no screen, the system is asked and refuses.
    juce::Component elsewhere;
    EXPECT_EQ (content->dragOutForTest().dragFile (file, {}, &elsewhere, "Title"), file);
    EXPECT_TRUE (log.contains ("Drag | " + file.getFullPathName() + " | the system did not accept the drag"));
    // A refused drag must not leave the running state set, as no release will come to end it.
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
    EXPECT_FALSE (content->dragOutForTest().showsSampleDragOutForTest());
}

TEST_F (TrackDragInController, ThePointerDragsATrackFromItsHeaderAndTheDragEndsWithItsRelease)
{
    // The window's own peer gets the events, as a user's press and drag would give them.
    content->setTopLeftPosition (0, 0);
    content->addToDesktop (0);
    content->setVisible (true);
    ASSERT_TRUE (pumpMessagesUntil ([&] { return view().isShowing(); }, 5000));
    auto* peer = content->getPeer();
    ASSERT_NE (peer, nullptr);
    auto when = juce::Time::currentTimeMillis();
    // Positions are in the content's coordinates, since the peer belongs to the content. Each
    // event is 20 ms later than the one before, so the times always rise as those of a real mouse
    // do.
    const auto send = [&] (juce::Point<int> at, juce::ModifierKeys mods)
    {
        peer->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), mods,
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                when += 20);
    };
    // The header's area is in the view's coordinates, and getLocalPoint() turns its centre into
    // the content's, which send() needs.
    const auto grip = [&] (int lane)
    {
        const auto area = view().gripAreaForTest (lane);
        EXPECT_FALSE (area.isEmpty()) << lane;
        return content->getLocalPoint (&view(), area.getCentre());
    };
    const auto left = juce::ModifierKeys::leftButtonModifier;

    struct Case
    {
        const char* lane;
        bool audio;
    };
    const Case cases[] = { { "Keys", false }, { "Pad", true } };
    for (const auto& c : cases)
    {
        const int lane = laneOf (c.lane);
        const auto at = grip (lane);
        // An audio lane needs two presses: the first starts the render and is let go without
        // moving, and the second, after the file is ready, begins the drag. A MIDI lane writes its
        // file within the drag and needs just one.
        if (c.audio)
        {
            // Its file is made on the press and is ready for the next.
            send (at, {});
            send (at, left);
            send (at, {});
            ASSERT_TRUE (settled (lane));
            ASSERT_TRUE (render (lane)->ready) << render (lane)->text;
        }
        const auto file = c.audio ? audioFolder().getChildFile ("lane" + juce::String (lane) + "/Pad.wav")
                                  : tracks().getChildFile (uid + "/Keys.mid");
        // The pointer first moves to the header without a button, then presses, then moves 20
        // pixels to the right with the button held, which is far enough to count as a drag.
        send (at, {});
        send (at, left);
        send (at + juce::Point<int> (20, 0), left);
        EXPECT_TRUE (file.existsAsFile()) << c.lane;
        EXPECT_TRUE (content->dragOutForTest().isDragOutRunning()) << c.lane;
        // While the drag is running, the content refuses the file it is itself dragging.
        EXPECT_FALSE (content->isInterestedInFileDrag ({ file.getFullPathName() })) << "its own file is not taken back";

        // The release is sent with no button held. The end of the drag comes through the message
        // loop, so up to a second is pumped for it.
        send (at + juce::Point<int> (20, 0), {});
        EXPECT_TRUE (pumpMessagesUntil ([&] { return ! content->dragOutForTest().isDragOutRunning(); }, 1000)) << c.lane;
        EXPECT_FALSE (content->dragOutForTest().showsSampleDragOutForTest());
        // The failing drags in the tests above each log such a line, so none here means that both
        // drags started.
        EXPECT_FALSE (log.contains ("Drag | ")) << log.lines().joinIntoString ("\n");
    }
    content->removeFromDesktop();
}

// Adds nothing to ViewLibraryFixture but a name, which gives the test below its own suite.
struct TrackDragOnTheViewLibrary : ViewLibraryFixture
{
};

TEST_F (TrackDragOnTheViewLibrary, AMidiLaneOfTheProjectIsReadBackByAStandardReader)
{
    make();
    content->setSize (1280, 800);
    const auto uid = made.uids.at ("P1/P1");
    content->openProject (uid);
    ASSERT_TRUE (content->openProjectForTest().loaded);
    const auto& lanes = content->pageModelForTest().arrangement().lanes;
    const auto drums = std::find_if (lanes.begin(), lanes.end(), [] (const TrackLaneView& l) { return l.name == "Drums"; });
    ASSERT_NE (drums, lanes.end());

    juce::String error;
    auto& view = content->libraryViewForTest().projectDetail().arrangementView();
    // The distance from the first lane is the index that dragTrack() takes.
    const auto file = content->dragOutForTest().dragTrack ((int) (drums - lanes.begin()), view, error, false);
    EXPECT_EQ (error, "");
    // Checked before the skip, so the file's place and the empty error are still tested where the
    // reader is not installed.
    ASSERT_EQ (file, paths->dataFolder.getChildFile ("tracks/" + uid + "/Drums.mid"));
    if (! hasMido())
        GTEST_SKIP() << "python3-mido is not installed (scripts/setup installs it)";
    juce::StringArray lines { "type 1 ticks 960", "track 0" };
    // Adds one note per beat of 960 ticks, each half a beat long. The second clip starts at beat
    // 4, so its first note is on at 4 * 960 = 3840 and off at 4320. The counter is the lambda's
    // own copy and goes up with each pitch.
    const auto clip = [&lines] (int beat, std::initializer_list<int> pitches)
    {
        for (const auto pitch : pitches)
        {
            const auto tick = juce::String (beat++ * 960);
            lines.add ("note_on " + juce::String (pitch) + " v102 c0 @" + tick);
            lines.add ("note_off " + juce::String (pitch) + " v0 c0 @" + juce::String (tick.getIntValue() + 480));
        }
    };
    clip (0, { 36, 38, 36, 38 });
    clip (4, { 36, 42, 38, 42 });
    // The export load lays the scenes' clips out behind the 64 beats of the arrangement.
    clip (64, { 36, 38, 36, 38 });
    clip (68, { 36, 42, 38, 42 });
    // Put in after the notes are listed: index 2 is the first note at tick 0, so tempo and
    // signature come behind it and before its end at 480. The listing is compared as text, so
    // their order matters. 500000 microseconds per beat are 120 BPM.
    lines.insert (3, "set_tempo 500000 @0");
    lines.insert (4, "time_signature 4/4 @0");
    // The last note starts at beat 71, tick 68160, and ends 480 ticks later at 68640, where the
    // track ends as well.
    lines.add ("end_of_track @68640");
    EXPECT_EQ (midoListing (file), (lines.joinIntoString ("\n") + "\n").toStdString());
}
} // namespace tonvik::test
