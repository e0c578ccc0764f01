#pragma once

/** What decides whether a keyboard command of the main window can run: a snapshot of the
    window's state, taken when the command manager asks. */
struct CommandContext
{
    /** A modal dialog, the guided tour or the export window is open. */
    bool overlayOpen = false;
    /** The add-projects dialog is open over the library tab (whichever tab is shown). */
    bool importDialogOpen = false;
    /** The main tab shown: 0 library, 1 Filter studio, 2 Music DNA, 3 Plugins. */
    int tab = 0;
    /** On tab 0: a project's page is shown instead of the table. */
    bool projectPageShown = false;
    /** On tab 1: the Filter studio shows the clips similar to one. */
    bool studioSimilarView = false;
    /** A chosen project that the project list holds; and its file exists. */
    bool chosenProject = false;
    bool chosenFileExists = false;
    /** A bulk or project export is under way. */
    bool exportUnderWay = false;
    /** The arrow keys work in the tree, not the table. */
    bool treeFocus = false;
    /** Projects marked in the tree, and whether the project list holds all of them. */
    int treeMarked = 0;
    bool treeMarksLoaded = false;
    bool tableSelection = false;
    /** The project page shows its arrangement tab. */
    bool arrangementTab = false;

    /** The table of projects is shown. */
    bool listShown() const noexcept { return tab == 0 && ! projectPageShown; }
    bool pageShown() const noexcept { return tab == 0 && projectPageShown; }
};

/** Whether the command can run now; never while an overlay is open, and while the add-projects
    dialog covers the library shown only when it acts on none of what lies under it (the search
    sets the dialog aside first). Unknown commands cannot. */
bool commandAvailable (int commandId, const CommandContext& context);

/** The command would run now but for the add-projects dialog over the library shown. */
bool commandWaitsForImportDialog (int commandId, const CommandContext& context);

/** The main tab a tab command selects (the tabs show in the order 0, 3, 1, 2), or -1. */
int mainTabOfCommand (int commandId);
