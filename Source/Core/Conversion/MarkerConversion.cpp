/*
 * Walks an element tree depth first and appends a project marker for each Marker whose time is a
 * number of beats. The time unit travels down the recursion, and markers that cannot be used go to
 * the findings text.
 */
#include "Core/Conversion/MarkerConversion.h"

#include "Core/DawTree/DawNodeLookup.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/Ticks.h"

namespace tonvik::tomodel
{
void addMarkers (Project& project, const DawNode& element, std::string_view timeUnit,
                 std::string& findings, bool& first)
{
    for (const auto& child : element.children)
    {
        // Markers inside clips belong to the clip's content, not to the project.
        if (child.name == "Clip")
            continue;

        const auto* ownUnit = child.findAttribute ("timeUnit");
        // An element's own unit replaces the inherited one for itself and all it contains, but not
        // for its siblings: under a parent with "seconds", a child without the attribute is read
        // in seconds.
        const std::string_view unit = ownUnit != nullptr ? std::string_view (*ownUnit) : timeUnit;

        if (child.name == "Marker")
        {
            const auto time = text (child, "time");

            // A marker without a time is left out without a finding.
            if (! time)
                continue;

            if (unit != "beats")
            {
                addFinding (findings, first, tonvik::finding ("marker_zeit_nicht_in_schlaegen"), time);
                continue;
            }

            if (! beatsToTicks (*time).known)
            {
                addFinding (findings, first, tonvik::finding ("marker_zeit_keine_zahl"), time);
                continue;
            }

            Marker marker;
            // The tick conversion above serves only as a check; the marker keeps the time as its
            // original text.
            marker.time = *time;
            marker.name = text (child, "name");
            marker.color = text (child, "color");
            marker.comment = text (child, "comment");
            project.markers.push_back (std::move (marker));
        }

        addMarkers (project, child, unit, findings, first);
    }
}
} // namespace tonvik::tomodel
