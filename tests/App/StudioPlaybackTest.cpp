/*
 * Drives the studio's playback, MIDI export and drag with real controller objects on a fake MIDI
 * port. A test selects a clip by id, starts or stops it through the feature or the commands, and
 * then compares three places that must agree: the clip player, the studio state and the view. The
 * studio's playing flag is the user's wish to hear something; it survives a change of selection
 * and ends when the tab is left, when the dock's clip is stopped or when a similar clip is
 * previewed.
 */
#include "StudioControllerFixture.h"
#include "App/FilterStudio/StudioFeature.h"

#include "App/MainContentCommands.h"
#include "App/Playback/PlaybackFeature.h"
#include "Audio/Players/PlayProgramme.h"
#include "Export/Stems/ClipMidiFile.h"
#include "Library/Writing/UsedNotePackets.h"

using tonvik::test::StudioController;

namespace
{
/** The studio on the fake MIDI port, with a clip "Riff", an unnamed clip and a clip "Echo". */
struct StudioPlayback : StudioController
{
    // The base may skip the test, and a skip does not leave this function by itself, so it returns
    // before touching the library. The playback target and the song are stored ahead of start(),
    // which makes them present when the content is built.
    void SetUp() override
    {
        StudioController::SetUp();
        if (IsSkipped())
            return;
        lib.store ("playback_target", "midi");
        store (song ("/m/a.als"), { noteClip ("Riff", 3, "fp-1"), noteClip ("", 2, "fp-2"), noteClip ("Echo", 1, "fp-3") });
        start();
        // The component that the drag test names as its source has to be a child of the content.
        content->addAndMakeVisible (source);
    }

    // A test may have reset the content, hence the null check. The source belongs to the fixture,
    // so it is taken out of the content before the base tears down.
    void TearDown() override
    {
        if (content != nullptr)
            content->removeChildComponent (&source);
        StudioController::TearDown();
    }

    // Looks the clip up by its empty name, since its id is given by the library. Returns 0 when
    // there is none, an id for which the export writes nothing.
    std::int64_t unnamedClip()
    {
        for (const auto& row : studio().data.model.rows)
            if (row.name.empty())
                return row.clipId;
        return 0;
    }

    ClipPlayer& player() { return content->clipPlayerForTest(); }
    juce::File clips() const { return lib.paths.dataFolder.getChildFile ("clips"); }

    juce::Component source;
};

/** A playable row of `count` notes whose header may announce another count. */
TonvikStudioQueries::PlaybackRow rowOf (int count, std::optional<std::uint32_t> announced = {})
{
    // Starts are 10 ticks apart and pitches cycle through 60 to 71, so a row can be made as long
    // as a test needs.
    std::vector<tonvik::UsedNote> notes;
    for (int i = 0; i < count; ++i)
        notes.push_back ({ i * 10, 60 + i % 12, 10, std::nullopt, "0.8", std::nullopt, {} });
    TonvikStudioQueries::PlaybackRow row;
    EXPECT_EQ (tonvik::packUsedNotes (notes, row.usedNotes), "");
    // Overwrites the count in the packed header, four bytes from offset 6 with the lowest first.
    // 200001 is 0x30D41 and becomes 41 0D 03 00, while the notes behind it stay as packed.
    if (announced)
        for (int b = 0; b < 4; ++b)
            row.usedNotes[(std::size_t) (6 + b)] = (std::uint8_t) (*announced >> (8 * b));
    // Leaves 960 ticks after the last step, so 3 notes give 990.
    row.usedTicks = count * 10 + 960;
    row.tempo = "120";
    // Both flags mark the stored notes as current, so a test that expects a refusal gets it for
    // the reason it set up.
    row.notesCurrent = row.usesCurrent = true;
    return row;
}
} // namespace

TEST_F (StudioPlayback, TogglingTwicePlaysAndStopsTheSelectedClip)
{
    const auto riff = clipNamed ("Riff");
    // With false as second argument the clip is selected but not started; the toggle afterwards
    // does that.
    content->studioForTest().selectStudioClip (riff, false);
    content->studioForTest().toggleStudioPlayback();
    ASSERT_EQ (player().unavailableReason(), "");
    EXPECT_EQ (player().playingClipId(), riff);
    EXPECT_TRUE (studio().playing);
    EXPECT_EQ (studio().programmeClipId, riff);
    EXPECT_EQ (content->studioViewForTest().tileGrid().playingTile(), riff) << "the playhead reaches the view";

    content->studioForTest().toggleStudioPlayback();
    EXPECT_EQ (player().playingClipId(), 0);
    EXPECT_FALSE (studio().playing);
    // Stopping also lets go of the programme, not just of the playing flag.
    EXPECT_EQ (studio().programme, nullptr);

    // Selecting the same group again with play starts it, and the second time stops it.
    content->studioForTest().selectStudioClip (riff, true);
    EXPECT_EQ (player().playingClipId(), riff);
    content->studioForTest().selectStudioClip (riff, true);
    EXPECT_EQ (player().playingClipId(), 0);

    // A new selection keeps playing while the user wants playback.
    content->studioForTest().toggleStudioPlayback();
    // Passes false, so it is the wish left by the toggle that starts Echo.
    content->studioForTest().selectStudioClip (clipNamed ("Echo"), false);
    EXPECT_EQ (player().playingClipId(), clipNamed ("Echo"));

    // Leaving the studio's tab ends that wish: back on it, a selection stays silent.
    content->showTab (1);
    content->showTab (0);
    EXPECT_FALSE (studio().playing);
    EXPECT_EQ (player().playingClipId(), 0);
    content->showTab (1);
    // Nothing in this call asks for playback, so a sound here could come just from a wish that was
    // not cleared.
    content->studioForTest().selectStudioClip (riff, false);
    EXPECT_EQ (player().playingClipId(), 0);
}

