#pragma once

#include "Audio/Arrangement/ArrangementPlayback.h"

#include <cstdint>
#include <functional>
#include <vector>

/** Plays one scene of a project's session grid: every clip slot of the scene loops
    together, with the track settings the user saved. The controller keeps which scene sounds
    and how much of it could not be played here. Message thread only. */
class ScenePlayback
{
public:
    using Request = ArrangementPlayback::Request;

    ScenePlayback (AudioSetup& audio, MidiSetup& midi);

    /** The sounding scene's index in the controller's scene list, -1 when none. */
    int sceneIndex = -1;

    /** The count of what could not be played that was last shown. */
    std::int32_t reportedFailures = 0;

    /** The scene's note clips that could not be put into the request. */
    std::int32_t skippedClips = 0;

    /** After the playback's state changed. */
    std::function<void()> onChange;

    /** On the playback's position ticks. */
    std::function<void()> onTick;

    /** Plays the request from its start with these controls, one per track of the request. */
    void play (Request request, std::vector<bool> mutedFlags, const std::vector<bool>& soloFlags,
               std::vector<std::int32_t> parentLanes, const std::vector<float>& gains);

    void stop() { player.stop(); }

    ArrangementPlayback::State state() const noexcept { return player.state(); }

    ArrangementPlayback& playback() noexcept { return player; }
    const ArrangementPlayback& playback() const noexcept { return player; }

private:
    ArrangementPlayback player;

    JUCE_DECLARE_NON_COPYABLE (ScenePlayback)
};
