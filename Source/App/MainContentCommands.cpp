/*
 * Runs the window's keyboard commands. A key goes to the mapping set, which asks getCommandInfo()
 * whether its command is available in the current context() and then has perform() run it. Focus
 * changes move a key listener to the focused control, so that keys with Ctrl or Alt come here
 * before the control uses them. treeFocus, set by clicks, moves and select-all, decides whether
 * moving, opening and removing act on the tree or elsewhere. With autoplay on, a move on the
 * project page starts a timer that plays the selection it left.
 */
#include "App/Library/LibraryFeature.h"
#include "App/MainContentCommands.h"

#include "App/Export/ExportFeature.h"
#include "App/Project/ProjectMenusFeature.h"
#include "App/FileOpening.h"
#include "App/MainContent.h"
#include "App/Playback/PlaybackFeature.h"
#include "App/Settings/ShortcutsWindow.h"
#include "App/ShortcutCommands.h"
#include "App/ShortcutStore.h"

MainContentCommands::MainContentCommands (MainContent& owner, AppConfig& config)
    : controller (owner), settings (config), keyNotice (owner)
{
    // Registering calls getAllCommands() and then getCommandInfo() for each command, which reads
    // context(), so the controller's exporting object and library view must exist by now. It also
    // installs the default keys, so load() has to follow or the defaults would be set over the
    // saved keys.
    manager.registerAllCommandsForTarget (this);
    juce::Desktop::getInstance().addFocusChangeListener (this);
    manager.setFirstCommandTarget (this);
    ShortcutStore::load (*manager.getKeyMappings(), settings);
    autoplayOn = ShortcutStore::autoplay (settings);

    auto& library = controller.libraryView;
    // true includes nested children, so mouseDown() also sees presses on components inside these
    // views.
    library.projectTable().addMouseListener (this, true);
    library.projectTree().addMouseListener (this, true);
    library.projectDetail().addMouseListener (this, true);

    // Keeps the table, and the project page if it is open, in step with the tree's key row.
    library.projectTree().onKeyRowProject = [this] (const juce::String& uid)
    {
        if (controller.libraryList->isShowingRemoved())
            controller.libraryView.projectTable().selectUid (uid);
        else
            controller.showTableRows (uid);
        if (controller.libraryView.isDetailVisibleForTest())
            controller.openProject (uid);
    };
}

// Must run while libraryView still exists. The listeners and the callback hold a pointer to this
// object and would otherwise be called after its end.
MainContentCommands::~MainContentCommands()
{
    auto& library = controller.libraryView;
    library.projectTable().removeMouseListener (this);
    library.projectTree().removeMouseListener (this);
    library.projectDetail().removeMouseListener (this);
    library.projectTree().onKeyRowProject = nullptr;
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    if (listenedTo != nullptr)
        listenedTo->removeKeyListener (this);
    stopTimer();
}

bool MainContentCommands::keyPressed (const juce::KeyPress& key)
{
    auto& mappings = *manager.getKeyMappings();
    // A disabled command is not run and gives false here, so its key goes on to the dialog test
    // below.
    if (mappings.keyPressed (key, nullptr))
        return true;

    // The plain keys stay with the dialog's own controls.
    const auto modifiers = key.getModifiers();
    const auto command = mappings.findCommandForKeyPress (key);
    if (! (modifiers.isCommandDown() || modifiers.isAltDown()) || command == 0
        || ! commandWaitsForImportDialog (command, context()))
        return false;
    auto& dialog = controller.libraryView.importDialog();
    const auto area = controller.getLocalArea (&dialog, dialog.getLocalBounds());
    // An anchor of 8 by 8, centred across the dialog and 36 below its top: a dialog centred on x
    // 500 with its top at 100 gives (496, 136).
    keyNotice.notePlace (juce::Rectangle<int> (area.getCentreX() - 4, area.getY() + 36, 8, 8));
    keyNotice.show (TRANS ("This key works on the library behind the Add projects dialog. Close the dialog first."));
    return true;
}

void MainContentCommands::globalFocusChanged (juce::Component* focused)
{
    // The old listener is removed first on every path, so at most one control carries it.
    if (listenedTo != nullptr)
        listenedTo->removeKeyListener (this);
    listenedTo = nullptr;
    // The window itself already hears every key that its children leave.
    auto* window = controller.getTopLevelComponent();
    if (focused == nullptr || focused == window || ! window->isParentOf (focused))
        return;
    listenedTo = focused;
    focused->addKeyListener (this);
}

