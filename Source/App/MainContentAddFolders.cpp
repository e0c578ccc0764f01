/*
 * Connects the window to folderAdding: wireFolderAdding() hands it the dialog, the drag-out test
 * and two actions, and the drag-and-drop callbacks pass straight through to it.
 */
#include "App/MainContent.h"

#include "App/Playback/DragOutFeature.h"

void MainContent::wireFolderAdding()
{
    // In front of every view and of the dialog; it sizes itself to the window.
    addChildComponent (folderDropOverlay);

    // These callbacks look up their target on each call, so dragOut only has to exist by the time
    // isDraggingOut runs. They hold this and must not be called after the window is gone.
    folderAdding.dialog = [this] { return &libraryView.importDialog(); };
    folderAdding.isDraggingOut = [this] { return dragOut->showsSampleDragOut(); };
    folderAdding.queueScan = [this] (const juce::File& folder) { startScan (folder, false, true, {}); };
    folderAdding.setFolder = [this] (const juce::File& folder) { setFolder (folder); };
}

void MainContent::addFolders (const juce::Array<juce::File>& folders)
{
    folderAdding.addFolders (folders);
}

bool MainContent::isInterestedInFileDrag (const juce::StringArray& files)
{
    return folderAdding.isInterestedInFileDrag (files);
}

void MainContent::fileDragEnter (const juce::StringArray& files, int x, int y)
{
    folderAdding.fileDragEnter (files, x, y);
}

void MainContent::fileDragExit (const juce::StringArray& files)
{
    folderAdding.fileDragExit (files);
}

void MainContent::filesDropped (const juce::StringArray& files, int x, int y)
{
    folderAdding.filesDropped (files, x, y);
}
