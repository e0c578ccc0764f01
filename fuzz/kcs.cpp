// Any bytes go through the KCS read of a scan without the disk, bare and in Tiger Cub's
// container: the layout test on the head and tail as the scan takes them, the reader, the
// conversion, the project check and the model conversion. The reader agrees with the test.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/EarlySequencers/KcsConversion.h"
#include "Core/Formats/EarlySequencers/KcsReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    for (const auto container : { tonvik::KcsContainer::bare, tonvik::KcsContainer::tigerCub })
    {
        const auto* tail = size >= 8 ? data + size - 8 : nullptr;
        const bool looks = tonvik::looksLikeKcs (data, std::min<std::size_t> (size, 1544), size, tail, container);
        const auto read = tonvik::readKcs (data, size, container);
        if (read.document.has_value() == ! read.error.empty())
            std::abort();
        if (looks != (read.error != "keine KCS-Datei"))
            std::abort();
        if (! read.document)
            continue;
        const auto conversion = tonvik::convertKcs (*read.document);
        if (! conversion.project)
        {
            if (! conversion.findings.empty())
                std::abort();
            continue;
        }
        const auto checked = tonvik::readDawProject (*conversion.project);
        if (checked.project)
            tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.all", "kcs", "00", 0, 0 });
    }
    return 0;
}