bool MainContentCommands::keyPressed (const juce::KeyPress& key, juce::Component* origin)
{
    // A key with Ctrl or Alt is a command before the focused control sees it, except for the
    // keys by which a text field edits its text.
    const auto modifiers = key.getModifiers();
    if (! (modifiers.isCommandDown() || modifiers.isAltDown()) || editsText (key, origin))
        return false;
    return controller.getTopLevelComponent()->keyPressed (key);
}

// Ctrl+C in a text field stays with the field, Ctrl+Shift+C goes to the commands, and Ctrl+Z stays
// with or without Shift. Ctrl with up or down is not listed, so it goes to the commands, as does
// each combination with Alt.
bool MainContentCommands::editsText (const juce::KeyPress& key, const juce::Component* origin)
{
    const auto modifiers = key.getModifiers();
    if (dynamic_cast<const juce::TextEditor*> (origin) == nullptr || modifiers.isAltDown() || ! modifiers.isCommandDown())
        return false;
    const bool shift = modifiers.isShiftDown();
    switch (juce::CharacterFunctions::toUpperCase ((juce::juce_wchar) key.getKeyCode()))
    {
        case 'A': case 'C': case 'V': case 'X': case 'Y': return ! shift;
        case 'Z': return true;
        default: break;
    }
    for (const int code : { juce::KeyPress::backspaceKey, juce::KeyPress::deleteKey, juce::KeyPress::insertKey,
                            juce::KeyPress::leftKey, juce::KeyPress::rightKey, juce::KeyPress::homeKey, juce::KeyPress::endKey })
        if (key.getKeyCode() == code)
            return true;
    return false;
}

void MainContentCommands::getAllCommands (juce::Array<juce::CommandID>& commands)
{
    for (const auto& entry : ShortcutCommands::all())
        commands.add (entry.commandId);
}

void MainContentCommands::getCommandInfo (juce::CommandID commandId, juce::ApplicationCommandInfo& info)
{
    const auto* entry = ShortcutCommands::find (commandId);
    if (entry == nullptr)
        return;
    info.setInfo (TRANS (entry->name), TRANS (entry->name), entry->section, 0);
    for (const auto& key : entry->defaultKeys)
        info.addDefaultKeypress (key.getKeyCode(), key.getModifiers());
    // Computed anew each time the manager asks, so a key obeys the state at the moment it is
    // pressed.
    info.setActive (available (commandId));
}

// One snapshot for the availability rules. It is built again for each command asked about and may
// look up the chosen file on disk, so costly additions here are paid many times over.
CommandContext MainContentCommands::context() const
{
    auto& library = controller.libraryView;
    CommandContext c;
    c.overlayOpen = overlayOpen();
    c.importDialogOpen = library.importDialog().isVisible();
    c.tab = controller.currentTab;
    c.projectPageShown = library.isDetailVisibleForTest();
    const auto chosen = chosenProject();
    c.chosenProject = chosen.isNotEmpty();
    if (const auto file = chosenProjectFile())
        c.chosenFileExists = file->exists();
    c.treeFocus = treeFocus;
    const auto marked = library.projectTree().markedUids();
    c.treeMarked = (int) marked.size();
    // all_of gives true for an empty list, so this says nothing unless treeMarked is above 0.
    c.treeMarksLoaded = std::all_of (marked.begin(), marked.end(),
                                     [this] (const juce::String& uid) { return controller.projectIdByUid.contains (uid); });
    c.tableSelection = ! library.projectTable().selectedUids().empty();
    c.arrangementTab = library.projectDetail().showsArrangement();
    return c;
}

bool MainContentCommands::overlayOpen() const
{
    return juce::Component::getCurrentlyModalComponent() != nullptr || controller.tourRunning
           || controller.exporting->window.isVisible();
}

bool MainContentCommands::available (int commandId) const
{
    return commandAvailable (commandId, context());
}

bool MainContentCommands::inLibraryList() const
{
    return controller.currentTab == 0 && ! controller.libraryView.isDetailVisibleForTest();
}

