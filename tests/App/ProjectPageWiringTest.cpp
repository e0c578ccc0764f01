#include "ControllerFixture.h"

#include "Support/MessagePump.h"
#include "ViewModel/PageRows.h"

using tonvik::test::ControllerFixture;
using tonvik::test::pumpMessagesFor;
using tonvik::test::pumpMessagesUntil;

namespace
{
/** The page of one arrangement clip 10 on the track "Lead", with or without notes. */
void showClip (MainContent& content, std::vector<tonvik::UsedNote> notes)
{
    auto rows = tonvik::test::pageRows();
    rows.tracks = { tonvik::test::track (1, "Lead") };
    rows.arrClips = { tonvik::test::midiClip (10, 1, "0", 3840, notes) };
    TonvikQueries::ClipLibraryRow listed;
    listed.clipId = 10;
    listed.trackId = 1;
    listed.trackName = "Lead";
    listed.time = "0";
    listed.timeUnit = "beats";
    listed.usedTicks = tonvik::Value<std::int64_t>::of (3840, tonvik::Origin::computed);
    listed.noteCount = tonvik::Value<std::int64_t>::of ((std::int64_t) notes.size(), tonvik::Origin::computed);
    listed.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (notes), tonvik::Origin::computed);
    rows.clipLibrary = { listed };
    auto& model = content.pageModelForTest();
    model.setRows (rows);
    content.openProjectForTest().tempoText = "120";
    content.libraryViewForTest().projectDetail().clipsView().setRows (model.clips());
}

struct PageWiring : ControllerFixture
{
    void SetUp() override
    {
        ControllerFixture::SetUp();
        if (IsSkipped())
            return;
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
    const std::pair<const char*, const std::function<void (const juce::String&)>*> cases[] = {
        { "samples_table_header", &samples },
        { "clips_table_header", &clips },
        { "findings_table_header", &findings },
    };
    for (const auto& [key, report] : cases)
    {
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
    ASSERT_NE (clips.rowAt (0), nullptr);
    EXPECT_NE (clips.rowAt (0)->dragTooltip, before);
    EXPECT_TRUE (clips.rowAt (0)->dragTooltip.isNotEmpty());
    EXPECT_FALSE (content->isDragOutRunning());
}

TEST_F (PageWiring, TheMidiTabPlaysItsClipsAndMarksTheSoundingOne)
{
    make();
    showClip (*content, tonvik::test::quarterNotes ({ 60, 64 }));
    auto& player = content->clipPlayerForTest();
    auto& clips = page().clipsView();

    clips.onPlayClip (10);
    ASSERT_EQ (player.unavailableReason(), "");
    EXPECT_EQ (player.playingClipId(), 10);
    EXPECT_EQ (content->soundingClipIdForTest(), 10) << "the player's change reaches the tab";
    clips.onPlayClip (10);
    EXPECT_EQ (player.playingClipId(), 0);
    EXPECT_EQ (content->soundingClipIdForTest(), 0);

    clips.onPlayClipAt (10, 0.5);
    ASSERT_TRUE (player.position());
    EXPECT_DOUBLE_EQ (*player.position(), 0.5);
}

TEST_F (PageWiring, TheSampleFolderLinkOpensTheSettings)
{
    make();
    ASSERT_EQ (content->settingsWindowForTest(), nullptr);
    ASSERT_TRUE ((bool) page().onSampleFolders);
    page().onSampleFolders();
    EXPECT_NE (content->settingsWindowForTest(), nullptr);
}
