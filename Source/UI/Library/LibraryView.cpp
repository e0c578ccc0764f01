/*
 * Decides which parts of the library tab are visible and where they go, and runs its two call-out
 * boxes. The setters and callbacks that affect the arrangement only store a value and call
 * layout(), which works out visibility and bounds afresh. The popup and update contents are
 * members that outlive their boxes: a new CallOutBox is built around them at each opening, and the
 * modal manager deletes it after it is dismissed. The listener methods keep pluginBox and
 * updateBox in step with that deletion.
 */
#include "UI/Library/LibraryView.h"
#include "UI/Library/LibraryWidths.h"

LibraryView::LibraryView()
    : importer ([] { return juce::Time::getMillisecondCounter(); })
{
    // Back to front.
    addAndMakeVisible (start);
    addChildComponent (chips);
    addChildComponent (tree);
    addChildComponent (table);
    addChildComponent (detail);
    addChildComponent (resizer);
    addChildComponent (bar);
    addChildComponent (importer);

    bar.onFoldersClicked = [this]
    {
        // Negates what is on screen, not the stored choice: a tree shown because of the width
        // alone would otherwise need two clicks to hide. From here on the width no longer decides.
        foldersChoice = ! tree.isVisible();
        foldersChoiceSet = true;
        layout();
    };
    resizer.onDrag = [this] (int dx)
    {
        // The step is added to the width as already clamped; the owner hears of the result only
        // when the drag ends.
        treeWidth = clampedTreeWidth (treeWidth + dx);
        layout();
    };
    resizer.onDragEnd = [this]
    {
        if (onTreeWidthChanged)
            onTreeWidthChanged (treeWidth);
    };
    pluginPopup.onClose = [this] { dismissPluginPopup(); };
}

LibraryView::~LibraryView()
{
    // The listener goes first, so closing the boxes calls nothing back during destruction. They
    // are deleted here and not left to the modal manager, because their contents are members of
    // this view.
    for (auto* box : { &updateBox, &pluginBox })
        if (*box != nullptr)
        {
            (*box)->removeComponentListener (this);
            closeBox (box->get());
            box->reset();
        }
}

void LibraryView::closeBox (juce::CallOutBox* box)
{
    // Ending the modal state leads to deletion only later, from the message loop. Hiding the box
    // at once makes the showing checks false straight away and triggers
    // componentVisibilityChanged.
    box->exitModalState (0);
    box->setVisible (false);
}

void LibraryView::showTable (bool shown)
{
    tableShown = shown;
    layout();
}

void LibraryView::showDetail (bool shown)
{
    detailShown = shown;
    layout();
}

bool LibraryView::isDetailVisibleForTest() const { return detail.isVisible(); }
bool LibraryView::isTableVisibleForTest() const { return table.isVisible(); }
bool LibraryView::isTreeVisibleForTest() const { return tree.isVisible(); }

void LibraryView::setFoldersChoice (bool shown)
{
    foldersChoice = shown;
    foldersChoiceSet = true;
    layout();
}

int LibraryView::clampedTreeWidth (int requested) const
{
    // The upper limit never falls below the minimum, so a view too narrow for both still yields
    // 160. Before the view has a width, a request for 1200 gives 1000.
    const int upper = getWidth() <= 0 ? 1000 : juce::jmax (minimumTreeWidth, getWidth() - projectTableMinimumWidth() - resizerWidth);
    return requested < minimumTreeWidth ? minimumTreeWidth : juce::jmin (requested, upper);
}

void LibraryView::setTreeWidth (int width)
{
    treeWidth = clampedTreeWidth (width);
    layout();
}

void LibraryView::setDawFilterEntries (std::vector<DawFilterBar::Entry> entries, int totalCount)
{
    chips.setEntries (std::move (entries), totalCount);
    layout();
}

bool LibraryView::treeWanted() const
{
    if (! tableShown)
        return false;
    if (foldersChoiceSet)
        return foldersChoice;
    // Without a choice by the user, the tree shows only if the table keeps its minimum: with a
    // tree of 250 px, from 256 px more than that minimum.
    return getWidth() >= treeWidth + projectTableMinimumWidth() + resizerWidth;
}

// The width at which the default tree, the resizer and the full table fit side by side.
int LibraryWidths::full() noexcept
{
    return defaultTree + LibraryView::resizerWidth + fullTable();
}

void LibraryView::resized()
{
    layout();
}