// Does not test availability itself; the manager does that through getCommandInfo(). It returns
// true for an unknown ID as well, which tells the manager the command was handled.
bool MainContentCommands::perform (const InvocationInfo& info)
{
    auto& library = controller.libraryView;
    auto& page = library.projectDetail();
    switch (info.commandID)
    {
        case 1: playOrStop(); break;
        case 2: stopPlayback(); break;
        case 3: setAutoplay (! autoplayOn); break;
        case 4: move (0, 1); break;
        case 5: move (0, -1); break;
        case 6: move (-1, 0); break;
        case 7: move (1, 0); break;
        case 8: openProject(); break;
        case 9: controller.returnFromProject(); break;
        case 10:
        {
            // The search runs on the library the add-projects dialog covers: it steps aside as
            // its Close would have it, and the scan goes on. It does so once the search has the
            // keys, so that a question it held back waits until the user has typed.
            const bool dialogAside = controller.currentTab == 0 && library.importDialog().isVisible();
            if (library.isDetailVisibleForTest())
                controller.returnFromProject();
            if (controller.currentTab == 1)
            {
                auto& editor = controller.studioView.searchField().getEditor();
                editor.grabKeyboardFocus();
                editor.selectAll();
            }
            else if (controller.currentTab != 3)
            {
                library.libraryBar().focusSearch();
            }
            if (dialogAside)
                library.importDialog().close();
            break;
        }
        case 11: case 12: case 13: case 30:
            controller.tabs.setSelectedTab (mainTabOfCommand (info.commandID));
            break;
        case 14: page.stepTab (-1); break;
        case 15: page.stepTab (1); break;
        case 16: controller.runAddProjects(); break;
        case 24: page.zoomArrangement (1); break;
        case 25: page.zoomArrangement (-1); break;
        case 26: page.zoomArrangement (0); break;
        case 27: controller.showSettings(); break;
        case 28: showShortcutsWindow(); break;
        case 29:
            // The tree gets the same marks, and treeFocus goes off so that a following remove acts
            // on the table's selection.
            library.projectTable().selectAllRows();
            library.projectTree().setSelectedUids (library.projectTable().selectedUids());
            treeFocus = false;
            break;
        case 17: case 18: case 19: case 20: case 21: case 22: case 23:
            runProjectCommand (info.commandID);
            break;
        default: break;
    }
    return true;
}

void MainContentCommands::playOrStop()
{
    if (controller.currentTab == 1)
    {
        controller.studioView.playSelectedTile();
        return;
    }
    // One press either stops or starts: if something was playing, stopPlayback() returns true and
    // nothing new begins.
    if (stopPlayback() || controller.currentTab != 0 || ! controller.libraryView.isDetailVisibleForTest())
        return;

    auto& page = controller.libraryView.projectDetail();
    if (page.showsArrangement())
    {
        controller.playback->toggleArrangement();
        return;
    }
    const auto [clip, sample] = page.selectedPlayable();
    // A sample wins over its clip; the clip id then only picks the wave window.
    if (sample != 0)
        controller.playback->toggleSamplePlayback (juce::String (sample), controller.pageModel.waveWindow (clip));
    else if (clip != 0)
        controller.playback->toggleClipPlayback (clip);
}

// Stops each of the three kinds of playback that is busy, not only the first found. The flags are
// read before the stops, since they must tell playOrStop() what was playing when the key came.
bool MainContentCommands::stopPlayback()
{
    const bool clipPlaying = controller.clipPlayer.playingClipId() != 0;
    const bool samplePlaying = controller.samplePlayer.playingKey().isNotEmpty();
    if (clipPlaying)
        controller.clipPlayer.stop();
    if (samplePlaying)
        controller.samplePlayer.stop();
    const bool arrangementPlaying = controller.playback->arrangementBusy();
    if (arrangementPlaying)
        controller.playback->stopArrangement();
    return clipPlaying || samplePlaying || arrangementPlaying;
}

void MainContentCommands::openProject()
{
    auto& library = controller.libraryView;
    if (treeFocus)
    {
        const auto uid = library.projectTree().keyRowUid();
        if (uid.isNotEmpty() && ! controller.libraryList->isShowingRemoved())
            controller.openProject (uid);
        return;
    }
    if (const auto row = library.projectTable().selectedRow(); row >= 0)
        library.projectTable().openRow (row);
}

