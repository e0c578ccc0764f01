#pragma once

#include "UI/Import/FolderDropOverlay.h"
#include "UI/Import/ImportDialog.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** How the main window adds project folders: folders dropped anywhere on it, or chosen with
    its folder chooser, open the add-projects dialog in Reading; the first becomes the
    library's current folder and the others are queued behind it. While a drag is over the
    window it shows on the overlay, or in the dialog's drop area while the dialog offers its
    Choose state. A drag that carries anything but folders is shown as refused and its drop
    adds nothing. Project bundles are folders and count as such; a plain file never does.

    The window forwards its FileDragAndDropTarget calls here. Message thread only. */
class FolderAdding : public juce::FileDragAndDropTarget
{
public:
    /** The add-projects dialog; nullptr while there is none. */
    std::function<ImportDialog*()> dialog;
    /** True while the window itself drags a file out; such a drag is never taken back in. */
    std::function<bool()> isDraggingOut;
    /** Makes the folder the library's current folder, which also starts reading it. */
    std::function<void (const juce::File&)> setFolder;
    /** Queues reading one more folder behind the scans already queued. */
    std::function<void (const juce::File&)> queueScan;

    explicit FolderAdding (FolderDropOverlay&);

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void fileDragEnter (const juce::StringArray& files, int x, int y) override;
    void fileDragExit (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    /** Reads the folders, in their order; an empty list does nothing. */
    void addFolders (const juce::Array<juce::File>& folders);

    bool isFolderDragOver() const noexcept { return folderDragOver; }
    bool isFolderDragRejected() const noexcept { return folderDragRejected; }

    /** Shows the drag where the dialog's state says; the window calls it when the dialog
        opens or closes during a drag. */
    void showDrag();

    /** True when one of the paths is not a folder. */
    static bool holdsNonFolder (const juce::StringArray& paths);

private:
    bool dialogShowsDrag() const;

    FolderDropOverlay& overlay;
    bool folderDragOver = false;
    bool folderDragRejected = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FolderAdding)
};
