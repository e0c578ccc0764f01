/*
 * Picks at most one instrument state for each instrument track and gives the other instrument
 * states of those tracks a reason for being left out. The outer loop goes by track and the inner
 * one by plan order, so the first state to pass the checks takes the track. Placed and reported
 * states are both marked handled, and the effect choice later extends the same flags.
 */
#include "Export/Logic/LogicInstrumentChoice.h"

#include "Core/PluginStates/StockInstruments.h"
#include "Export/Logic/LogicWriteResult.h"

namespace ex = tonvikExport;

namespace
{
std::string pluginItem (const tonvik::ExportPluginState& state)
{
    return state.deviceName.empty() ? std::string ("Plug-in") : state.deviceName;
}

std::string trackPlace (const std::string& trackName)
{
    return trackName.empty() ? std::string() : "track " + trackName;
}

void omit (LogicInstrumentChoice& choice, std::size_t index, const tonvik::ExportPluginState& state, const ex::Track& track,
           const char* reason)
{
    choice.handled[index] = true;
    omitForLogic (choice.omitted, pluginItem (state), reason, trackPlace (track.name));
}
} // namespace

// Counting from 1 leaves 0 free to mean no match: a key found at position 2 gives 3.
std::int32_t ordinalOf (const std::vector<const ex::Track*>& tracks, const tonvik::ExportPluginState& state)
{
    for (std::size_t i = 0; i < tracks.size(); ++i)
        if (tracks[i]->id == state.trackKey)
            return static_cast<std::int32_t> (i + 1);

    return 0;
}

LogicInstrumentChoice chooseLogicInstruments (const ex::Plan& plan, const std::vector<const ex::Track*>& instrumentTracks)
{
    LogicInstrumentChoice choice;
    choice.handled.assign (plan.pluginStates.size(), false);

    for (std::size_t t = 0; t < instrumentTracks.size(); ++t)
    {
        const auto& track = *instrumentTracks[t];
        bool placed = false;

        for (std::size_t i = 0; i < plan.pluginStates.size(); ++i)
        {
            const auto& state = plan.pluginStates[i];

            if (state.trackKey != track.id || state.role != "instrument")
                continue;

            if (! state.reason.empty())
            {
                // The state's own reason is stored as it stands.
                choice.handled[i] = true;
                choice.omitted.push_back ({ pluginItem (state), state.reason, trackPlace (track.name) });
                continue;
            }

            if (state.format != "au" && state.format != "stock")
            {
                omit (choice, i, state, track, "Logic export: Logic loads Audio Units only");
                continue;
            }

            // This test follows those for reason and format, so a state refused by them does not
            // use up the track's one place.
            if (placed)
            {
                omit (choice, i, state, track, "Only one instrument plugin can be placed on a track");
                continue;
            }

            std::string stockKey;

            // An Audio Unit skips the lookup and keeps an empty stockKey. A stock instrument
            // without a Logic key leaves placed false, so a later state can still take the track.
            if (state.format == "stock" && ! tonvik::stockInstrumentKey (state.pluginId, "logic", stockKey))
            {
                omit (choice, i, state, track, "This instrument cannot be written to Logic");
                continue;
            }

            choice.handled[i] = true;
            // The track number counts from 1, as ordinalOf does for the effects.
            choice.plugins.push_back ({ static_cast<std::int32_t> (t + 1), state.deviceName,
                                        std::string (state.stateBytes.begin(), state.stateBytes.end()), stockKey,
                                        state.enabled.value_or (true) });
            placed = true;
        }
    }

    return choice;
}
