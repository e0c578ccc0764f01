#pragma once

#include "Core/Audio/AudioHeader.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/XmlNode.h"

#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One file found on disk for the session. */
struct ProToolsDiskFile
{
    /** The file name with its extension (UTF-8). */
    std::string name;
    std::string path;
};

/** What the scan found for one audio reference. */
struct ProToolsAudioResolution
{
    /** Empty when no file was found. */
    std::string path;
    std::optional<AudioHeader> header;
};

/** One resolution per reference, in order: the path of the first disk file whose name equals
    the name of the reference's audio file byte for byte; empty for an index past the list, a
    file without a name or a name no disk file has. Headers stay empty. Pure. */
std::vector<ProToolsAudioResolution> resolveProToolsAudio (const std::vector<ProToolsAudioReference>& references,
                                                           const std::vector<ProToolsAudioFile>& audioFiles,
                                                           const std::vector<ProToolsDiskFile>& diskFiles);

/** Joins the found files with the clips of the tree. Until the regions are decoded this only
    checks that every reference names a clip of the tree: "audio references and resolutions
    differ", "audio lanes are missing" or "audio clip is missing"; empty when they do. */
std::string applyProToolsAudio (const std::vector<ProToolsAudioReference>& references,
                                const std::vector<ProToolsAudioResolution>& resolutions,
                                const std::vector<ProToolsAudioFile>& audioFiles, std::optional<double> sampleRate,
                                XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik
