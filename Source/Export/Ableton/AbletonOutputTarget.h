#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Plan/TrackGroups.h"
#include "Export/Ableton/AbletonSetWriter.h"

#include <juce_core/juce_core.h>

#include <vector>

/** Points the output of each track whose plan output names another track at that track's
    audio input. A target that is a group (other than the track's own), has no audio track in
    the set, or would feed back into the track is listed and the routing stays as written. */
void writeAbletonOutputTargets (const tonvikExport::Plan& plan, const tonvikExport::TrackGroups& groups,
                                const std::vector<std::vector<juce::XmlElement*>>& elementsPerTrack, AbletonSetWriteResult& result);