TEST_F (StudioPlayback, ASimilarPreviewStopsTheSelectedClipAndTogglesItself)
{
    const auto riff = clipNamed ("Riff"), echo = clipNamed ("Echo");
    content->studioForTest().selectStudioClip (riff, true);
    ASSERT_EQ (player().playingClipId(), riff);
    content->studioForTest().previewSimilarClip (echo);
    EXPECT_EQ (player().playingClipId(), echo);
    // The preview uses the same player, so the selected clip gives way and the studio no longer
    // counts as playing.
    EXPECT_FALSE (studio().playing);
    EXPECT_EQ (studio().similarPreviewClipId, echo);
    // Previewing the clip that already sounds stops it and sets the preview id back to 0.
    content->studioForTest().previewSimilarClip (echo);
    EXPECT_EQ (player().playingClipId(), 0);
    EXPECT_EQ (studio().similarPreviewClipId, 0);
}

TEST_F (StudioPlayback, WithoutAnOutputTheReasonIsLoggedAndShown)
{
    // Set after start(), so the port is refused when playback tries to open it and not while the
    // content is built.
    ports.refuseToOpen = true;
    content->studioForTest().selectStudioClip (clipNamed ("Riff"), false);
    content->studioForTest().toggleStudioPlayback();
    const auto reason = player().unavailableReason();
    ASSERT_NE (reason, "");
    EXPECT_TRUE (log.contains ("Filter studio | playback unavailable | " + reason));
    EXPECT_EQ (content->studioViewForTest().detailDock().getData().reason, reason);
    EXPECT_EQ (player().playingClipId(), 0);
}

TEST_F (StudioPlayback, WithoutAnAudioDeviceThePlayAndASimilarPreviewSaySoAsThePageDoes)
{
    // Stored while the old content exists; the content rebuilt in the loop starts with the synth
    // as target and no device.
    lib.store ("playback_target", "synth");
    audioDevices.clear();
    const juce::String sentence ("No audio output device is available. Choose one in Settings, Audio.");
    // The dock's play shows it on the dock's line too; a similar clip's preview has no line of
    // its own there.
    for (const bool preview : { false, true })
    {
        SCOPED_TRACE (preview ? "similar preview" : "play");
        // A fresh content for both rounds, so the notice of the first round cannot satisfy the
        // check of the second.
        content.reset();
        start();
        content->studioForTest().selectStudioClip (clipNamed ("Riff"), false);
        if (preview)
            content->studioForTest().previewSimilarClip (clipNamed ("Echo"));
        else
            content->studioForTest().toggleStudioPlayback();
        EXPECT_EQ (content->playbackForTest().playbackNoticeForTest().shownText(), sentence);
        EXPECT_EQ (content->studioViewForTest().detailDock().getData().reason, preview ? juce::String() : sentence);
        EXPECT_EQ (player().playingClipId(), 0);
    }
}

TEST_F (StudioPlayback, TheProgrammeKeepsToTheNoteLimitAndTellsTheTempoItAssumes)
{
    juce::String reason, note;
    // 200000 notes are exactly the limit and still play.
    EXPECT_NE (content->studioForTest().buildClipProgramme (rowOf (200000), reason, note), nullptr) << reason;
    EXPECT_EQ (reason, "");
    // The row holds 3 notes but announces 200001. The answer is the limit and not damage, so the
    // announced count is judged before the mismatch with the notes.
    EXPECT_EQ (content->studioForTest().buildClipProgramme (rowOf (3, 200001), reason, note), nullptr);
    EXPECT_EQ (reason, "too many notes to play");

    auto damaged = rowOf (3);
    // Flipping the last byte leaves the header and its count alone and spoils the packed data
    // behind them.
    damaged.usedNotes.back() ^= 0xff;
    EXPECT_EQ (content->studioForTest().buildClipProgramme (damaged, reason, note), nullptr);
    EXPECT_EQ (reason, "the stored sounding notes are damaged");

    struct Case
    {
        const char* tempo;
        bool automated;
        const char* note;
    };
    // The note depends on two facts: whether the tempo is automated and whether the starting tempo
    // can be read. An unreadable text such as "fast" is treated like an empty one, and both fall
    // back to 120. A missing tempo does not stop the programme from being built.
    const Case cases[] = {
        { "120", false, "" },
        { "128", true, "The project tempo varies. Playing at the starting tempo" },
        { "", true, "The project tempo varies and the starting tempo is unknown. Playing at 120 beats per minute" },
        { "", false, "The project tempo is unknown. Playing at 120 beats per minute" },
        { "fast", false, "The project tempo is unknown. Playing at 120 beats per minute" },
    };
    for (const auto& c : cases)
    {
        auto row = rowOf (3);
        row.tempo = c.tempo;
        row.tempoAutomated = c.automated;
        const auto programme = content->studioForTest().buildClipProgramme (row, reason, note);
        ASSERT_NE (programme, nullptr) << c.tempo;
        EXPECT_EQ (note, c.note) << c.tempo << (c.automated ? " automated" : "");
    }
}

