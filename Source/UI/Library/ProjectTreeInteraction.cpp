// ProjectTree: clicks, marks, the keyboard row and section drags.
#include "UI/Library/ProjectTree.h"

#include <algorithm>

namespace
{
constexpr int dragThreshold = 3;
} // namespace

juce::String ProjectTree::identityOf (const Entry& entry)
{
    if (entry.folder)
        return "folder:" + entry.key;
    if (entry.header)
        return (entry.removedSection ? "removed:" : "root:") + entry.key;
    return "project:" + entry.uid;
}

bool ProjectTree::isPlainProject (const Entry& entry) const
{
    return ! entry.header && ! entry.folder && ! entry.hint && entry.uid.isNotEmpty();
}

bool ProjectTree::isMarked (const Entry& entry) const
{
    return isPlainProject (entry) && entry.removed == selectionRemoved && selectedUids.count (entry.uid) > 0;
}

//==============================================================================
void ProjectTree::setSelectedUid (const juce::String& uid)
{
    selectedUids.clear();
    selectionRemoved = false;
    if (uid.isNotEmpty())
    {
        selectedUids.insert (uid);
        for (const auto& entry : entries)
            if (entry.uid == uid)
            {
                selectionRemoved = entry.removed;
                break;
            }
        keyIdentity = "project:" + uid;
    }
    repaint();
}

void ProjectTree::setSelectedUids (const std::vector<juce::String>& uids)
{
    setSelectedUid (uids.empty() ? juce::String() : uids.front());
    for (const auto& uid : uids)
        if (uid.isNotEmpty())
            selectedUids.insert (uid);
    repaint();
}

juce::String ProjectTree::selectedUidForTest() const
{
    return selectedUids.empty() ? juce::String() : *selectedUids.begin();
}

std::vector<juce::String> ProjectTree::markedUids() const
{
    std::vector<juce::String> uids;
    std::set<juce::String> seen;
    for (const auto& entry : entries)
        if (isMarked (entry) && seen.insert (entry.uid).second)
            uids.push_back (entry.uid);
    return uids;
}

//==============================================================================
int ProjectTree::keyRow() const
{
    if (keyIdentity.isEmpty())
        return -1;
    int best = -1;
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        const auto& entry = entries[(size_t) i];
        if (entry.hint || identityOf (entry) != keyIdentity)
            continue;
        // The same project can stand in several sections: the one nearest the last place.
        if (best < 0 || std::abs (i - keyIndex) < std::abs (best - keyIndex))
            best = i;
    }
    return best;
}

void ProjectTree::setKeyRow (int index)
{
    keyIdentity = identityOf (entries[(size_t) index]);
    keyIndex = index;
}

bool ProjectTree::moveKeyRow (int delta)
{
    const int count = (int) entries.size();
    const int current = keyRow();
    if (current < 0 && delta == -1)
    {
        // Up from nowhere starts at the top rather than doing nothing.
        int first = 0;
        while (first < count && entries[(size_t) first].hint)
            ++first;
        if (first >= count)
            return false;
        activateKeyRow (first);
        return true;
    }

    int target = (current >= 0 ? current : 0) + delta;
    const int step = delta > 0 ? 1 : -1;
    while (delta != 0 && juce::isPositiveAndBelow (target, count) && entries[(size_t) target].hint)
        target += step;
    if (! juce::isPositiveAndBelow (target, count) || target == current || entries[(size_t) target].hint)
        return false;
    activateKeyRow (target);
    return true;
}

void ProjectTree::activateKeyRow (int index)
{
    if (! juce::isPositiveAndBelow (index, (int) entries.size()) || entries[(size_t) index].hint)
        return;
    setKeyRow (index);
    const auto identity = keyIdentity;
    // A copy: the callbacks may rebuild the rows.
    const auto entry = entries[(size_t) index];
    if (entry.folder)
    {
        if (onFolderChosen)
            onFolderChosen (entry.key);
    }
    else if (! entry.header)
    {
        setSelectedUid (entry.uid);
        if (entry.removed)
        {
            if (onRemovedProjectChosen)
                onRemovedProjectChosen (entry.uid);
        }
        else if (onKeyRowProject)
        {
            onKeyRowProject (entry.uid);
        }
    }
    else
    {
        chooseHeader (entry, false, {});
    }
    keyIdentity = identity;
    showKeyRow();
}

void ProjectTree::showKeyRow()
{
    if (! scrollBar.isVisible())
        return;
    const int index = keyRow();
    if (index < 0)
        return;
    const auto& entry = entries[(size_t) index];
    if (entry.y < scrollPosition)
        setScrollPosition (entry.y);
    else if (entry.y + entry.height > scrollPosition + getHeight())
        setScrollPosition (entry.y + entry.height - getHeight());
}

bool ProjectTree::collapseKeyRow()
{
    const int index = keyRow();
    if (index < 0 || ! entries[(size_t) index].expanded)
        return false;
    const auto entry = entries[(size_t) index];
    if (entry.folder)
    {
        if (onFolderToggled)
            onFolderToggled (entry.key);
    }
    else if (entry.header && entry.collapsible && onSectionToggled)
    {
        onSectionToggled (entry.key);
    }
    return true;
}

bool ProjectTree::expandKeyRow()
{
    const int index = keyRow();
    if (index < 0)
        return false;
    const auto entry = entries[(size_t) index];
    if (! entry.collapsible || entry.expanded)
        return false;
    if (entry.folder)
    {
        if (onFolderToggled)
            onFolderToggled (entry.key);
        return true;
    }
    if (entry.header)
    {
        if (onSectionToggled)
            onSectionToggled (entry.key);
        return true;
    }
    return false;
}

juce::String ProjectTree::keyRowUid() const
{
    const int index = keyRow();
    if (index < 0)
        return {};
    const auto& entry = entries[(size_t) index];
    return isPlainProject (entry) && ! entry.removed ? entry.uid : juce::String();
}

//==============================================================================
void ProjectTree::clickAtForTest (juce::Point<int> point, bool popup)
{
    handleClick (point, popup, localPointToGlobal (point), {});
}

void ProjectTree::clickAtForTest (juce::Point<int> point, bool popup, juce::ModifierKeys mods)
{
    handleClick (point, popup, localPointToGlobal (point), mods);
}

void ProjectTree::chooseHeader (const Entry& entry, bool popup, juce::Point<int> screenPoint)
{
    if (entry.key == "folders")
        return;
    if (entry.removedSection)
    {
        if (popup)
        {
            if (onRemovedMenu)
                onRemovedMenu (screenPoint);
        }
        else if (onRemovedChosen)
        {
            onRemovedChosen();
        }
        else if (onAllProjects)
        {
            onAllProjects();
        }
    }
    else if (entry.key.isNotEmpty())
    {
        if (onSectionChosen)
            onSectionChosen (entry.key);
    }
    else if (onAllProjects)
    {
        onAllProjects();
    }
}

void ProjectTree::chooseProject (const Entry& entry)
{
    setSelectedUid (entry.uid);
    if (entry.removed && onRemovedProjectChosen)
        onRemovedProjectChosen (entry.uid);
    else if (onProjectChosen)
        onProjectChosen (entry.uid);
}

void ProjectTree::handleClick (juce::Point<int> point, bool popup, juce::Point<int> screenPoint, juce::ModifierKeys mods)
{
    const int index = indexAt (point);
    if (index < 0)
        return;
    const int anchor = keyRow();
    setKeyRow (index);
    // A copy: the callbacks may rebuild the rows.
    const auto entry = entries[(size_t) index];

    if (entry.folder)
    {
        if (popup)
        {
            if (onFolderMenu)
                onFolderMenu (entry.key, screenPoint);
            return;
        }
        if (point.x >= folderNameLeft (entry) && onFolderChosen)
            onFolderChosen (entry.key);
        if (onFolderToggled)
            onFolderToggled (entry.key);
        return;
    }

    if (entry.header)
    {
        if (popup)
        {
            if (entry.key == "all")
            {
                if (onAllProjectsMenu)
                    onAllProjectsMenu (screenPoint);
            }
            else if (entry.key == "recent" || entry.key == "favorites" || entry.key == "earlier")
            {
                if (onSectionMenu)
                    onSectionMenu (entry.key, screenPoint);
            }
            else
            {
                chooseHeader (entry, true, screenPoint);
            }
        }
        else if (entry.collapsible)
        {
            if (entry.key != "folders" && onSectionChosen)
                onSectionChosen (entry.key);
            if (onSectionToggled)
                onSectionToggled (entry.key);
        }
        else
        {
            chooseHeader (entry, false, screenPoint);
        }
        return;
    }

    if (popup)
    {
        if (isMarked (entry) && markedUids().size() > 1)
        {
            if (onProjectMenu)
                onProjectMenu (markedUids(), {}, screenPoint);
            return;
        }
        chooseProject (entry);
        if (onProjectMenu)
            onProjectMenu ({ entry.uid }, entry.key, screenPoint);
        return;
    }

    if (point.x >= rowWidth() - starWidth)
    {
        if (onFavoriteToggled)
            onFavoriteToggled (entry.uid, ! entry.favorite);
        return;
    }

    if (mods.isShiftDown() || mods.isCommandDown())
        changeMarks (index, anchor, mods);
    else
        chooseProject (entry);
}

void ProjectTree::changeMarks (int clicked, int anchor, juce::ModifierKeys mods)
{
    const auto& entry = entries[(size_t) clicked];
    // Live and removed projects are never marked together.
    if (! selectedUids.empty() && entry.removed != selectionRemoved)
    {
        selectedUids = { entry.uid };
    }
    else if (mods.isShiftDown() && anchor >= 0)
    {
        for (int i = juce::jmin (anchor, clicked); i <= juce::jmax (anchor, clicked); ++i)
        {
            const auto& row = entries[(size_t) i];
            if (isPlainProject (row) && row.removed == entry.removed)
                selectedUids.insert (row.uid);
        }
    }
    else if (selectedUids.erase (entry.uid) == 0)
    {
        selectedUids.insert (entry.uid);
    }
    selectionRemoved = entry.removed;
    repaint();
}

//==============================================================================
void ProjectTree::clearDrag()
{
    pressedSection.clear();
    draggedSection.clear();
    dropBefore.clear();
    dropAfter.clear();
    dragging = false;
}

void ProjectTree::mouseDown (const juce::MouseEvent& e)
{
    pressedSection.clear();
    draggedSection.clear();
    dragging = false;
    if (e.mods.isPopupMenu())
        return;
    const int index = indexAt (e.getPosition());
    if (index >= 0 && entries[(size_t) index].header && isMovableSection (entries[(size_t) index].key))
    {
        pressedSection = entries[(size_t) index].key;
        pressPoint = e.getPosition();
    }
}

void ProjectTree::mouseDrag (const juce::MouseEvent& e)
{
    dragPoint = e.getPosition();
    if (dragging)
    {
        updateDropPlace();
        return;
    }
    if (pressedSection.isNotEmpty() && (int) e.position.getDistanceFrom (pressPoint.toFloat()) > dragThreshold)
    {
        draggedSection = pressedSection;
        dragging = true;
        updateDropPlace();
    }
}

void ProjectTree::updateDropPlace()
{
    dropBefore.clear();
    dropAfter.clear();
    juce::String last;
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        const auto& entry = entries[(size_t) i];
        if (! entry.header || ! isMovableSection (entry.key) || entry.key == draggedSection)
            continue;
        if (rowBounds (i).getCentreY() > dragPoint.y)
        {
            dropBefore = entry.key;
            break;
        }
        last = entry.key;
    }
    if (dropBefore.isEmpty())
        dropAfter = last;
    repaint();
}

void ProjectTree::finishSectionDrag()
{
    auto newOrder = order;
    const auto dragged = std::find (newOrder.begin(), newOrder.end(), draggedSection);
    if (dragged != newOrder.end())
    {
        // Sections without a header now travel with the section after them.
        auto first = dragged;
        while (first != newOrder.begin() && sectionRowForTest (*(first - 1)) < 0)
            --first;
        const std::vector<juce::String> block (first, dragged + 1);
        newOrder.erase (first, dragged + 1);

        auto place = newOrder.end();
        if (const auto before = std::find (newOrder.begin(), newOrder.end(), dropBefore); dropBefore.isNotEmpty() && before != newOrder.end())
            place = before;
        else if (const auto after = std::find (newOrder.begin(), newOrder.end(), dropAfter); dropAfter.isNotEmpty() && after != newOrder.end())
            place = after + 1;
        newOrder.insert (place, block.begin(), block.end());
    }

    clearDrag();
    repaint();
    if (newOrder != order)
    {
        order = newOrder;
        if (onSectionOrderChanged)
            onSectionOrderChanged (order);
    }
}

void ProjectTree::mouseUp (const juce::MouseEvent& e)
{
    if (dragging)
    {
        if (getLocalBounds().contains (e.getPosition()))
        {
            finishSectionDrag();
        }
        else
        {
            clearDrag();
            repaint();
        }
        return;
    }
    pressedSection.clear();

    const bool popup = e.mods.isPopupMenu();
    // The second click of a double click on a folder's name would only undo the first.
    if (! popup && e.getNumberOfClicks() >= 2 && folderNameAt (e.getPosition()) >= 0)
        return;
    handleClick (e.getPosition(), popup, e.getScreenPosition(), e.mods);
}

bool ProjectTree::keyPressed (const juce::KeyPress& key)
{
    if (key != juce::KeyPress (juce::KeyPress::escapeKey) || (pressedSection.isEmpty() && ! dragging))
        return false;
    clearDrag();
    repaint();
    return true;
}
