#pragma once

#include "Core/Formats/Logic/LogicAudio.h"
#include "Core/Formats/Logic/LogicConversion.h"
#include "Core/Formats/Logic/LogicOlderSong.h"
#include "Core/Formats/Logic/LogicReader.h"

#include <functional>

namespace tonvik::logic
{
/** The steps of the Logic importer that the file glue runs, so that a fuller importer (or a
    test's) can take their place. */
struct Importer
{
    std::function<ArchivedSong (const std::uint8_t*, std::size_t)> readArchivedSong = tonvik::logic::readArchivedSong;
    std::function<ReadResult (const std::uint8_t*, std::size_t)> read = tonvik::logic::read;
    std::function<ReadResult (const std::uint8_t*, std::size_t)> readOlderSong = tonvik::logic::readOlderSong;
    std::function<Conversion (const Document&, const std::string&, const std::string&, const std::string&)> convert = tonvik::logic::convert;
    std::function<std::string (const std::vector<AudioReference>&, const std::vector<AudioResolution>&, XmlNode&, std::vector<ImportFinding>&)>
        applyAudio = tonvik::logic::applyAudio;
};
} // namespace tonvik::logic
