#pragma once

#include "Audio/Players/PlayProgramme.h"

#include <cstdint>
#include <vector>

/** What the real-time side asks of a programme: frame positions, the events of one audio
    block, and the state to restore after a locate. Pure; safe on any thread, the audio
    thread included (they allocate only their result lists). */
namespace tonvikAudio
{
/** The frame index of a time: round half up (-2.5 frames gives -2), saturated to the 64-bit
    range; 0 for a time that is not finite or a rate that is not a positive finite number. */
std::int64_t samplePosition (double seconds, double sampleRate) noexcept;

/** The events of every track that fall in [blockStart, blockStart + frames) in frames, each
    with its offset; ordered by offset, then track, then programme order. Empty for a start
    that is not finite, no frames or a bad rate. An event time that is not finite counts as
    frame 0; one beyond the 64-bit range is dropped. */
std::vector<LocatedEvent> eventsAtBlock (const ArrangementProgramme& programme, double blockStart, double sampleRate,
                                         std::int32_t frames);

/** The latest controller, pressure, program and bend message of each kind (and controller
    or key) before `seconds`, in programme order, as stored. An event exactly at `seconds`
    is not included. */
std::vector<PlayEvent> controllerStateBefore (const ClipProgramme& programme, double seconds);

/** The same as controllerStateBefore. */
std::vector<PlayEvent> locateControllerState (const ClipProgramme& programme, double seconds);

/** The notes sounding just before `seconds`, as note-ons stamped `seconds`, in the order
    struck, for re-striking after a locate; empty when `skip`. A note-off ends every held note
    of its channel and key. */
std::vector<PlayEvent> heldMelodicNotes (const ClipProgramme& programme, double seconds, bool skip);
} // namespace tonvikAudio
