#pragma once

#include "Core/Formats/Bitwig/AudioFiles.h"
#include "Core/Formats/Bitwig/TrackStructure.h"

#include <vector>

namespace tonvik::bitwig
{
/** One "Scene" ("bw_scene_" and its index) per scene of the clip launcher, each holding in
    "Lanes" a "ClipSlot" ("bw_slot_" index "_" track id) for every track whose slot in that row
    holds a clip that can be built. Slots are matched to scenes by position. What the launcher's
    clips could not carry over becomes findings under "Clip-Ansicht". */
std::vector<XmlNode> buildScenes (const BwDocument& document, const BwObject& topGroup, const std::vector<TrackEntry>& entries,
                                  AudioContext& context, std::vector<ImportFinding>& findings);

/** The arranger's cue markers as "Marker" elements in stored order, from the top group's
    marker holder or, failing that, the transport's (`transport` may be nullptr). Markers without
    a time are left out and counted. */
std::vector<XmlNode> buildMarkers (const BwDocument& document, const BwObject& topGroup, const BwObject* transport,
                                   std::vector<ImportFinding>& findings);
} // namespace tonvik::bitwig