TEST_F (StudioPlayback, AClipIsWrittenAndDraggedAsMidiButNotWhileTheStudioIsStale)
{
    const auto unnamed = unnamedClip();
    const auto written = content->studioForTest().exportStudioMidi (unnamed, nullptr);
    EXPECT_EQ (written.error, "");
    EXPECT_EQ (written.file, clips().getChildFile ("Unnamed clip.mid"));
    EXPECT_TRUE (written.file.existsAsFile());
    EXPECT_FALSE (log.contains ("Drag | ")) << "without a source it is only written";

    // Deleted so that its return proves the drag wrote it anew.
    written.file.deleteFile();
    content->studioForTest().dragStudioItem (unnamed, &source);
    EXPECT_TRUE (written.file.existsAsFile());
    // Without a pointer held down the framework starts no drag; that it was asked for shows.
    EXPECT_TRUE (log.contains ("Drag | " + written.file.getFullPathName() + " | the drag did not start"));

    written.file.deleteFile();
    // The file is still missing at this point, so its absence afterwards shows that the drag
    // stopped before writing.
    studio().stale = true;
    content->studioForTest().dragStudioItem (unnamed, &source);
    EXPECT_FALSE (written.file.existsAsFile()) << "nothing while the data is not current";
    // Reset first, so the ids below are tested as ids and not under the stale state.
    studio().stale = false;

    // An id of no clip of the snapshot writes nothing, like 0.
    for (const std::int64_t id : { (std::int64_t) 0, unnamed + 1000 })
    {
        const auto none = content->studioForTest().exportStudioMidi (id, &source);
        EXPECT_EQ (none.file, juce::File()) << id;
        EXPECT_EQ (none.error, "") << id;
    }
    EXPECT_FALSE (written.file.existsAsFile());
}

TEST_F (StudioPlayback, TheKeysPlayTheSelectedTileAndMoveThroughTheTiles)
{
    const auto riff = clipNamed ("Riff"), echo = clipNamed ("Echo");
    // The tiles are set by hand to fix their order, Riff before Echo, which the step to the right
    // relies on.
    std::vector<StudioTileView> tiles (2);
    tiles[0].id = riff;
    tiles[1].id = echo;
    content->tabBar().setSelectedTab (1);
    auto& view = content->studioViewForTest();
    view.setResults (tiles, "2", {});
    // Goes through the view and not the feature, so the check below also covers the way from the
    // view's selection to the studio state.
    view.selectTile (riff, false);
    EXPECT_EQ (studio().selectedId, riff);
    EXPECT_EQ (player().playingClipId(), 0) << "the arrow keys select without playing";

    auto& commands = *content->commandsForTest();
    // The command takes no id; it acts on the tile selected above.
    commands.playOrStop();
    EXPECT_EQ (player().playingClipId(), riff);
    commands.move (1, 0);
    EXPECT_EQ (view.tileGrid().selectedId(), echo);
    EXPECT_EQ (player().playingClipId(), echo) << "playback goes on with the next tile";
    commands.playOrStop();
    EXPECT_EQ (player().playingClipId(), 0);
}

TEST_F (StudioPlayback, AnInstrumentChangeRestartsTheStudiosClip)
{
    const auto riff = clipNamed ("Riff");
    content->tabBar().setSelectedTab (1);
    content->studioForTest().selectStudioClip (riff, true);
    ASSERT_EQ (player().playingClipId(), riff);
    // The clip id is the same before and after the change, so comparing programmes is what tells a
    // restart from the old one simply playing on.
    const auto before = studio().programme;
    content->playbackForTest().instrumentChanged();
    EXPECT_EQ (player().playingClipId(), riff);
    EXPECT_NE (studio().programme, before) << "built anew for the new instrument";
    EXPECT_TRUE (studio().playing);

    content->tabBar().setSelectedTab (0);
    EXPECT_FALSE (studio().playing) << "leaving the tab ends the wish to play";
    EXPECT_EQ (player().playingClipId(), 0);
}
