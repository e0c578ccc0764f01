#pragma once

#include "Core/Formats/Maschine/MaschineDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Music/ProjectSamples.h"
#include "Core/AudioFiles/SampleFile.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <vector>

namespace tonvik
{
struct MaschineConversion
{
    /** Engaged in every result. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
    /** Sampler references first, then those of audio clips. */
    std::vector<MissingSampleRef> missing;
    std::vector<InstrumentSample> instrumentSamples;
    /** One per plugin of the document, in its order. */
    std::vector<ProjectDevice> devices;
};

/** Converts a read project: a track per sound that plays something ("maschine_track_" +
    number) inside its group's track ("maschine_group_" + position), the scenes and the
    patterns no scene plays as scenes, the song as the arrangement, the sampler samples, the
    devices and the findings. The lookup may be empty. Pure but for the lookup. */
MaschineConversion convertMaschine (const MaschineDocument& document, const SampleLookup& sampleLookup);
} // namespace tonvik
