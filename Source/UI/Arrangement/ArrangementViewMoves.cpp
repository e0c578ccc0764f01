/*
 * Moves the clip selection one step within or across lanes, and answers whether the selected clip
 * can play. The helpers work on indexes into the bar list and return an empty optional when no bar
 * lies that way, which moveSelection turns into false. A successful step stores the new selection
 * before it repaints, notifies the listener and reveals the clip.
 */
#include "UI/Arrangement/ArrangementView.h"

#include <cstdlib>
#include <optional>

namespace
{
/** Bars of one lane compare by start, then by their place in the list. */
bool before (const std::vector<ClipBarView>& bars, size_t a, size_t b)
{
    // The index breaks ties, so two bars with equal starts still have a fixed order and stepping
    // along a lane can reach both.
    return bars[a].startTicks != bars[b].startTicks ? bars[a].startTicks < bars[b].startTicks : a < b;
}

// Several bars may carry one clip id; the last in the list becomes the starting point.
std::optional<size_t> lastBarOf (const std::vector<ClipBarView>& bars, long long clipId)
{
    std::optional<size_t> found;
    for (size_t i = 0; i < bars.size(); ++i)
        if (bars[i].clipId == clipId)
            found = i;
    return found;
}

std::optional<size_t> topLeft (const std::vector<ClipBarView>& bars)
{
    std::optional<size_t> best;
    for (size_t i = 0; i < bars.size(); ++i)
        if (! best || bars[i].lane < bars[*best].lane || (bars[i].lane == bars[*best].lane && before (bars, i, *best)))
            best = i;
    return best;
}

// Lanes without bars are skipped: with bars on lanes 0, 2 and 5, going up from 5 lands on 2. There
// the closest start wins, and a tie goes to the earlier bar: from 960, 480 beats 1440.
std::optional<size_t> acrossLanes (const std::vector<ClipBarView>& bars, size_t from, int dy)
{
    const auto lane = bars[from].lane;
    std::optional<std::int32_t> target;
    for (const auto& bar : bars)
        if ((dy < 0 && bar.lane < lane && (! target || bar.lane > *target))
            || (dy > 0 && bar.lane > lane && (! target || bar.lane < *target)))
            target = bar.lane;
    if (! target)
        return std::nullopt;
    const auto start = bars[from].startTicks;
    std::optional<size_t> best;
    for (size_t i = 0; i < bars.size(); ++i)
    {
        if (bars[i].lane != *target)
            continue;
        if (! best)
        {
            best = i;
            continue;
        }
        const auto distance = std::llabs (bars[i].startTicks - start), bestDistance = std::llabs (bars[*best].startTicks - start);
        if (distance < bestDistance || (distance == bestDistance && before (bars, i, *best)))
            best = i;
    }
    return best;
}

std::optional<size_t> alongLane (const std::vector<ClipBarView>& bars, size_t from, int dx)
{
    std::optional<size_t> best;
    for (size_t i = 0; i < bars.size(); ++i)
    {
        if (i == from || bars[i].lane != bars[from].lane)
            continue;
        if (dx > 0 && before (bars, from, i) && (! best || before (bars, i, *best)))
            best = i;
        if (dx < 0 && before (bars, i, from) && (! best || before (bars, *best, i)))
            best = i;
    }
    return best;
}
} // namespace

bool ArrangementView::moveSelection (int dx, int dy)
{
    const auto& bars = data.bars;
    if (bars.empty())
        return false;
    // Id 0 means no selection. That, or an id no longer in the list, makes any move pick the top
    // left bar.
    const auto current = selectedClipId != 0 ? lastBarOf (bars, selectedClipId) : std::nullopt;
    std::optional<size_t> target;
    if (! current)
        target = topLeft (bars);
    else if (dx == 0)
        target = dy == 0 ? std::nullopt : acrossLanes (bars, *current, dy);
    else
        target = alongLane (bars, *current, dx);
    if (! target || target == current)
        return false;

    const auto& bar = bars[*target];
    selectedClipId = bar.clipId;
    selectedSample = bar.sampleId;
    repaintArea (timelineArea);
    if (onClipSelected)
        onClipSelected (bar.clipId);
    revealClip (bar.clipId);
    return true;
}

bool ArrangementView::selectedCanPlay() const
{
    if (data.bars.empty() || selectedClipId == 0)
        return false;
    for (const auto& bar : data.bars)
        if (bar.clipId == selectedClipId)
        {
            // The first bar with the id decides. Only the lane's own mute counts here, not a
            // parent's mute or another lane's solo, and a lane index out of range counts as
            // unmuted.
            if (! bar.canPlay || bar.disabled)
                return false;
            return ! juce::isPositiveAndBelow (bar.lane, (int) data.lanes.size()) || ! data.lanes[(size_t) bar.lane].muted;
        }
    return false;
}
