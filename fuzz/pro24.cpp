// Any bytes go through the Pro-24 read of a scan without the disk: the reader, the conversion,
// the project check and the model conversion. A conversion without a tree has no findings.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/EarlySequencers/Pro24Conversion.h"
#include "Core/Formats/EarlySequencers/Pro24Reader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // An event list may start anywhere, also at the first byte.
    tonvik::readPro24Events (data, size, 0);

    const auto read = tonvik::readPro24 (data, size);
    if (read.ok == ! read.error.empty())
        std::abort();
    if (! read.ok)
        return 0;
    if (read.document.tracks.size() != 24)
        std::abort();
    const auto conversion = tonvik::convertPro24 (read.document);
    if (! conversion.project)
    {
        if (! conversion.findings.empty())
            std::abort();
        return 0;
    }
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.sng", "cubase", "00", 0, 0 });
    return 0;
}
