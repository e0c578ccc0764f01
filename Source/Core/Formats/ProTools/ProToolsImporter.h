#pragma once

#include "Core/Formats/ProTools/ProToolsAudio.h"
#include "Core/Formats/ProTools/ProToolsConversion.h"
#include "Core/Formats/ProTools/ProToolsReader.h"

#include <functional>

namespace tonvik
{
/** The steps of the Pro Tools importer that the file glue runs, so that a fuller importer (or
    a test's) can take their place. Finding the files on disk is the glue's own rule. */
struct ProToolsImporter
{
    std::function<ProToolsReadResult (const std::uint8_t*, std::size_t)> read = readProTools;
    std::function<ProToolsConversion (const ProToolsDocument&)> convert = convertProTools;
    std::function<std::string (const std::vector<ProToolsAudioReference>&, const std::vector<ProToolsAudioResolution>&,
                               const std::vector<ProToolsAudioFile>&, std::optional<double>, XmlNode&, std::vector<ImportFinding>&)>
        applyAudio = applyProToolsAudio;
};
} // namespace tonvik
