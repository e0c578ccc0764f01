/*
 * Finds elements of one name below a start node, descending through Lanes alone, and reports them
 * with the track and time unit in effect. The two public functions differ just in the name they
 * look for. Both go through `walkFrom`, which copies the caller's path once, and `walk` then
 * extends and shortens that copy as it recurses.
 */
#include "Core/Analysis/Notes/TimelineWalk.h"

#include <string_view>

namespace tonvik
{
namespace
{
    // One path for the whole walk, each element added on the way down and taken off on the way
    // back: a copy for every level cost more than the walk itself.
    void walk (const DawNode& node, const std::string& track, const std::string& timeUnit, DawPath& path,
               std::string_view reported, const WalkReport& report)
    {
        path.push_back (&node);

        for (const auto& child : node.children)
        {
            const std::string_view name = child.name;

            if (name != reported && name != "Lanes")
                continue;

            const auto* ownTrack = child.findAttribute ("track");
            const auto* ownUnit = child.findAttribute ("timeUnit");
            // References, so an inherited text is passed down unchanged and siblings do not affect
            // one another.
            const auto& trackHere = ownTrack != nullptr ? *ownTrack : track;
            const auto& unitHere = ownUnit != nullptr ? *ownUnit : timeUnit;

            // A reported element is not entered. The receiver sees the shared path itself, which
            // changes after the call, so it must copy a path it wants to keep.
            if (name == reported)
                report (child, trackHere, unitHere, path);
            else
                walk (child, trackHere, unitHere, path, reported, report);
        }

        path.pop_back();
    }

    void walkFrom (const DawNode& node, const std::string& track, const std::string& timeUnit, const DawPath& path,
                   std::string_view reported, const WalkReport& report)
    {
        DawPath along;
        along.reserve (path.size() + 8);
        along.assign (path.begin(), path.end());
        walk (node, track, timeUnit, along, reported, report);
    }
} // namespace

void walkTimelines (const DawNode& node, const std::string& track, const std::string& timeUnit,
                    const DawPath& path, const WalkReport& report)
{
    walkFrom (node, track, timeUnit, path, "Clips", report);
}

void walkSlots (const DawNode& node, const std::string& track, const std::string& timeUnit,
                const DawPath& path, const WalkReport& report)
{
    walkFrom (node, track, timeUnit, path, "ClipSlot", report);
}
} // namespace tonvik
