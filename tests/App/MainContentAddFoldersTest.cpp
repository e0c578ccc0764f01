/*
 * Exercises adding folders to the library, by dragging onto the main window and by a direct call.
 * The drag tests call the window's file drag methods themselves and watch which part answers, the
 * overlay or the import dialog. The import tests then pump messages while real folders are read,
 * until the dialog moves from Reading to Result and its runs can be inspected. Folders and files
 * are created on disk, because the outcome depends on what a path really is.
 */
#include "ControllerFixture.h"

#include "App/Playback/DragOutFeature.h"
#include "Scan/ScanFixtures.h"
#include "ViewModel/ImportErrorText.h"

namespace
{
using AddFolders = tonvik::test::ControllerFixture;

// Lays out paths to drop: ten plain folders, a folder named "Demo.logicx" and an ordinary file
// named "x.logicx". The last two share an extension and differ only in being a folder or a file,
// which decides whether a drag is accepted.
struct Drops
{
    Drops()
    {
        base = juce::File (tonvik::test::freshFolder ("drops").string());
        for (int i = 0; i < 10; ++i)
            base.getChildFile ("Folder " + juce::String (i)).createDirectory();
        base.getChildFile ("Demo.logicx").createDirectory();
        base.getChildFile ("x.logicx").replaceWithText ("a file");
    }

    // The extra path goes in last, as the eleventh, so a check that looked only at the first few
    // paths would miss it. A null name gives just the ten folders.
    juce::StringArray tenFoldersAnd (const char* name) const
    {
        juce::StringArray paths;
        for (int i = 0; i < 10; ++i)
            paths.add (base.getChildFile ("Folder " + juce::String (i)).getFullPathName());
        if (name != nullptr)
            paths.add (base.getChildFile (name).getFullPathName());
        return paths;
    }

    juce::File base;
};
} // namespace

TEST_F (AddFolders, TheWindowShowsAndRefusesDragsOfFilesAndTakesBundles)
{
    auto& content = make();
    content.setSize (1100, 700);
    const Drops drops;
    auto& dialog = content.libraryViewForTest().importDialog();
    auto& overlay = content.folderDropOverlayForTest();
    EXPECT_TRUE (dialog.isVisible()) << "an empty library offers to add projects";
    // Hidden so that its being visible later can only come from a drop.
    dialog.setVisible (false);
    EXPECT_EQ (overlay.getBounds(), content.getLocalBounds());

    // One unsuitable file spoils the whole drag, even beside ten good folders. The window must
    // still declare interest, since otherwise it would get no enter call and could not show the
    // refusal.
    const auto refused = drops.tenFoldersAnd ("x.logicx");
    ASSERT_TRUE (content.isInterestedInFileDrag (refused));
    content.fileDragEnter (refused, 100, 100);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_TRUE (overlay.isDragRejected());
    content.filesDropped (refused, 100, 100);
    EXPECT_FALSE (overlay.isVisible());
    EXPECT_FALSE (dialog.isVisible()) << "a refused drop adds nothing";

    const juce::StringArray bundle { drops.base.getChildFile ("Demo.logicx").getFullPathName() };
    content.fileDragEnter (bundle, 100, 100);
    EXPECT_TRUE (overlay.isVisible());
    EXPECT_FALSE (overlay.isDragRejected());
    content.fileDragExit (bundle);
    EXPECT_FALSE (overlay.isVisible());

    content.dragOutForTest().setSampleDragOut (true);
    EXPECT_FALSE (content.isInterestedInFileDrag (bundle)) << "the window's own drag out is not taken back";
    content.dragOutForTest().setSampleDragOut (false);

    // Dropped without a new enter call, so accepting a drop does not depend on the overlay being
    // shown first.
    content.filesDropped (bundle, 100, 100);
    EXPECT_TRUE (dialog.isVisible());
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Reading);
}

