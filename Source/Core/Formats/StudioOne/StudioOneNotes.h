#pragma once

#include "Core/Formats/StudioOne/StudioOneDocument.h"
#include "Core/Data/XmlNode.h"
#include "Core/Bytes/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tonvik::studioone_internal
{
/** Reads the note file `entryName` of the song archive into a part's notes and curves. What
    cannot be taken over is added to `curveCount` and `noteCount`; a file not in musical time
    sets `notMusical` and reads nothing. False with `error` set when the file cannot be read. */
bool readNotes (const ZipArchiveReader& archive, const std::string& entryName,
                std::vector<StudioOneNote>& notes, std::vector<StudioOneCurve>& curves, std::int64_t& curveCount,
                bool& notMusical, std::int64_t& noteCount, std::string& error);

/** The older XML form of a note file, given the entry's bytes. Its envelope lanes are only counted. */
bool readNotesXml (const std::vector<std::uint8_t>& bytes, const std::string& entryName, std::vector<StudioOneNote>& notes,
                   std::int64_t& curveCount, bool& notMusical, std::int64_t& noteCount, std::string& error);
} // namespace tonvik::studioone_internal
