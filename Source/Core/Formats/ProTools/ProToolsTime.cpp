/*
 * Turns a tempo list into steps that hold a tick, its second and the seconds per tick from there
 * on, so that both conversions find one step and work linearly from it.
 */
#include "Core/Formats/ProTools/ProToolsTime.h"

#include <algorithm>

namespace tonvik::protools
{
TempoTime::TempoTime (const std::vector<ProToolsTempo>& tempo, double songStart)
{
    auto seconds = songStart;
    for (const auto& change : tempo)
    {
        const auto tick = static_cast<double> (change.tick);
        if (! steps.empty())
            seconds += (tick - steps.back().tick) * steps.back().secondsPerTick;
        steps.push_back ({ tick, seconds, 60.0 / (change.bpm * proToolsTicksPerBeat) });
    }
}

std::optional<double> TempoTime::secondsAt (double ticks) const
{
    if (steps.empty())
        return std::nullopt;
    // Starting at the second step keeps after - 1 valid: a tick before the first change
    // extrapolates from the first step, and a tick exactly on a change takes the new tempo.
    const auto after = std::upper_bound (steps.begin() + 1, steps.end(), ticks, [] (double t, const Step& s) { return t < s.tick; });
    const auto& step = *(after - 1);
    return step.seconds + (ticks - step.tick) * step.secondsPerTick;
}

std::optional<double> TempoTime::ticksAt (double seconds) const
{
    if (steps.empty())
        return std::nullopt;
    const auto after = std::upper_bound (steps.begin() + 1, steps.end(), seconds, [] (double s, const Step& step) { return s < step.seconds; });
    const auto& step = *(after - 1);
    return step.tick + (seconds - step.seconds) / step.secondsPerTick;
}
} // namespace tonvik::protools
