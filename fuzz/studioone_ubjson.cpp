// Any bytes as a UBJSON entry of a Studio One song: exactly one of value and error, and an
// error that names a byte inside the input or just past it.
#include "Core/Formats/StudioOne/Ubjson.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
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
    return 0;
}
