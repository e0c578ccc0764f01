#pragma once

#include "Core/Formats/Mixcraft/MixcraftDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <cstddef>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** A Mixcraft project as a project tree, what it leaves out, and the audio files to look for. */
struct MixcraftConversion
{
    /** One audio clip with a source path; the clip is child `clipIndex` of child `laneIndex`
        of the arrangement's Lanes. */
    struct AudioReference
    {
        std::size_t laneIndex = 0;
        std::size_t clipIndex = 0;
        std::string path;
        std::string fileName;
        double lengthMs = 0;
    };

    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
    std::vector<AudioReference> audioReferences;
};

/** Converts a read project; every gap becomes a finding, so a tree always comes back. */
MixcraftConversion convertMixcraft (const MixcraftDocument& document);

namespace mixcraft
{
/** Finding counts by code, in the byte order of the codes. */
using FindingCounter = std::map<std::string, std::int64_t>;

/** The Volume and Pan elements of one track, where its version and lane facts let them be
    trusted; none, one or both. */
std::vector<XmlNode> trackLevels (const MixcraftDocument& document, const MixcraftTrack& track);
} // namespace mixcraft
} // namespace tonvik