void LibraryView::layout()
{
    auto area = getLocalBounds();
    start.setBounds (area);

    const bool treeShown = treeWanted();
    // detailShown is kept while the start screen is up, so the library returns to the same page.
    start.setVisible (! tableShown);
    bar.setVisible (tableShown);
    detail.setVisible (tableShown && detailShown);
    table.setVisible (tableShown && ! detailShown);
    tree.setVisible (treeShown);
    // Reports the outcome, so the button is also right when the width hid or showed the tree.
    bar.setFoldersVisible (treeShown);

    // Each removeFrom call cuts its piece off area, so the order matters: the bar across the top,
    // then the tree column, then the resizer, and the rest for the table or page. The jmin caps
    // keep the pieces within a view that is too small.
    bar.setBounds (area.removeFromTop (juce::jmin (LibraryBar::height(), area.getHeight())));
    if (treeShown)
    {
        // treeWidth itself stays as it is when the view shrinks, so the column regains its width
        // when there is room again.
        auto column = area.removeFromLeft (juce::jmin (treeWidth, area.getWidth()));
        // The chips wrap at the column's own width, which is less than the tree width only
        // when the view is narrower than the column.
        const int chipsHeight = juce::jmin (chips.heightForWidth (column.getWidth()), column.getHeight());
        chips.setBounds (column.removeFromTop (chipsHeight));
        // Without entries the height is 0 and the tree takes the whole column.
        chips.setVisible (chipsHeight > 0);
        tree.setBounds (column);
        resizer.setBounds (area.removeFromLeft (juce::jmin (resizerWidth, area.getWidth())));
    }
    else
    {
        resizer.setBounds ({});
        chips.setVisible (false);
    }
    resizer.setVisible (treeShown);
    // Table and project page share one area, as at most one of them is visible.
    table.setBounds (area);
    detail.setBounds (area);
    importer.setBounds (getLocalBounds());
}

//==============================================================================
void LibraryView::showPluginPopup()
{
    if (isPluginPopupShowing())
    {
        closeBox (pluginBox.get());
        return;
    }

    // Reset and sized before the box is built, because a CallOutBox takes its size from its
    // content.
    pluginPopup.resetSearch();
    pluginPopup.setSize (PluginFilterPopup::width, pluginPopup.preferredHeight());
    auto* top = getTopLevelComponent();
    auto& button = bar.pluginFilterButton();
    // The box becomes a child of the top-level component, so the anchor has to be in that
    // component's coordinates.
    const auto anchor = top->getLocalArea (&button, button.getLocalBounds());
    // A box that was closed but not yet deleted may still be held here; it is replaced without
    // reporting back.
    if (pluginBox != nullptr)
        pluginBox->removeComponentListener (this);
    pluginBox = std::make_unique<juce::CallOutBox> (pluginPopup, anchor, top);
    pluginBox->addComponentListener (this);
    // The last argument hands deletion to the modal manager once the box is dismissed, which is
    // why componentBeingDeleted must release the pointer.
    pluginBox->enterModalState (true, nullptr, true);
    pluginPopup.grabKeyboardFocus();
}

bool LibraryView::isPluginPopupShowing() const
{
    return pluginBox != nullptr && pluginBox->isVisible();
}

void LibraryView::dismissPluginPopup()
{
    if (pluginBox != nullptr)
        closeBox (pluginBox.get());
}

void LibraryView::showLibraryUpdateBox (juce::Rectangle<int> anchor)
{
    if (isLibraryUpdateBoxShowing())
        return;
    // Here the box is hidden but still awaiting deletion, so it is dropped before a new one takes
    // over the content.
    if (updateBox != nullptr)
    {
        updateBox->removeComponentListener (this);
        updateBox.reset();
    }
    updateContent.setSize (340, updateContent.preferredHeight());
    updateBox = std::make_unique<juce::CallOutBox> (updateContent, anchor, getTopLevelComponent());
    updateBox->addComponentListener (this);
    updateBox->enterModalState (true, nullptr, true);
}

bool LibraryView::isLibraryUpdateBoxShowing() const
{
    return updateBox != nullptr && updateBox->isVisible();
}

void LibraryView::dismissLibraryUpdateBox()
{
    if (isLibraryUpdateBoxShowing())
        closeBox (updateBox.get());
}

void LibraryView::componentVisibilityChanged (juce::Component& component)
{
    // Also called when a box becomes visible, hence the check. It covers closeBox() as well as a
    // box that dismisses itself.
    if (&component == pluginBox.get() && ! component.isVisible())
        bar.setPluginsOpen (false);
    else if (&component == updateBox.get() && ! component.isVisible() && onLibraryUpdateBoxClosed)
        onLibraryUpdateBoxClosed();
}

void LibraryView::componentBeingDeleted (juce::Component& component)
{
    // The modal manager deletes a dismissed box itself; the pointer only lets go.
    if (&component == pluginBox.get())
    {
        // Repeated here for a box that is deleted without having been hidden first.
        bar.setPluginsOpen (false);
        (void) pluginBox.release();
    }
    else if (&component == updateBox.get())
    {
        (void) updateBox.release();
    }
}
