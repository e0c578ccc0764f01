#pragma once

#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <string>

namespace tonvik
{
/** The last "Lanes" element of any "Arrangement" child of the project, or null: the lanes
    that audio references count their lane and clip indexes in. */
XmlNode* arrangementLanes (XmlNode& project);

/** The clip that a lane and clip index name under arrangementLanes, or null. */
XmlNode* arrangementClip (XmlNode& project, std::uint64_t lane, std::uint64_t clip);

/** Whether every audio reference (anything with `lane` and `clip`) names a clip of the tree:
    "audio lanes are missing" when there are references but no lanes, "audio clip is missing"
    for the first that names none, else empty. */
template <typename References>
std::string missingAudioClip (XmlNode& project, const References& references)
{
    if (references.empty())
        return {};
    if (arrangementLanes (project) == nullptr)
        return "audio lanes are missing";
    for (const auto& reference : references)
        if (arrangementClip (project, reference.lane, reference.clip) == nullptr)
            return "audio clip is missing";
    return {};
}
} // namespace tonvik
