/*
 * Builds the object that takes folders dropped on the window and forwards the window's file-drag
 * callbacks and addFolders to it. Control also runs back: the callbacks set here let it reach the
 * dialog, the drag-out state, the scan start and the current folder. The forwarding methods use
 * folderAdding unchecked, so it must be set before any of them runs.
 */
#include "App/MainContent.h"

#include "App/Import/FolderAdding.h"
#include "App/Playback/DragOutFeature.h"

std::unique_ptr<FolderAdding> MainContent::makeFolderAdding()
{
    // In front of every view and of the dialog; it sizes itself to the window.
    addChildComponent (folderDropOverlay);

    auto adding = std::make_unique<FolderAdding> (folderDropOverlay);
    // Asked for at each use rather than stored, as is the drag-out state below.
    adding->dialog = [this] { return &libraryView.importDialog(); };
    adding->isDraggingOut = [this] { return dragOut->showsSampleDragOut(); };
    adding->queueScan = [this] (const juce::File& folder) { startScan (folder, false, true, {}); };
    adding->setFolder = [this] (const juce::File& folder) { setFolder (folder); };
    return adding;
}

void MainContent::addFolders (const juce::Array<juce::File>& folders)
{
    folderAdding->addFolders (folders);
}

bool MainContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return folderAdding->isInterestedInFileDrag (files);
}

void MainContent::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    folderAdding->fileDragEnter (files, x, y);
}

void MainContent::fileDragExit (const juce::StringArray& files)
{
    folderAdding->fileDragExit (files);
}

void MainContent::filesDropped (const juce::StringArray& files, int x, int y)
{
    folderAdding->filesDropped (files, x, y);
}
