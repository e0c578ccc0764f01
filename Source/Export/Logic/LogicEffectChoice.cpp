/*
 * Sorts the plan's audio effect states into plug-ins for the Logic writer and omission entries. It
 * runs after the instrument choice and takes over its handled flags, so a state settled there is
 * skipped here. An effect finds its track by key in the two track lists; a state whose track is in
 * neither keeps its flag false, which leaves it for the caller to report.
 */
#include "Export/Logic/LogicEffectChoice.h"

#include "Export/Logic/LogicInstrumentChoice.h"
#include "Export/Logic/LogicWriteResult.h"

#include <algorithm>
#include <numeric>

namespace ex = tonvikExport;

LogicEffectChoice chooseLogicEffects (const ex::Plan& plan, const std::vector<const ex::Track*>& instrumentTracks,
                                      const std::vector<const ex::Track*>& audioTracks, std::vector<bool>& handled)
{
    LogicEffectChoice choice;
    handled.resize (plan.pluginStates.size(), false);
    std::vector<std::size_t> effects;

    for (std::size_t i = 0; i < plan.pluginStates.size(); ++i)
        if (! handled[i] && plan.pluginStates[i].role == "audioFX")
            effects.push_back (i);

    // Indices are sorted, not states, so the handled flags still line up with the plan. States at
    // positions 0, 1 and 2 with trackIndex 1, 0 and 1 are visited as 1, 0, 2.
    std::stable_sort (effects.begin(), effects.end(), [&plan] (std::size_t a, std::size_t b)
                      { return plan.pluginStates[a].trackIndex < plan.pluginStates[b].trackIndex; });

    for (const auto index : effects)
    {
        const auto& state = plan.pluginStates[index];
        const auto onInstrument = ordinalOf (instrumentTracks, state);
        const auto onAudio = ordinalOf (audioTracks, state);

        if (onInstrument == 0 && onAudio == 0)
            continue;

        handled[index] = true;
        const auto item = state.deviceName.empty() ? std::string ("Plug-in") : state.deviceName;
        std::string where;

        for (const auto& track : plan.tracks)
            if (track.id == state.trackKey)
            {
                if (! track.name.empty())
                    where = "track " + track.name;
                break;
            }

        // The state's own reason is tested before its format, so an Audio Unit that carries a
        // reason is reported and not placed.
        if (! state.reason.empty())
            choice.omitted.push_back ({ item, state.reason, where });
        else if (state.format == "au")
            choice.plugins.push_back ({ onInstrument != 0, onInstrument != 0 ? onInstrument : onAudio, state.deviceName,
                                        std::string (state.stateBytes.begin(), state.stateBytes.end()), state.enabled.value_or (true) });
        else
            omitForLogic (choice.omitted, item, "Logic export: Logic loads Audio Units only", where);
    }

    return choice;
}
