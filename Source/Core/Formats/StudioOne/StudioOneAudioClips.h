#pragma once

#include "Core/Formats/StudioOne/StudioOneDocument.h"
#include "Core/Data/XmlNode.h"
#include "Core/Bytes/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>

namespace tonvik::studioone_internal
{
/** Reads every "AudioClip" of the media pool into the document's audio clips and maps each
    "mediaID" to its index (a later clip of the same id wins). The archive is needed to tell a
    clip with bend data that holds events from one whose bend data is empty. False with `error`
    set for a clip tempo segment that does not read. */
bool readAudioClips (const XmlNode& mediaPoolRoot, const ZipArchiveReader& archive, StudioOneDocument& document, std::map<std::string, std::size_t>& clipIndexes, std::string& error);

/** Appends one audio event to the track, or adds 1 to `invalidCount` when it does not read. */
void readAudioEvent (const XmlNode& eventElement, const std::map<std::string, std::size_t>& clipIndexes, StudioOneTrack& track,
                     std::int64_t& invalidCount);
} // namespace tonvik::studioone_internal
