#pragma once

#include "Core/AudioFiles/AudioHeader.h"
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

/** Gives each clip whose file was found and fits it an "Audio" element with its "File" (the
    resolution's path, marked external). The others stay silent and are counted, by reason, in
    one finding protools_audio_ohne_tonquelle: not found (or, for a file the session keeps
    outside its "Audio Files", "ausserhalb von Audio Files"), header unreadable, the clip's range
    past the file's end, a length other than the session recorded, a rate other than the
    session's. A kept right file's reference gives no element and counts in no finding. Answers
    "audio references and resolutions differ", "audio lanes are missing" or "audio clip is
    missing" for references that do not fit the tree; empty on success. */
std::string applyProToolsAudio (const std::vector<ProToolsAudioReference>& references,
                                const std::vector<ProToolsAudioResolution>& resolutions,
                                const std::vector<ProToolsAudioFile>& audioFiles, std::optional<double> sampleRate,
                                XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik
