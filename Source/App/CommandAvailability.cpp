/*
 * Answers from a snapshot of the window's state which numbered commands can run.
 * commandAvailable() lets an open overlay or the import dialog refuse first and only then looks at
 * the command's own condition. commandWaitsForImportDialog() asks it twice to learn whether the
 * dialog alone stands in the way. Nothing is kept between calls.
 */
#include "App/CommandAvailability.h"

namespace
{
/** The commands that reach past the add-projects dialog: it covers only the library tab. */
bool passesImportDialog (int commandId)
{
    switch (commandId)
    {
        case 3: case 10: case 11: case 12: case 13: case 16: case 27: case 28: case 30:
            return true;
        default:
            return false;
    }
}
} // namespace

bool commandAvailable (int commandId, const CommandContext& c)
{
    if (c.overlayOpen)
        return false;
    // The dialog blocks only while tab 0 is shown: with it open, command 4 is refused there but
    // still runs on tab 1.
    if (c.importDialogOpen && c.tab == 0 && ! passesImportDialog (commandId))
        return false;

    switch (commandId)
    {
        case 1: case 2: case 3:
        case 11: case 12: case 13: case 30:
        case 16: case 27: case 28:
            return true;
        case 4: case 5: case 6: case 7:
            return c.tab == 0 || c.tab == 1;
        case 8: case 29:
            return c.listShown();
        case 9:
            return c.pageShown() || (c.tab == 1 && c.studioSimilarView);
        case 10:
            return c.tab == 0 || c.tab == 1 || c.tab == 3;
        case 14: case 15:
            return c.pageShown();
        case 17: case 21: case 22:
            return c.chosenProject;
        case 18: case 19:
            return c.chosenProject && c.chosenFileExists;
        case 20:
            return c.tab == 0 && ! c.exportUnderWay;
        case 23:
            // With the focus in the tree its marks alone decide; a chosen project or table
            // selection does not help.
            if (c.treeFocus)
                return c.tab == 0 && c.treeMarked > 0 && c.treeMarksLoaded;
            return c.chosenProject && (c.pageShown() || c.tableSelection);
        case 24: case 25: case 26:
            return c.pageShown() && c.arrangementTab;
        default:
            return false;
    }
}

bool commandWaitsForImportDialog (int commandId, const CommandContext& c)
{
    // Only the dialog flag is cleared in the copy, so an open overlay still refuses both times and
    // the answer is false.
    auto withoutDialog = c;
    withoutDialog.importDialogOpen = false;
    return ! commandAvailable (commandId, c) && commandAvailable (commandId, withoutDialog);
}

int mainTabOfCommand (int commandId)
{
    switch (commandId)
    {
        case 11: return 0;
        case 30: return 3;
        case 12: return 1;
        case 13: return 2;
        default: return -1;
    }
}
