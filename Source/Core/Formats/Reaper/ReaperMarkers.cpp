/*
 * Sorts the project's "MARKER" lines into converted markers and three kinds of left-out lines.
 * Each line takes the first exit that fits: unreadable, region, no tempo, then no text for its
 * time. The counts become findings only after the loop, and addCount drops those that are zero.
 */
#include "Core/Formats/Reaper/ReaperMarkers.h"

#include "Core/Bytes/NumberText.h"
#include "Core/Findings/FindingCodes.h"

#include <cstdint>
#include <set>
#include <string>

namespace tonvik::reaper
{
namespace
{
void addCount (std::vector<ImportFinding>& findings, const char* code, std::int64_t count)
{
    if (count > 0)
        findings.push_back ({ code, std::to_string (count), count });
}
} // namespace

std::vector<XmlNode> markerNodes (const Document& document, std::vector<ImportFinding>& findings)
{
    std::vector<XmlNode> markers;
    std::int64_t unreadable = 0, withoutTempo = 0;
    // A set, because lines sharing a region number count as one region: two lines numbered 4 add
    // 1, not 2.
    std::set<std::string> regions;

    for (const auto* line : entries (document.root, "MARKER"))
    {
        // Values: number, position in seconds, name, flags (0 for a marker, else a region).
        if (line->values.size() <= 3)
        {
            ++unreadable;
            continue;
        }
        // One error text serves both numbers, so a bad position or a bad flag makes the line
        // unreadable, even if it would have been a region.
        std::string error;
        const double position = number (*line, 1, error);
        const double flags = number (*line, 3, error);
        if (! error.empty() || position < 0.0)
        {
            ++unreadable;
            continue;
        }
        // Tested before the tempo, so that regions are reported as regions even in a project
        // without tempo points.
        if (flags != 0.0)
        {
            regions.insert (line->values[0]);
            continue;
        }
        if (document.tempo.points.empty())
        {
            ++withoutTempo;
            continue;
        }
        const auto time = shortestNumberText (document.tempo.qn (position), false);
        if (! time)
        {
            ++unreadable;
            continue;
        }
        XmlNode marker { "Marker", { { "time", *time } }, {}, {} };
        if (! line->values[2].empty())
            marker.attributes.emplace_back ("name", line->values[2]);
        markers.push_back (std::move (marker));
    }

    addCount (findings, tonvik::finding ("reaper_marker_ohne_tempo"), withoutTempo);
    addCount (findings, tonvik::finding ("reaper_region_nicht_uebernommen"), static_cast<std::int64_t> (regions.size()));
    addCount (findings, tonvik::finding ("reaper_marker_nicht_lesbar"), unreadable);
    return markers;
}
} // namespace tonvik::reaper
