/*
 * Two passes over the bars: the first numbers the used lanes, the second builds the view and finds
 * the last end.
 */
#include "ViewModel/MiniArrangementOf.h"

#include <algorithm>
#include <map>

SharedMiniArrangement miniArrangementOf (const ArrangementData& arrangement)
{
    auto view = std::make_shared<MiniArrangementView>();

    std::map<std::int32_t, std::int32_t> rowOfLane;
    for (const auto& bar : arrangement.bars)
        rowOfLane.emplace (bar.lane, 0);
    std::int32_t row = 0;
    // The map runs in ascending lane order: lanes 2, 5 and 9 become rows 0, 1 and 2.
    for (auto& [lane, number] : rowOfLane)
        number = row++;
    view->laneCount = (std::int32_t) rowOfLane.size();

    std::int64_t end = 0;
    view->bars.reserve (arrangement.bars.size());
    for (const auto& bar : arrangement.bars)
    {
        // A lane index outside the list counts as unmuted.
        const bool laneKnown = bar.lane >= 0 && (size_t) bar.lane < arrangement.lanes.size();
        const bool muted = laneKnown && arrangement.lanes[(size_t) bar.lane].muted;
        view->bars.push_back ({ rowOfLane[bar.lane], bar.startTicks, bar.lengthTicks, muted || bar.disabled || bar.sampleMissing });
        // A negative length counts as zero: start 480 with length -10 ends at 480.
        end = std::max (end, bar.startTicks + std::max<std::int64_t> (bar.lengthTicks, 0));
    }

    view->lengthTicks = arrangement.endKnown && arrangement.endTicks > 0 ? arrangement.endTicks : end;

    for (const auto& section : arrangement.sections)
        if (section.startTicks > 0)
            view->marks.push_back (section.startTicks);

    return view;
}
