#pragma once

#include "Core/Formats/Audition/AuditionSession.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** The point markers of a session's XMP packet and what could not be carried over. */
struct AuditionMarkers
{
    /** The text parsed as XML; false for an empty text too. */
    bool read = true;

    /** In document order. */
    std::vector<AuditionMarker> markers;

    /** Markers with a duration, which are not kept. */
    std::int64_t ranges = 0;

    /** Markers whose time could not be turned into seconds. */
    std::int64_t unknownUnits = 0;
};

/** Reads the markers of every XMP track of the packet: its "<?xpacket" wrappers are blanked
    and every ":" inside a tag becomes "_", so that the XML reader, which takes no namespaces,
    sees names such as xmpDM_startTime. A marker's start time counts in the units of its
    track's frame rate ("f" and the units per second). Markers are read from child elements
    only. Pure; never fails otherwise. */
AuditionMarkers readAuditionMarkers (const std::string& text);
} // namespace tonvik