TEST_F (AddFolders, WhileTheDialogOffersChooseItsDropAreaShowsTheDrag)
{
    auto& content = make();
    content.setSize (1100, 700);
    const Drops drops;
    auto& dialog = content.libraryViewForTest().importDialog();
    // Only a visible dialog in the Choose state takes over the drag display. After the drop it is
    // in Reading, and the same drag shows the overlay again.
    dialog.setState (ImportDialog::State::Choose);
    dialog.setVisible (true);

    content.fileDragEnter (drops.tenFoldersAnd (nullptr), 10, 10);
    EXPECT_FALSE (content.folderDropOverlayForTest().isVisible());
    EXPECT_TRUE (dialog.getDropArea().isDragging());
    content.filesDropped (drops.tenFoldersAnd (nullptr), 10, 10);
    EXPECT_FALSE (dialog.getDropArea().isDragging());
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Reading);

    content.fileDragEnter (drops.tenFoldersAnd (nullptr), 10, 10);
    EXPECT_TRUE (content.folderDropOverlayForTest().isVisible()) << "over the dialog while it reads";
    content.fileDragExit ({});
}

TEST_F (AddFolders, DroppedFoldersAreReadOneAfterAnotherAsRunsOfTheDialog)
{
    auto& content = make();
    content.setSize (1100, 700);
    const auto base = juce::File (tonvik::test::freshFolder ("three").string());
    juce::StringArray paths;
    // Deliberately not in alphabetical order: sorted names would give Beats, Demos, Songs, so the
    // title check below proves that the dropped order is kept.
    for (const char* name : { "Beats", "Songs", "Demos" })
    {
        base.getChildFile (name).createDirectory();
        paths.add (base.getChildFile (name).getFullPathName());
    }

    content.fileDragEnter (paths, 0, 0);
    content.filesDropped (paths, 0, 0);
    auto& dialog = content.libraryViewForTest().importDialog();
    EXPECT_EQ (dialog.getState(), ImportDialog::State::Reading);

    const auto titles = [&]
    {
        juce::StringArray names;
        for (const auto& run : dialog.getRuns())
            names.add (run.title);
        return names.joinIntoString (",");
    };
    // Runs join the list as the import goes on, so the test waits for the third before comparing
    // titles. The Result state is awaited separately, as a listed run need not have finished.
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return dialog.getRuns().size() == 3; }, 10000)) << titles();
    EXPECT_EQ (titles(), "Beats,Songs,Demos");
    EXPECT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return dialog.getState() == ImportDialog::State::Result; }, 20000));
    for (const auto& run : dialog.getRuns())
        EXPECT_EQ (run.state, ImportRunState::done) << run.title;
    EXPECT_EQ (stored ("last_folder"), paths[0]) << "the first folder became the current one";
}

TEST_F (AddFolders, AFolderWithOneCorruptProjectEndsInTheResultWithTheReasonInTheUsersWords)
{
    auto& content = make();
    content.setSize (1100, 700);
    const auto music = juce::File (tonvik::test::freshFolder ("music").string());
    for (const char* name : { "a", "b", "c" })
        tonvik::test::writeDawProject (music.getChildFile (juce::String (name) + ".dawproject"), name);
    // Has the right extension but no archive inside, so it is picked up as a project and fails
    // only when it is read.
    music.getChildFile ("broken.dawproject").replaceWithText ("not an archive");

    content.addFolders ({ music });
    auto& dialog = content.libraryViewForTest().importDialog();
    ASSERT_TRUE (tonvik::test::pumpMessagesUntil ([&] { return dialog.getState() == ImportDialog::State::Result; }, 30000));

    ASSERT_EQ (dialog.getRuns().size(), 1u);
    const auto& run = dialog.getRuns().front();
    // The four files split into three new and one failed. The folder was never read before, so
    // none can be changed or unchanged.
    EXPECT_EQ (run.newProjects, 3);
    EXPECT_EQ (run.changed, 0);
    EXPECT_EQ (run.unchanged, 0);
    EXPECT_EQ (run.failed, 1);
    EXPECT_EQ (dialog.helpHeadline(), "One project could not be read.");

    int failedRows = 0;
    for (const auto& file : run.files)
        if (file.state == ImportFileState::failed)
        {
            ++failedRows;
            // The name is compared by its ending, which leaves room for a path in front of it. The
            // raw reason is kept beside the shown text, and the shown text must be exactly what
            // importErrorText makes of it.
            EXPECT_TRUE (file.name.endsWith ("broken.dawproject")) << file.name;
            EXPECT_FALSE (file.rawText.isEmpty());
            EXPECT_EQ (file.text, importErrorText (file.rawText)) << file.rawText;
        }
    EXPECT_EQ (failedRows, 1);
}
