// Any bytes go through the Maschine read of a scan without the disk: the container, the archive
// with its one work budget, the conversion with a sample lookup that finds every other path,
// the project check and the model conversion. A read gives either a document or a reason.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/Maschine/MaschineConversion.h"
#include "Core/Formats/Maschine/MaschineReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readMaschine (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;
    if (! read.document->scenes || ! read.document->sections)
        std::abort();

    const tonvik::SampleLookup lookup = [] (const std::string& path)
    {
        const auto hash = std::hash<std::string> {} (path);
        tonvik::SampleFile file;
        file.exists = hash % 2 == 0;
        if (file.exists && hash % 3 != 0)
            file.header = tonvik::AudioHeader { "wav", "pcm", hash % 5 == 0 ? 0u : 44100u, 2, 44100, 16 };
        return file;
    };
    const auto conversion = tonvik::convertMaschine (*read.document, lookup);
    if (! conversion.project || conversion.devices.size() != read.document->plugins.size())
        std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Projects/Song.mxprj", "maschine", "00", 0, 0 });
    return 0;
}
