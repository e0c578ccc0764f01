/*
 * Asks whether a shortcut command may run, using hand-built contexts and no window. A test starts
 * from a default CommandContext and sets the flags it is about, so a changed answer can be traced
 * to one of them. The two tests that loop over ShortcutCommands::all() also cover commands added
 * later, while the others name their ids.
 */
#include "App/CommandAvailability.h"
#include "App/ShortcutCommands.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
TEST (CommandAvailability, NothingRunsWhileAnOverlayIsOpen)
{
    CommandContext open;
    open.overlayOpen = true;
    // The project and its file are there, so a refusal in the loop comes from the overlay and not
    // from a missing choice.
    open.chosenProject = open.chosenFileExists = true;
    for (const auto& entry : ShortcutCommands::all())
        EXPECT_FALSE (commandAvailable (entry.commandId, open)) << entry.commandId;
    EXPECT_FALSE (commandAvailable (31, CommandContext {}));
}

TEST (CommandAvailability, TheAddProjectsDialogHoldsBackOnlyWhatActsOnTheLibraryItCovers)
{
    CommandContext library;
    library.importDialogOpen = true;
    library.chosenProject = library.chosenFileExists = library.tableSelection = true;
    auto studio = library;
    studio.tab = 1;
    for (const auto& entry : ShortcutCommands::all())
    {
        const int id = entry.commandId;
        // The ids that still run under the dialog. A new command that should do so has to be added
        // here, or the loop fails for it.
        const bool passes = id == 3 || id == 10 || id == 11 || id == 12 || id == 13 || id == 16 || id == 27 || id == 28 || id == 30;
        EXPECT_EQ (commandAvailable (id, library), passes) << id;
        auto shown = library;
        shown.importDialogOpen = false;
        // Waiting means that the dialog alone is in the way: refused now, but available in the
        // same context without it. A command that would be refused anyway does not wait.
        EXPECT_EQ (commandWaitsForImportDialog (id, library), ! passes && commandAvailable (id, shown)) << id;
        studio.importDialogOpen = false;
        const bool inStudio = commandAvailable (id, studio);
        studio.importDialogOpen = true;
        EXPECT_EQ (commandAvailable (id, studio), inStudio) << "on another tab: " << id;
        EXPECT_FALSE (commandWaitsForImportDialog (id, studio)) << id;
    }
}

TEST (CommandAvailability, EachCommandRunsWhereItsViewIsShown)
{
    CommandContext list;
    CommandContext page;
    page.projectPageShown = true;
    CommandContext dna;
    dna.tab = 2;
    CommandContext studio;
    studio.tab = 1;
    auto similar = studio;
    similar.studioSimilarView = true;
    auto arrangement = page;
    arrangement.arrangementTab = true;

    struct Case
    {
        int id;
        // A reference, so the cases must name the contexts declared above. A temporary written
        // into the table would be gone before the loop reads it.
        const CommandContext& context;
        bool available;
    };
    const std::vector<Case> cases {
        { 1, dna, true }, { 4, dna, false }, { 4, studio, true }, { 8, list, true }, { 8, page, false },
        { 9, page, true }, { 9, list, false }, { 9, studio, false }, { 9, similar, true }, { 10, dna, false },
        { 14, page, true }, { 14, list, false }, { 20, list, true }, { 20, studio, false }, { 24, page, false },
        { 24, arrangement, true }, { 29, list, true }, { 29, page, false }, { 17, list, false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (commandAvailable (c.id, c.context), c.available) << c.id;
}

TEST (CommandAvailability, ProjectCommandsNeedAChosenProjectAndItsFile)
{
    CommandContext c;
    c.chosenProject = true;
    EXPECT_TRUE (commandAvailable (17, c));
    EXPECT_FALSE (commandAvailable (19, c)) << "a deleted file cannot be opened in its DAW";
    c.chosenFileExists = true;
    EXPECT_TRUE (commandAvailable (18, c));
    c.exportUnderWay = true;
    EXPECT_FALSE (commandAvailable (20, c));

    CommandContext remove;
    remove.chosenProject = true;
    EXPECT_FALSE (commandAvailable (23, remove)) << "no table row selected";
    remove.tableSelection = true;
    EXPECT_TRUE (commandAvailable (23, remove));
    remove.treeFocus = true;
    EXPECT_FALSE (commandAvailable (23, remove)) << "with the tree's focus the marks count";
    // Two marks are not enough while they are not loaded. The command runs once treeMarksLoaded is
    // set as well.
    remove.treeMarked = 2;
    EXPECT_FALSE (commandAvailable (23, remove));
    remove.treeMarksLoaded = true;
    EXPECT_TRUE (commandAvailable (23, remove));
}

TEST (CommandAvailability, TabCommandsFollowTheShownTabOrder)
{
    EXPECT_EQ (mainTabOfCommand (11), 0);
    // The ids do not run in tab order: 11, 12 and 13 give 0, 1 and 2, but 30 gives 3. A command
    // that belongs to no tab gives -1.
    EXPECT_EQ (mainTabOfCommand (30), 3);
    EXPECT_EQ (mainTabOfCommand (12), 1);
    EXPECT_EQ (mainTabOfCommand (13), 2);
    EXPECT_EQ (mainTabOfCommand (1), -1);
}
} // namespace
} // namespace tonvik::test
