/*
 * Turns a set's locators into new "Marker" elements ordered by time. Each locator is held with its
 * time text and the number read from it, the list is sorted on those two, and the finished
 * elements are then moved out; the set's own tree is only read.
 */
#include "Core/Formats/Ableton/LiveMarkers.h"

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/Ableton/LiveSetTree.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <optional>

namespace tonvik
{
using namespace ableton;

namespace
{
struct SortedMarker
{
    std::string time;
    std::optional<double> seconds;
    XmlNode marker;
};

// Numbers rank ahead of texts, which keeps this the strict weak ordering std::stable_sort
// requires. Times "10", "x" and "4" come out as 4, 10, x, where comparing text alone would put
// "10" first.
bool earlier (const SortedMarker& a, const SortedMarker& b)
{
    if (a.seconds && b.seconds)
        return *a.seconds < *b.seconds;

    if (a.seconds || b.seconds)
        return a.seconds.has_value();

    return a.time < b.time;
}
} // namespace

std::vector<XmlNode> readMarkers (const XmlNode& liveSet, std::vector<ImportFinding>& findings)
{
    std::vector<SortedMarker> sorted;
    const auto locators = children (path (&liveSet, { "Locators", "Locators" }), "Locator");

    for (std::size_t i = 0; i < locators.size(); ++i)
    {
        const auto* time = valueOf (locators[i], "Time");

        // Only an absent position drops a locator; a text that is no finite number still gives a
        // marker, sorted to the end.
        if (time == nullptr)
        {
            findings.push_back ({ tonvik::finding ("marker_ohne_position"), "Locator " + std::to_string (i) + " ohne Position ausgelassen", 1 });
            continue;
        }

        auto marker = element ("Marker", { { "time", *time } });
        addAttribute (marker, "name", valueOf (locators[i], "Name"));
        sorted.push_back ({ *time, readFiniteDouble (*time), std::move (marker) });
    }

    std::stable_sort (sorted.begin(), sorted.end(), earlier);

    std::vector<XmlNode> markers;
    markers.reserve (sorted.size());

    for (auto& entry : sorted)
        markers.push_back (std::move (entry.marker));

    return markers;
}
} // namespace tonvik
