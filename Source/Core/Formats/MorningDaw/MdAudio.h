#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/MorningDaw/MdDocument.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Data/JsonValue.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The song's "audio_assets" (every entry, so that clip indexes count them all) and its valid
    "audio_clips", counting what is left out. Nothing is read unless both are arrays. A clip
    whose "warp_source" names another asset plays that one, warped. With a known track count,
    a clip must lie on one of the tracks. */
void readMdAudio (const JsonValue& song, MdSong& read, std::optional<std::int64_t> trackCount);

/** The paths to try for an asset's file, in order: the file in the built-in sample folder, the
    stored path (absolute, or in the project folder), then the file in a folder of the same name
    next to the project. Backslashes count as "/"; duplicates are kept. */
std::vector<std::string> mdAssetCandidates (const MdAudioAsset& asset, const std::string& projectFolder,
                                            const std::string& samplesFolder);

/** Gives each clip element of a usable resolution an "Audio" element with its "File"; every
    place of a file not found counts once in tonvik::finding ("md_audio_ohne_datei"), appended to the findings.
    Returns an error text, changing nothing, when the two lists differ in length; else empty. */
std::string applyMdAudio (const std::vector<MdAudioReference>& references, const std::vector<MdAudioResolution>& resolutions,
                          XmlNode& project, std::vector<ImportFinding>& findings);
} // namespace tonvik
