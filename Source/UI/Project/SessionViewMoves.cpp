/*
 * Moves the selection between filled cells by arrow steps and tells whether the selected clip can
 * play. A move finds the selected cell, picks a target by row or column, then stores its ids,
 * repaints and scrolls it into view.
 */
#include "UI/Project/SessionView.h"

#include <cstdlib>
#include <optional>

bool SessionView::moveSelection (int dx, int dy)
{
    const auto& cells = shown.cells;
    if (cells.empty())
        return false;
    // A selected id that no cell has leaves this empty, so the move starts at the first cell.
    std::optional<size_t> current;
    if (selectedClipId != 0)
        for (size_t i = 0; i < cells.size() && ! current; ++i)
            if (cells[i].clipId == selectedClipId)
                current = i;

    std::optional<size_t> target;
    if (current)
    {
        const auto& from = cells[*current];
        const int direction = dx != 0 ? dx : dy;
        int bestDistance = 0;
        for (size_t i = 0; i < cells.size(); ++i)
        {
            const auto& cell = cells[i];
            const bool sameLine = dx != 0 ? cell.sceneIndex == from.sceneIndex : cell.trackIndex == from.trackIndex;
            if (! sameLine)
                continue;
            const int distance = dx != 0 ? cell.trackIndex - from.trackIndex : cell.sceneIndex - from.sceneIndex;
            if (distance == 0 || (distance > 0) != (direction > 0) || direction == 0)
                continue;
            // From track 3 going left, cells on tracks 0 and 2 are 3 and 1 away, so track 2 wins;
            // a tie keeps the earlier cell.
            if (! target || std::abs (distance) < bestDistance)
            {
                target = i;
                bestDistance = std::abs (distance);
            }
        }
    }
    else
    {
        // The topmost scene wins, then the leftmost track, whatever the list order.
        for (size_t i = 0; i < cells.size(); ++i)
            if (! target || cells[i].sceneIndex < cells[*target].sceneIndex
                || (cells[i].sceneIndex == cells[*target].sceneIndex && cells[i].trackIndex < cells[*target].trackIndex))
                target = i;
    }
    if (! target || target == current)
        return false;

    const auto& cell = cells[*target];
    // Another cell of the same clip is no move, since the selection is held by clip id.
    if (cell.clipId == selectedClipId)
        return false;
    const auto before = selectedClipId;
    selectedClipId = cell.clipId;
    selectedSample = cell.sampleId;
    repaintFirstCellOf (before);
    repaint (gridArea);
    revealClip (cell.clipId);
    return true;
}

bool SessionView::selectedCanPlay() const
{
    if (selectedClipId == 0)
        return false;
    for (const auto& cell : shown.cells)
        if (cell.clipId == selectedClipId)
            return cell.canPlay;
    return false;
}
