#pragma once

#include "UI/Import/ImportDialog.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/Library/LibraryBar.h"
#include "UI/Library/LibraryUpdateBox.h"
#include "UI/Library/PluginFilterPopup.h"
#include "UI/Library/ProjectTable.h"
#include "UI/Library/ProjectTree.h"
#include "UI/Library/StartView.h"
#include "UI/Project/ProjectDetailView.h"
#include "UI/Widgets/VerticalResizer.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

/** The "Project library" main tab: the start screen, or the library bar over the DAW chips
    and tree on the left and the project table or project page on the right, plus the
    add-projects dialog and the call-out boxes of the plugin filter and the library update.
    It decides what is visible and nothing about the library: the owner wires the children's
    callbacks and drives them back. Message thread only. */
class LibraryView : public juce::Component,
                    private juce::ComponentListener
{
public:
    LibraryView();
    ~LibraryView() override;

    /** The library update box's call-out box went out of sight. */
    std::function<void()> onLibraryUpdateBoxClosed;
    /** The user finished dragging the tree's edge; the new width. */
    std::function<void (int width)> onTreeWidthChanged;

    ProjectTable& projectTable() noexcept { return table; }
    ProjectTree& projectTree() noexcept { return tree; }
    DawFilterBar& dawFilterBar() noexcept { return chips; }
    PluginFilterPopup& pluginPopupContent() noexcept { return pluginPopup; }
    LibraryBar& libraryBar() noexcept { return bar; }
    LibraryUpdateBox& libraryUpdateBox() noexcept { return updateContent; }
    ImportDialog& importDialog() noexcept { return importer; }
    ProjectDetailView& projectDetail() noexcept { return detail; }
    StartView& startView() noexcept { return start; }

    /** The library instead of the start screen. */
    void showTable (bool);
    /** The project page instead of the project table. */
    void showDetail (bool);
    bool isDetailVisibleForTest() const;
    bool isTableVisibleForTest() const;
    bool isTreeVisibleForTest() const;

    /** Shows or hides the tree for good, whatever the width. */
    void setFoldersChoice (bool shown);
    /** Kept between 160 and what leaves the table its minimum (1000 before the view has a
        width). */
    void setTreeWidth (int);
    int treeWidthForTest() const noexcept { return treeWidth; }
    VerticalResizer& treeResizerForTest() noexcept { return resizer; }

    /** The DAW chips and the "All" chip's number; lays out again. */
    void setDawFilterEntries (std::vector<DawFilterBar::Entry> entries, int totalCount);

    /** Opens the plugin filter popup under its button, or closes it when it is showing. */
    void showPluginPopup();
    bool isPluginPopupShowing() const;
    void dismissPluginPopup();

    /** Opens the library update box pointing at `anchor`, in the top-level component's
        coordinates; nothing while it shows. */
    void showLibraryUpdateBox (juce::Rectangle<int> anchor);
    bool isLibraryUpdateBoxShowing() const;
    void dismissLibraryUpdateBox();

    void resized() override;

    static constexpr int resizerWidth = 6;
    static constexpr int minimumTreeWidth = 160;

private:
    void componentVisibilityChanged (juce::Component&) override;
    void componentBeingDeleted (juce::Component&) override;
    void layout();
    bool treeWanted() const;
    int clampedTreeWidth (int requested) const;
    static void closeBox (juce::CallOutBox*);

    StartView start;
    DawFilterBar chips;
    ProjectTree tree;
    ProjectTable table;
    ProjectDetailView detail;
    VerticalResizer resizer;
    LibraryBar bar;
    ImportDialog importer;
    PluginFilterPopup pluginPopup;
    LibraryUpdateBox updateContent;

    std::unique_ptr<juce::CallOutBox> pluginBox, updateBox;
    bool foldersChoice = false, foldersChoiceSet = false;
    bool tableShown = false, detailShown = false;
    int treeWidth = 250;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryView)
};
