#pragma once

#include "Core/DawTree/DawNode.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Model/Project.h"
#include "Core/Model/RoutingDestinations.h"

#include <optional>
#include <string>

namespace tonvik::tomodel
{
/** Tracks (parents before their children) and mixer channels of the first Structure, then
    their destinations settled. Nothing at all without a Structure. */
void addTracks (Project& project, const DawNode& root, std::string& findings, bool& first);

/** One Track element and the tracks nested in it. A track without "id" is reported as
    tonvik::finding ("track_ohne_id") and its children hang under `parentId`; its channel then belongs to no
    track in `routing`. */
void addTrack (Project& project, const DawNode& track, const std::optional<std::string>& parentId,
               std::string& findings, bool& first, RoutingMap& routing);
} // namespace tonvik::tomodel
