#include "Core/PluginStates/DeviceStates.h"

#include "Core/PluginStates/ExportStateFillers.h"

namespace tonvik
{
std::vector<ExportPluginState> deviceStates (const std::vector<ProjectDevice>& devices, const DeviceStateFill& fill,
                                             const DevicePlacementCheck& placement)
{
    std::vector<ExportPluginState> states;
    states.reserve (devices.size());
    TrackCounters counters;
    for (std::size_t i = 0; i < devices.size(); ++i)
    {
        auto state = exportStateFor (devices[i], counters);
        if (placement)
            if (auto reason = placement (i, devices[i]); ! reason.empty())
                state.reason = std::move (reason);
        if (state.reason.empty())
            state.reason = fill (i, devices[i], state);
        states.push_back (std::move (state));
    }
    return states;
}
} // namespace tonvik
