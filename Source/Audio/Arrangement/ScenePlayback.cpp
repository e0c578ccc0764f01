/*
 * Forwards the player's notifications to callbacks that are looked up when they fire, so they may
 * be set or replaced after construction.
 */
#include "Audio/Arrangement/ScenePlayback.h"

ScenePlayback::ScenePlayback (AudioSetup& audio, MidiSetup& midi) : player (audio, midi)
{
    player.onStateChanged = [this]
    {
        if (onChange)
            onChange();
    };
    player.onPosition = [this]
    {
        if (onTick)
            onTick();
    };
}

void ScenePlayback::play (Request request, std::vector<bool> mutedFlags, const std::vector<bool>& soloFlags,
                          std::vector<std::int32_t> parentLanes, const std::vector<float>& gains)
{
    // Mutes, parents and solos are in place before playback starts, and the gains follow once it
    // runs. Each loop covers just the entries its own vector has.
    player.resetControls (std::move (mutedFlags), std::move (parentLanes));
    for (std::size_t t = 0; t < soloFlags.size(); ++t)
        player.setTrackSolo ((std::int32_t) t, soloFlags[t]);
    player.play (std::move (request), 0.0);
    for (std::size_t t = 0; t < gains.size(); ++t)
        player.setTrackGain ((std::int32_t) t, gains[t]);
}
