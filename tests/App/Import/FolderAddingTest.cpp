/*
 * Drives FolderAdding through the same calls a window makes for a file drag, and through
 * addFolders for chosen folders. A Window sets up the folders on disk, a dialog, an overlay and
 * callbacks that record every folder handed on as text, in order. One joined string therefore
 * shows which folder became current and which were queued behind it. The dialog decides where a
 * drag is shown: its own drop area while it is open in Choose, the overlay otherwise. A drop is
 * taken whole or refused whole, and an accepted one leaves the dialog open in Reading.
 */
#include "App/Import/FolderAdding.h"

#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
// A window's worth of folders and files on disk, the dialog, the overlay, and the calls that
// adding folders makes.
struct Window
{
    // The two bundles are real directories while x.logicx is a plain file, so a check that looked
    // at the extension alone would fail the tests. The callbacks capture this, so a Window has to
    // stay where it was built and must not be copied or moved.
    Window()
    {
        const auto root = tonvik::test::freshFolder ("drops");
        base = juce::File (root.string());
        for (const char* name : { "A", "B", "C", "Demo.logicx", "Song.band" })
            base.getChildFile (name).createDirectory();
        base.getChildFile ("x.logicx").replaceWithText ("not a bundle");
        base.getChildFile ("notes.txt").replaceWithText ("text");

        adding.dialog = [this] { return &importDialog; };
        adding.isDraggingOut = [this] { return draggingOut; };
        adding.setFolder = [this] (const juce::File& folder) { calls.add ("current " + folder.getFileName()); };
        adding.queueScan = [this] (const juce::File& folder) { calls.add ("queue " + folder.getFileName()); };
    }

    juce::StringArray paths (std::initializer_list<const char*> names) const
    {
        juce::StringArray list;
        for (const char* name : names)
            list.add (base.getChildFile (name).getFullPathName());
        return list;
    }

    juce::File base;
    // The function always returns 0, so nothing the dialog takes from it can vary between runs.
    ImportDialog importDialog { [] { return juce::uint32 (0); } };
    // Has to be declared before adding, which is built from it: members are initialised in this
    // order and destroyed in reverse.
    FolderDropOverlay overlay;
    FolderAdding adding { overlay };
    // Read through the isDraggingOut callback at the time of the question, so a test can flip it
    // after the Window is built.
    bool draggingOut = false;
    juce::StringArray calls;
};
} // namespace

TEST (FolderAdding, RefusesDragsThatHoldAnythingButFolders)
{
    struct Case
    {
        const char* what;
        std::initializer_list<const char*> names;
        bool rejected;
        // The recorded calls joined by commas. The first path becomes the current folder and the
        // others are queued in drag order, so A, B, C gives "current A,queue B,queue C". Empty
        // means that nothing was added, not even the good folders of a mixed drag.
        const char* added;
    };
    const Case cases[] = {
        { "three folders", { "A", "B", "C" }, false, "current A,queue B,queue C" },
        { "a project bundle", { "Demo.logicx" }, false, "current Demo.logicx" },
        { "a bundle and a folder", { "Song.band", "A" }, false, "current Song.band,queue A" },
        { "a plain file named like a bundle", { "x.logicx" }, true, "" },
        { "one file among folders", { "A", "B", "C", "notes.txt", "Song.band" }, true, "" },
        { "a path that does not exist", { "A", "gone" }, true, "" },
    };
    for (const auto& c : cases)
    {
        Window window;
        const auto files = window.paths (c.names);
        ASSERT_TRUE (window.adding.isInterestedInFileDrag (files)) << c.what;
        window.adding.fileDragEnter (files, 10, 10);
        EXPECT_TRUE (window.adding.isFolderDragOver()) << c.what;
        EXPECT_EQ (window.adding.isFolderDragRejected(), c.rejected) << c.what;
        EXPECT_TRUE (window.overlay.isDragShown()) << c.what << ": the dialog is closed, so the overlay shows the drag";
        EXPECT_EQ (window.overlay.isDragRejected(), c.rejected) << c.what;
        // Hovering must not add anything; the folders are handed on by filesDropped.
        EXPECT_TRUE (window.calls.isEmpty()) << c.what;

        // The drop ends the drag in both outcomes, so the drag and refusal flags are cleared even
        // when nothing was taken.
        window.adding.filesDropped (files, 10, 10);
        EXPECT_FALSE (window.adding.isFolderDragOver()) << c.what;
        EXPECT_FALSE (window.adding.isFolderDragRejected()) << c.what;
        EXPECT_FALSE (window.overlay.isDragShown()) << c.what;
        EXPECT_EQ (window.calls.joinIntoString (","), c.added) << c.what;
        // An accepted drop opens the dialog in Reading. A refused one leaves it closed and in
        // Choose, the state it was built with.
        EXPECT_EQ (window.importDialog.isVisible(), ! c.rejected) << c.what;
        EXPECT_EQ (window.importDialog.getState(), c.rejected ? ImportDialog::State::Choose : ImportDialog::State::Reading) << c.what;
    }
}

