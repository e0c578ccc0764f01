#pragma once

#include "Core/Formats/Ableton/LiveClipFrame.h"

#include <cstdint>
#include <string>

namespace tonvik
{
/** Reads one "MidiClip" into a complete "Clip": its frame, a "Notes" element with the id
    `notesId`, and one "Points" lane per clip envelope for pitch bend, channel pressure or a
    controller. `controllers` is the track's "MidiControllers" element, which names the
    envelope targets (may be null). What cannot be carried over is counted in `counts`; only
    a refused frame or a key track without key refuses the clip. */
ClipResult readMidiClip (const XmlNode& clip, const XmlNode* controllers, std::uint64_t first, std::uint64_t second,
                         ClipCounts& counts, const std::string& notesId);
} // namespace tonvik
