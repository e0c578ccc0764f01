// Any bytes as a gzip file: the result is bytes or an error, never both.
#include "Core/Bytes/GzipReader.h"
#include "Core/Bytes/UnpackLimit.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto result = tonvik::unpackGzip (data, size);
    if (result.bytes.has_value() != result.error.empty())
        std::abort();
    if (result.bytes && result.bytes->size() > tonvik::unpackLimitBytes)
        std::abort();
    return 0;
}