TEST (FolderAdding, TheWindowsOwnDragOutAndEmptyDragsAreNotTaken)
{
    Window window;
    EXPECT_FALSE (window.adding.isInterestedInFileDrag ({}));
    // The same folder A would be taken if the drag came from elsewhere; the flag alone turns the
    // answer to no.
    window.draggingOut = true;
    EXPECT_FALSE (window.adding.isInterestedInFileDrag (window.paths ({ "A" })));
    window.draggingOut = false;
    EXPECT_TRUE (window.adding.isInterestedInFileDrag (window.paths ({ "notes.txt" })))
        << "files are taken in, to be shown as refused";
}

TEST (FolderAdding, TheDialogsDropAreaShowsTheDragWhileItOffersChoose)
{
    Window window;
    // The state is not set, so the open dialog is in Choose, where its drop area takes over the
    // display from the overlay.
    window.importDialog.setVisible (true);
    auto& area = window.importDialog.getDropArea();

    // The text file makes this a refused drag, and the drop area still has to show it.
    window.adding.fileDragEnter (window.paths ({ "A", "notes.txt" }), 0, 0);
    EXPECT_FALSE (window.overlay.isDragShown());
    EXPECT_TRUE (area.isDragging());
    // Leaving the window must reset the drop area without the overlay appearing in its place.
    window.adding.fileDragExit ({});
    EXPECT_FALSE (area.isDragging());
    EXPECT_FALSE (window.overlay.isDragShown());

    // A drop onto the drop area is the window's drop all the same.
    window.adding.fileDragEnter (window.paths ({ "A", "B" }), 0, 0);
    window.adding.filesDropped (window.paths ({ "A", "B" }), 0, 0);
    EXPECT_FALSE (area.isDragging());
    EXPECT_EQ (window.calls.joinIntoString (","), "current A,queue B");
    EXPECT_EQ (window.importDialog.getState(), ImportDialog::State::Reading);
}

TEST (FolderAdding, WhileReadingOrShowingTheResultTheOverlayShowsTheDragAndDropsQueueBehind)
{
    // A new Window for each state keeps the calls of the first round out of the second.
    for (const auto state : { ImportDialog::State::Reading, ImportDialog::State::Result })
    {
        Window window;
        window.importDialog.setVisible (true);
        window.importDialog.setState (state);

        window.adding.fileDragEnter (window.paths ({ "C" }), 0, 0);
        EXPECT_TRUE (window.overlay.isDragShown());
        EXPECT_FALSE (window.importDialog.getDropArea().isDragging());
        window.adding.filesDropped (window.paths ({ "C" }), 0, 0);
        // Reading stays as it is, while Result has to go back to Reading because new work has
        // arrived.
        EXPECT_EQ (window.importDialog.getState(), ImportDialog::State::Reading);
        // The first dropped folder goes through setFolder here as well, so even during Reading it
        // is recorded as "current C" and not as "queue C".
        EXPECT_EQ (window.calls.joinIntoString (","), "current C");
    }
}

TEST (FolderAdding, ChosenFoldersAreAddedLikeDroppedOnesAndNoneChangesNothing)
{
    Window window;
    // An empty list must return before it touches the dialog, or an empty choice would open it.
    window.adding.addFolders ({});
    EXPECT_TRUE (window.calls.isEmpty());
    EXPECT_FALSE (window.importDialog.isVisible());

    // No drag comes before this call, so addFolders has to open the dialog and set its state
    // itself. The bundle is accepted like any other directory.
    window.adding.addFolders ({ window.base.getChildFile ("B"), window.base.getChildFile ("Demo.logicx") });
    EXPECT_EQ (window.calls.joinIntoString (","), "current B,queue Demo.logicx");
    EXPECT_TRUE (window.importDialog.isVisible());
    EXPECT_EQ (window.importDialog.getState(), ImportDialog::State::Reading);
}
