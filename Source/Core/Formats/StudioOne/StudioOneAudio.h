#pragma once

#include "Core/AudioFiles/AudioHeader.h"
#include "Core/Formats/StudioOne/StudioOneConversion.h"
#include "Core/Findings/ImportFinding.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One file directly in the "Media" folder beside the song. */
struct StudioOneDiskFile
{
    std::string name;
    std::string path;
};

/** The file found for one audio reference, and its header as the caller read it. */
struct StudioOneAudioResolution
{
    std::string path; ///< empty when none was found
    std::optional<AudioHeader> header;
};

/** For each reference, the media file named like the last part of its clip's url (not decoded). */
std::vector<StudioOneAudioResolution> resolveStudioOneAudio (const std::vector<StudioOneAudioReference>& references,
                                                             const StudioOneDocument& document,
                                                             const std::vector<StudioOneDiskFile>& diskFiles);

/** Writes "Audio" (inside "Warps" for clips in beats) into every clip that plays its file as
    it is, and one finding with the reasons of the others. Returns an English error text when the
    references do not fit the tree, else the empty text. */
std::string applyStudioOneAudio (const std::vector<StudioOneAudioReference>& references,
                                 const std::vector<StudioOneAudioResolution>& resolutions, const StudioOneDocument& document,
                                 XmlNode& projectTree, std::vector<ImportFinding>& findings);
} // namespace tonvik
