// Any bytes go through the .wrk read of a scan without the disk: the reader, the conversion,
// the project check and the model conversion. A failed read has a reason; a read always
// converts to a tree.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/EarlySequencers/WrkConversion.h"
#include "Core/Formats/EarlySequencers/WrkReader.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readWrk (data, size);
    if (read.ok == ! read.error.empty())
        std::abort();
    if (! read.ok)
        return 0;
    const auto conversion = tonvik::convertWrk (read.document);
    if (! conversion.project)
        std::abort();
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.wrk", "sonar", "00", 0, 0 });
    return 0;
}
