#pragma once

#include "Audio/Players/PlayProgramme.h"

#include <cstddef>
#include <cstdint>
#include <vector>

/** Ballistics of the track level meters, updated by the controller 30 times a second. */
namespace tonvikAudio
{
/** A peak and how many updates it has been held. */
struct MeterPeak
{
    float peak = 0.0f;
    std::int32_t hold = 0;

    bool operator== (const MeterPeak&) const = default;
};

/** Rises at once; otherwise falls by 6 % per update, never below the input. */
float updateMeterLevel (float level, float input);

/** A new peak holds for 30 updates (one second), then falls by 5 % per update; an inactive
    meter drops to 0. */
MeterPeak updateMeterPeak (float peak, float input, std::int32_t hold, bool active);

/** A level per track from the velocities of the notes struck since the last call, for
    tracks with no audio to measure (MIDI tracks, MIDI-device output). Belongs to one
    controller on the message thread. */
struct ArrangementNoteMeter
{
    /** Per track, the next event not yet looked at. */
    std::vector<std::size_t> nextEvent;

    /** The time of the last call. */
    double lastSeconds = 0.0;

    /** False until the first reset. */
    bool ready = false;

    /** Starts looking at `seconds` (0 when not finite). */
    void reset (const ArrangementProgramme& programme, double seconds);

    /** The loudest note-on (velocity / 127) of each track struck since the previous call and
        up to `seconds`. A jump back, a jump forward of more than 0.25 s, or a new track count
        starts over at `seconds`, so skipped notes do not light the meter. Empty for a time
        that is not finite. */
    std::vector<float> levelsAt (const ArrangementProgramme& programme, double seconds);
};
} // namespace tonvikAudio