// Sends one step to whatever has the keys, tried in this order: studio tiles on tab 1, the tree,
// the project page, the list. perform() passes one axis at a time.
void MainContentCommands::move (int dx, int dy)
{
    auto& library = controller.libraryView;
    if (controller.currentTab == 1)
    {
        controller.studioView.moveTileSelection (dx, dy);
        return;
    }
    if (controller.currentTab != 0)
        return;

    // treeFocus can still be true when the tree is hidden, hence the second test.
    if (treeFocus && library.isTreeVisibleForTest())
    {
        moveInTree (dx, dy);
        return;
    }

    if (library.isDetailVisibleForTest())
    {
        auto& page = library.projectDetail();
        if (page.moveSelection (dx, dy) && autoplayOn)
        {
            const auto [clip, sample] = page.selectedPlayable();
            rememberForAutoplay (0, clip, sample);
        }
        return;
    }

    if (dx < 0)
    {
        // Left first closes an open version group; with nothing to close it moves on to the tree.
        // So on an open group the first press folds it and the next one changes the focus.
        if (! foldVersions (false))
            treeFocus = true;
    }
    else if (dx > 0)
    {
        foldVersions (true);
    }
    else
    {
        moveInList (dy);
    }
}

// Right on a row that cannot expand gives the keys back to the table or page, the counterpart of
// left in move().
void MainContentCommands::moveInTree (int dx, int dy)
{
    auto& tree = controller.libraryView.projectTree();
    if (dy != 0)
        tree.moveKeyRow (dy);
    else if (dx < 0)
        tree.collapseKeyRow();
    else if (dx > 0 && ! tree.expandKeyRow())
        treeFocus = false;
}

void MainContentCommands::moveInList (int dy)
{
    auto& table = controller.libraryView.projectTable();
    const auto count = (int) table.shownRows().size();
    if (count == 0 || dy == 0)
        return;
    const auto selected = table.selectedRow();
    // No selection gives the first row in either direction, and the ends do not wrap: with 5 rows
    // and row 4 selected, a step down gives 5, clamped to 4.
    const auto row = selected < 0 ? 0 : juce::jlimit (0, count - 1, selected + dy);
    table.selectRow (row);
    table.showRow (row);
}

// Returns whether there was something to fold; move() relies on this to decide if left goes to the
// tree.
bool MainContentCommands::foldVersions (bool open)
{
    auto& table = controller.libraryView.projectTable();
    const auto selected = table.selectedRow();
    if (selected < 0)
        return false;
    const auto& row = table.shownRows()[(size_t) selected];
    if (row.versionGroupId == 0)
        return false;
    // Closing works from the lead or from an older version, whose being shown is taken to mean
    // that the group is open. Opening needs the lead of a closed group: with 3 older versions and
    // versionGroupOpen false, open goes ahead and close returns false.
    const bool inOpenGroup = row.isOlderVersion || (row.olderVersionCount > 0 && row.versionGroupOpen);
    const bool closedLead = ! row.isOlderVersion && row.olderVersionCount > 0 && ! row.versionGroupOpen;
    if ((open && ! closedLead) || (! open && ! inOpenGroup))
        return false;
    if (table.onVersionsToggled)
        table.onVersionsToggled (row.versionGroupId, open);
    return true;
}

// startTimer() restarts a running countdown, so stepping quickly through several clips plays only
// the one the selection rests on.
void MainContentCommands::rememberForAutoplay (int tab, std::int64_t clip, std::int64_t sample)
{
    pendingTab = tab;
    pendingClip = clip;
    pendingSample = sample;
    startTimer (autoplayDelayMs);
}

void MainContentCommands::timerCallback()
{
    // JUCE timers repeat; stopping first makes this a single shot.
    stopTimer();
    if (controller.currentTab != 0 || pendingTab != 0 || ! controller.libraryView.isDetailVisibleForTest())
        return;

    auto& page = controller.libraryView.projectDetail();
    if (page.showsArrangement())
    {
        controller.playback->toggleArrangement();
        return;
    }
    const auto [clip, sample] = page.selectedPlayable();
    // The selection may have changed since the move that started the timer; then nothing is
    // played.
    if (clip != pendingClip || sample != pendingSample || ! page.selectionCanPlay())
        return;

    if (sample != 0)
    {
        // The call below toggles, so a sample that is already playing must be skipped or it would
        // stop.
        if (controller.samplePlayer.playingKey() != juce::String (sample))
            controller.playback->toggleSamplePlayback (juce::String (sample), controller.pageModel.waveWindow (clip));
    }
    else if (clip != 0 && controller.clipPlayer.playingClipId() != clip)
    {
        controller.playback->toggleClipPlayback (clip);
    }
}

