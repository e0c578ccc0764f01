#pragma once

#include "Core/Formats/ProTools/ProToolsDocument.h"

#include <optional>
#include <vector>

namespace tonvik::protools
{
/** Ticks and seconds of a session's tempo list (ascending from tick 0, each tempo held until
    the next); seconds count from the session's first frame, where tick 0 lies `songStart`
    seconds later. Before tick 0 the first tempo holds, so that the part of a clip that lies
    there keeps its length. Without a tempo neither converts. */
class TempoTime
{
public:
    explicit TempoTime (const std::vector<ProToolsTempo>& tempo, double songStart = 0);

    std::optional<double> secondsAt (double ticks) const;
    std::optional<double> ticksAt (double seconds) const;

private:
    struct Step
    {
        double tick, seconds, secondsPerTick;
    };
    std::vector<Step> steps;
};
} // namespace tonvik::protools
