#pragma once

#include "Core/Formats/StudioOne/StudioOneDocument.h"
#include "Core/Bytes/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik
{
/** Lists the instruments and effects of the song's device documents as devices, each with its
    preset entry path (or empty) at the same index of `presetPaths`. Devices are matched to the
    tracks by their channels. Nothing fails: what cannot be read is left out. */
void readStudioOneDevices (const std::uint8_t* bytes, std::size_t length, const std::vector<StudioOneTrack>& tracks,
                           std::vector<ProjectDevice>& devices, std::vector<std::string>& presetPaths);

/** The same over an archive already listed. */
void readStudioOneDevices (const ZipArchiveReader& archive, const std::vector<StudioOneTrack>& tracks, std::vector<ProjectDevice>& devices,
                           std::vector<std::string>& presetPaths);

/** A CLAP preset entry as the songs store it: "ClPr", version 1 (little-endian), the length n
    of a JSON header with "clapId", the header, then at least one byte of the plugin's state.
    On true, `clapId` is the identity and `dataOffset` is 12 + n. */
bool readStudioOneClapPreset (const std::uint8_t* bytes, std::size_t length, std::string& clapId, std::size_t& dataOffset);
} // namespace tonvik