void MainContentCommands::mouseDown (const juce::MouseEvent& event)
{
    auto& library = controller.libraryView;
    auto& tree = library.projectTree();
    auto* pressed = event.eventComponent;
    // A press in the table or on the project page makes this false, so later arrow keys go there.
    treeFocus = pressed == &tree || tree.isParentOf (pressed);
    auto& table = library.projectTable();
    // JUCE calls the pressed component's own handler before its listeners, so a selection made by
    // the press itself is already in the table when it is copied to the tree.
    if (pressed == &table || table.isParentOf (pressed))
        tree.setSelectedUids (table.selectedUids());
}

// The open page's project, or else the table's selected one. Empty off tab 0 and while the uid has
// no entry in projectIdByUid. The tree's marks play no part.
juce::String MainContentCommands::chosenProject() const
{
    if (controller.currentTab != 0)
        return {};
    auto& library = controller.libraryView;
    const auto uid = library.isDetailVisibleForTest() ? controller.openProjectState.uid : library.projectTable().selectedUid();
    return controller.projectIdByUid.contains (uid) ? uid : juce::String();
}

std::optional<juce::File> MainContentCommands::chosenProjectFile() const
{
    const auto uid = chosenProject();
    const auto path = controller.projectPathByUid.find (uid);
    // juce::File expects an absolute path, so a relative one counts as no file. The file may still
    // be absent on disk; context() tests that.
    if (uid.isEmpty() || path == controller.projectPathByUid.end() || ! juce::File::isAbsolutePath (path->second))
        return std::nullopt;
    return juce::File (path->second);
}

void MainContentCommands::runProjectCommand (int commandId)
{
    const auto uid = chosenProject();
    const auto file = chosenProjectFile();
    switch (commandId)
    {
        case 17:
        {
            const auto row = controller.projectList.rowForUid (uid);
            // A project missing from the list counts as not a favorite, so the command makes it
            // one.
            controller.toggleFavorite (uid, ! (row && row->favorite));
            break;
        }
        case 18:
            if (file)
                FileOpening::reveal (*file);
            break;
        case 19:
            if (file)
                FileOpening::open (*file, "Open in DAW | not opened | ");
            break;
        case 22:
            if (file)
                juce::SystemClipboard::copyTextToClipboard (file->getFullPathName());
            break;
        case 20:
            if (controller.projectMenus->laterSlices.showExport)
                controller.projectMenus->laterSlices.showExport (uid, {}, {});
            break;
        case 21: controller.readProjectAgain (uid); break;
        case 23: removeChosenProjects(); break;
        default: break;
    }
}

void MainContentCommands::removeChosenProjects()
{
    auto& library = controller.libraryView;
    if (treeFocus)
    {
        const auto marked = library.projectTree().markedUids();
        // If the open project is among the marked ones, its page is left before the removal.
        if (std::find (marked.begin(), marked.end(), controller.openProjectState.uid) != marked.end()
            && library.isDetailVisibleForTest())
            controller.returnFromProject();
        controller.removeProjects (marked);
        return;
    }
    if (library.isDetailVisibleForTest())
    {
        // Read before leaving the page: afterwards chosenProject() would give the table's
        // selection, which can be another project.
        const auto uid = chosenProject();
        controller.returnFromProject();
        if (uid.isNotEmpty())
            controller.removeProjects ({ uid });
        return;
    }
    controller.removeProjects (library.projectTable().selectedUids());
}

void MainContentCommands::setAutoplay (bool on)
{
    autoplayOn = on;
    ShortcutStore::saveAutoplay (settings, on);
}

void MainContentCommands::saveMappings()
{
    ShortcutStore::save (*manager.getKeyMappings(), settings);
}

void MainContentCommands::showShortcutsWindow()
{
    if (shortcutsWindow != nullptr)
    {
        shortcutsWindow->toFront (true);
        return;
    }
    shortcutsWindow = std::make_unique<ShortcutsWindow> (*manager.getKeyMappings(), [this] { saveMappings(); });
    // Closed from inside its own handlers: the window goes on the next turn.
    shortcutsWindow->onClose = [this, alive = std::weak_ptr<bool> (liveness)]
    {
        juce::MessageManager::callAsync ([this, alive]
                                         {
                                             // alive expires with this object, so a queued close
                                             // that outlives it does not touch this.
                                             if (! alive.expired())
                                                 shortcutsWindow.reset();
                                         });
    };
    shortcutsWindow->setVisible (true);
}
