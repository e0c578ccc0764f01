// Any bytes as a UBJSON entry of a Studio One song: exactly one of value and error, an error
// that names a byte inside the input or just past it, and a walk over the entry that accepts it
// exactly when the read does.
#include "Core/Formats/StudioOne/Ubjson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readUbjson (data, size);
    if (read.value.has_value() == ! read.error.empty())
        std::abort();
    if (! read.error.empty())
    {
        const auto at = read.error.rfind (" at byte ");
        if (at == std::string::npos || std::stoull (read.error.substr (at + 9)) > size)
            std::abort();
    }
    tonvik::UbjsonWalk walk (data, size);
    std::uint8_t marker = 0;
    std::optional<double> number;
    const bool walked = walk.marker (marker) && walk.number (marker, 0, number) && walk.atEnd();
    if (walked != read.value.has_value())
        std::abort();
    return 0;
}
