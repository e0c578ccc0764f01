/*
 * Tracks a file drag in two flags and shows them in one of two places, then hands accepted folders
 * to the callbacks. Entering sets the flags, while leaving and dropping both clear them through
 * fileDragExit. Dropped folders end in addFolders, which works without a dialog too.
 */
#include "App/Import/FolderAdding.h"

FolderAdding::FolderAdding (FolderDropOverlay& dropOverlay) : overlay (dropOverlay) {}

bool FolderAdding::holdsNonFolder (const juce::StringArray& paths)
{
    // A path that does not exist counts as a non-folder too; an empty list gives false.
    for (const auto& path : paths)
        if (! juce::File (path).isDirectory())
            return true;
    return false;
}

bool FolderAdding::isInterestedInFileDrag (const juce::StringArray& files)
{
    return ! files.isEmpty() && ! (isDraggingOut != nullptr && isDraggingOut());
}

bool FolderAdding::dialogShowsDrag() const
{
    auto* shown = dialog != nullptr ? dialog() : nullptr;
    return shown != nullptr && shown->isVisible() && shown->getState() == ImportDialog::State::Choose;
}

void FolderAdding::showDrag()
{
    const bool inDialog = dialogShowsDrag();
    if (inDialog)
        dialog()->setFolderDragState (folderDragOver, folderDragRejected);
    // Also called when the dialog shows the drag, to switch the overlay off.
    overlay.setDrag (folderDragOver && ! inDialog, folderDragRejected);
}

void FolderAdding::fileDragEnter (const juce::StringArray& files, int, int)
{
    folderDragOver = true;
    folderDragRejected = holdsNonFolder (files);
    showDrag();
}

void FolderAdding::fileDragExit (const juce::StringArray&)
{
    folderDragOver = false;
    folderDragRejected = false;
    // Clears the dialog whatever its state, as it may have left Choose during the drag.
    if (auto* shown = dialog != nullptr ? dialog() : nullptr)
        shown->setFolderDragState (false, false);
    overlay.setDrag (false, false);
}

void FolderAdding::filesDropped (const juce::StringArray& files, int x, int y)
{
    const bool refused = holdsNonFolder (files);
    // Runs before the refusal check so that the highlight also ends after a refused drop.
    fileDragExit (files);
    // A drop with a file among the folders adds none of them: the user sees the refusal while
    // dragging and would not expect half of the drop to be read.
    if (refused)
        return;

    juce::Array<juce::File> folders;
    for (const auto& path : files)
        folders.add (juce::File (path));
    addFolders (folders);
}

void FolderAdding::addFolders (const juce::Array<juce::File>& folders)
{
    if (folders.isEmpty())
        return;

    if (auto* shown = dialog != nullptr ? dialog() : nullptr)
    {
        shown->setState (ImportDialog::State::Reading);
        shown->setVisible (true);
        shown->toFront (true);
    }

    // For folders A, B, C this calls setFolder (A), then queueScan (B) and queueScan (C); a single
    // folder queues nothing.
    if (setFolder != nullptr)
        setFolder (folders.getFirst());
    for (int i = 1; i < folders.size(); ++i)
        if (queueScan != nullptr)
            queueScan (folders.getReference (i));
}
