/*
 * Adds an omission entry for a track with content, or a group, whose destination the Logic project
 * does not reproduce. Destinations that need no entry are passed over first: an empty one, the
 * parent group, the main output and a master channel.
 */
#include "Export/Logic/LogicOutputReport.h"

#include "Export/Logic/LogicWriteResult.h"

namespace ex = tonvikExport;

namespace
{
/** The main output as the Live importer records it. */
constexpr const char* liveMainTrack = "als_main_track";

bool isMasterChannel (const ex::Plan& plan, const std::string& id)
{
    for (const auto& channel : plan.channels)
        if (channel.role.has_value() && *channel.role == "master" && channel.dawId == id)
            return true;

    return false;
}
} // namespace

void reportUnwrittenLogicOutputs (const ex::Plan& plan, const ex::TrackGroups& groups, std::vector<ex::Omitted>& omitted)
{
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
    {
        const auto& track = plan.tracks[i];
        // The group vectors may be shorter than the track list; a track past their end counts as
        // no group and, with parent -1, as having no parent.
        const bool isGroup = i < groups.isGroup.size() && groups.isGroup[i];

        if (track.destination.empty() || (track.notes.empty() && track.audioSections.empty() && ! isGroup))
            continue;

        const auto parent = i < groups.parentIndex.size() ? groups.parentIndex[i] : -1;

        if (parent >= 0 && track.destination == plan.tracks[static_cast<std::size_t> (parent)].id)
            continue;
        if (track.destination == liveMainTrack || isMasterChannel (plan, track.destination))
            continue;

        omitForLogic (omitted, track.name, "Logic export: the output of a track is not written");
    }
}
