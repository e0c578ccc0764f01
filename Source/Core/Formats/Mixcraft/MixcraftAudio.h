#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/Mixcraft/MixcraftConversion.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** What the scan found for one audio reference: the file taken, or none, or several. */
struct MixcraftAudioResolution
{
    std::string path;
    std::optional<AudioHeader> header;
    bool ambiguous = false;
};

/** Gives each audio clip with exactly one usable file its Warps and Audio; clips left without
    audio are counted as findings. Returns an error text, empty on success, when the resolutions
    do not answer the references or a reference names no clip of the tree. */
std::string applyMixcraftAudio (const std::vector<MixcraftConversion::AudioReference>& references,
                                const std::vector<MixcraftAudioResolution>& resolutions, XmlNode& project,
                                std::vector<ImportFinding>& findings);
} // namespace tonvik
