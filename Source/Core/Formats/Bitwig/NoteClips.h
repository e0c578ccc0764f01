#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace tonvik::bitwig
{
/** What the clips of one view (the arrangement, or the clip launcher) could not carry over,
    counted for the findings. */
struct Counters
{
    std::int32_t mutedNotes = 0;        ///< carried over without their mute
    std::int32_t skippedNotes = 0;      ///< without time, duration, channel or pitch
    std::int32_t clipsWithoutTime = 0;
    std::int32_t curvesNotTaken = 0;
    std::int32_t curvesWithOwnLoop = 0;
    std::int32_t perNoteVolumes = 0;
    std::int32_t invalidReleaseVelocities = 0;
    std::int32_t trackCurvesNotTaken = 0;
    std::int32_t invalidLoops = 0;
};

/** A clip's switched-on loop, from its start to its end in beats. */
struct LoopRegion
{
    double start = 0.0;
    double end = 0.0;
};

enum class LoopState
{
    off,
    invalid, ///< switched on, but the region is missing or cannot be written
    usable
};

/** The loop of a timing object (loop settings): switched on by a non-zero key 2449, its region
    the first class 88 object it refers to, with a start, a length above 0 and an end that all
    have number texts. */
LoopState readLoop (const BwDocument& document, const BwObject* timing, LoopRegion& region);

/** The "Clip" element of a note or audio clip with "time", "duration", "enable", "name" and
    "color" as far as stored; nothing when the clip has no position with a number text. */
std::optional<XmlNode> clipFrame (const BwDocument& document, const BwObject& clip);

/** A note clip (class 71) with its loop, its notes ("Notes") and, when any of its channel
    curves can be carried over, "Lanes" holding the notes and one "Points" per curve. Nothing
    for a clip without a position. What is left out is counted. */
std::optional<XmlNode> clipNode (const BwDocument& document, const BwObject& clip, Counters& counters);

/** One finding per non-zero counter; `view` ("Arrangement", "Clip-Ansicht") opens the details
    of the notes and clips. */
void addCounterFindings (const Counters& counters, std::vector<ImportFinding>& findings, std::string_view view);
} // namespace tonvik::bitwig
