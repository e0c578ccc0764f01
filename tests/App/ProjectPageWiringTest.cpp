/*
 * Checks that the callbacks of the project page's tables and links reach the settings, the clip
 * player, the drag-out and the settings window. The tests call a view's callback directly, as a
 * click or drag would, and then look at the feature behind it. make() has to come first, because
 * it creates the content that the callbacks belong to. Clips are put into the page model by hand,
 * so no project file is read.
 */
#include "ControllerFixture.h"

#include "App/MainContentCommands.h"
#include "App/Playback/DragOutFeature.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "PageClips.h"
#include "Support/MessagePump.h"

using tonvik::test::ControllerFixture;
using tonvik::test::pumpMessagesFor;
using tonvik::test::pumpMessagesUntil;

namespace
{
/** The page of one clip 10 on the track "Lead", with these notes. */
void showClip (MainContent& content, const std::vector<tonvik::UsedNote>& notes)
{
    tonvik::test::showMidiClips (content, { 10 }, notes);
    // The rows are handed to the view explicitly after the model is filled; the other order would
    // show the clips from before.
    content.libraryViewForTest().projectDetail().clipsView().setRows (content.pageModelForTest().clips());
}

struct PageWiring : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        // A skip raised in the base SetUp only leaves that function, so it has to be asked for
        // here before the library is used.
        if (IsSkipped())
            return;
        // Stored before make(), so the content starts with MIDI as its playback target.
        lib.store ("playback_target", "midi");
    }

    ProjectDetailView& page() { return content->libraryViewForTest().projectDetail(); }
};
} // namespace

TEST_F (PageWiring, ThePagesTablesStoreTheirLayoutsButNotWhileRestoring)
{
    // A stored layout comes back at start without being written over.
    lib.store ("clips_table_header", "stored");
    make();
    EXPECT_EQ (stored ("clips_table_header"), "stored");

    const auto& samples = page().samplesView().onLayoutChanged;
    const auto& clips = page().clipsView().onLayoutChanged;
    const auto& findings = page().findingsView().onLayoutChanged;
    // The table holds pointers to the views' own callbacks, so each call runs what the content
    // installed and not a copy.
    const std::pair<const char*, const std::function<void (const juce::String&)>*> cases[] = {
        { "samples_table_header", &samples },
        { "clips_table_header", &clips },
        { "findings_table_header", &findings },
    };
    for (const auto& [key, report] : cases)
    {
        // Calling an empty std::function throws, so a callback nobody set ends the test here with
        // its key named.
        ASSERT_TRUE ((bool) *report) << key;
        (*report) (juce::String ("layout of ") + key);
        EXPECT_EQ (stored (key), juce::String ("layout of ") + key);
    }
}

TEST_F (PageWiring, AClipThatCannotBeWrittenShowsItsNoteInTheMidiTab)
{
    make();
    showClip (*content, tonvik::test::quarterNotes ({ 60, 64 }));
    // A file where the clips folder should be: the MIDI file cannot be written.
    ASSERT_TRUE (lib.paths.dataFolder.getChildFile ("clips").replaceWithText ("in the way"));
    auto& clips = page().clipsView();
    ASSERT_NE (clips.rowAt (0), nullptr);
    const auto before = clips.rowAt (0)->dragTooltip;
    clips.onDragClip (10);
    // The row is fetched again after the drag, so the checks do not depend on the earlier pointer
    // surviving a refresh of the rows.
    ASSERT_NE (clips.rowAt (0), nullptr);
    EXPECT_NE (clips.rowAt (0)->dragTooltip, before);
    EXPECT_TRUE (clips.rowAt (0)->dragTooltip.isNotEmpty());
    EXPECT_FALSE (content->dragOutForTest().isDragOutRunning());
}

TEST_F (PageWiring, TheMidiTabPlaysItsClipsAndMarksTheSoundingOne)
{
    make();
    showClip (*content, tonvik::test::quarterNotes ({ 60, 64 }));
    auto& player = content->clipPlayerForTest();
    auto& clips = page().clipsView();

    clips.onPlayClip (10);
    // An empty reason means that the player can play; the checks below make no sense otherwise.
    ASSERT_EQ (player.unavailableReason(), "");
    EXPECT_EQ (player.playingClipId(), 10);
    EXPECT_EQ (content->playbackForTest().soundingClipIdForTest(), 10) << "the player's change reaches the tab";
    // A second press on the sounding clip stops it, and id 0 then stands for no clip.
    clips.onPlayClip (10);
    EXPECT_EQ (player.playingClipId(), 0);
    EXPECT_EQ (content->playbackForTest().soundingClipIdForTest(), 0);

    clips.onPlayClipAt (10, 0.5);
    // The position is optional, so it is checked before it is dereferenced.
    ASSERT_TRUE (player.position());
    EXPECT_DOUBLE_EQ (*player.position(), 0.5);
}

TEST_F (PageWiring, TheSampleFolderLinkOpensTheSettings)
{
    make();
    ASSERT_EQ (content->settingsForTest().window(), nullptr);
    ASSERT_TRUE ((bool) page().onSampleFolders);
    page().onSampleFolders();
    EXPECT_NE (content->settingsForTest().window(), nullptr);
}

TEST_F (PageWiring, WithAutoplayQuickMovesPlayOnlyTheClipReachedLast)
{
    make();
    content->setSize (1280, 800);
    content->setVisible (true);
    tonvik::test::showMidiClips (*content, { 11, 12, 13, 14 }, tonvik::test::quarterNotes ({ 60, 64 }));
    auto& library = content->libraryViewForTest();
    // The empty library offered its add-projects dialog, under which no key works.
    library.importDialog().setVisible (false);
    // The page is shown by hand over a library that holds no project, which shows its start view.
    library.showTable (true);
    library.showDetail (true);
    page().selectTab (ProjectTabKind::Midi);
    ASSERT_EQ (page().kindAt (page().tabBar().selectedTab()), ProjectTabKind::Midi);
    content->commandsForTest()->setAutoplay (true);

    auto& player = content->clipPlayerForTest();
    std::vector<juce::int64> started;
    // The content's own handler is kept and called from the replacement, so the page goes on
    // following the player while the starts are recorded.
    const auto shown = player.onChange;
    player.onChange = [&]
    {
        // Changes that report id 0 are stops and must not be counted as starts.
        if (player.playingClipId() != 0)
            started.push_back (player.playingClipId());
        shown();
    };

    // Taken before the first press, so the measured time can only be longer than the wait after
    // the last one.
    const auto pressed = juce::Time::getMillisecondCounterHiRes();
    for (int i = 0; i < 3; ++i)
        content->keyPressed (juce::KeyPress (juce::KeyPress::downKey));
    // Nothing is selected at first, so three presses go to 11, 12 and 13. Clip 14 stays below,
    // which shows that the selection did not just stop at the end of the list.
    EXPECT_EQ (page().clipsView().selectedClipId(), 13);
    EXPECT_TRUE (started.empty()) << "nothing plays while the keys move";

    ASSERT_TRUE (pumpMessagesUntil ([&] { return ! started.empty(); }, 2000));
    EXPECT_GE (juce::Time::getMillisecondCounterHiRes() - pressed, 140.0) << "150 ms after the last press";
    // Further starts, for example of 11 or 12, get another 300 ms to turn up before the list is
    // compared.
    pumpMessagesFor (300);
    EXPECT_EQ (started, (std::vector<juce::int64> { 13 }));
    // The replacement refers to local variables of this test, so it must not outlive them.
    player.onChange = shown;
}
