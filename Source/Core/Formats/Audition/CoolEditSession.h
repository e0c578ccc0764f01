#pragma once

#include "Core/Formats/Audition/AuditionSession.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads the binary multitrack session of Cool Edit Pro and older Audition versions (".ses",
    a "COOLNESS" header and RIFF-like chunks) into the same record as the XML form: sample rate,
    tempo, program name and version, wave files, track names, clip placements, point markers and
    built-in effect names. What cannot be carried over is counted in the session's findings.
    MIDI is never read. Fails with notAuditionSession for a wrong header or length field, with
    auditionNotReadable for chunks that do not fit or a missing sample rate. Pure. */
AuditionRead readCoolEditSession (const std::uint8_t* bytes, std::size_t length);

/** Appends the effects of the file's first top-level "tkfx" chunk to the session's own list:
    each named by the last element of its path, with "builtin:cooledit:" and the whole path as
    its identifier. Damaged effect data ends the list early. */
void readCoolEditEffects (const std::uint8_t* bytes, std::size_t length, AuditionSession& session);
} // namespace tonvik
