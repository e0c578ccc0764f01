#include "Core/Analysis/Notes/TimelineWalk.h"

#include <string_view>

namespace tonvik
{
namespace
{
    void walk (const DawNode& node, const std::string& track, const std::string& timeUnit, const DawPath& path,
               std::string_view reported, const WalkReport& report)
    {
        auto childPath = path;
        childPath.push_back (&node);

        for (const auto& child : node.children)
        {
            if (child.name != reported && child.name != "Lanes")
                continue;

            const auto* ownTrack = child.findAttribute ("track");
            const auto* ownUnit = child.findAttribute ("timeUnit");
            const auto& trackHere = ownTrack != nullptr ? *ownTrack : track;
            const auto& unitHere = ownUnit != nullptr ? *ownUnit : timeUnit;

            if (child.name == reported)
                report (child, trackHere, unitHere, childPath);
            else
                walk (child, trackHere, unitHere, childPath, reported, report);
        }
    }
} // namespace

void walkTimelines (const DawNode& node, const std::string& track, const std::string& timeUnit,
                    const DawPath& path, const WalkReport& report)
{
    walk (node, track, timeUnit, path, "Clips", report);
}

void walkSlots (const DawNode& node, const std::string& track, const std::string& timeUnit,
                const DawPath& path, const WalkReport& report)
{
    walk (node, track, timeUnit, path, "ClipSlot", report);
}
} // namespace tonvik
