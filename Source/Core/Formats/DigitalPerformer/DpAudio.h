#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/DigitalPerformer/DpConversion.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** What the scan found for one audio reference. */
struct DpAudioResolution
{
    /** Empty when no file was found. */
    std::string path;
    std::optional<AudioHeader> header;
};

/** Gives every clip of a reference whose resolution has a path and a header with frames, rate
    and channels an "Audio" element with its external "File"; places that name no clip are
    passed over. The places of the other references count in one tonvik::finding ("md_audio_ohne_datei").
    Returns "Digital Performer audio references and resolutions differ", changing nothing,
    when the lists differ in length; else empty. */
std::string applyDpAudio (const std::vector<DpConversion::AudioReference>& references, const std::vector<DpAudioResolution>& resolutions,
                          XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik
