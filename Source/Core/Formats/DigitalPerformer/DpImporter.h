#pragma once

#include "Core/Formats/DigitalPerformer/DpAudio.h"
#include "Core/Formats/DigitalPerformer/DpConversion.h"
#include "Core/Formats/DigitalPerformer/DpReader.h"

#include <functional>

namespace tonvik
{
/** The steps of the Digital Performer importer that the file glue runs, so that a fuller
    importer (or a test's) can take their place. */
struct DpImporter
{
    std::function<DpRead (const std::uint8_t*, std::size_t)> read = readDigitalPerformer;
    std::function<DpConversion (const DpDocument&)> convert = convertDigitalPerformer;
    std::function<std::string (const std::vector<DpConversion::AudioReference>&, const std::vector<DpAudioResolution>&, XmlNode&,
                               std::vector<ImportFinding>&)>
        applyAudio = applyDpAudio;
};
} // namespace tonvik
