#pragma once

#include "Core/Formats/Acid/AcidClips.h"
#include "Core/Formats/Acid/AcidDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Music/ProjectDevice.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
struct AcidConversion
{
    /** Always present after a conversion. */
    std::optional<XmlNode> project;
    std::vector<ImportFinding> findings;
    /** In track order, within a track in clip order. */
    std::vector<AcidAudioReference> audio;
    std::vector<ProjectDevice> devices;
    /** Stays empty: the conversion always yields a tree. */
    std::string error;
};

/** The document as a DAWproject-shaped tree: tempo, time signature, tracks with their levels,
    bus destination and clips, one submix channel per bus. Audio clips wait for their files
    (see applyAcidAudio). Pure. */
AcidConversion convertAcid (const AcidDocument& document);
} // namespace tonvik
