// Any bytes as a zip archive: every listed entry is extracted, and what comes out must be
// exactly as large as the directory says.
#include "Core/Bytes/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto directory = tonvik::readZipDirectory (data, size);
    if (! directory.error.empty())
    {
        // A broken archive must fail extraction the same way.
        if (tonvik::readZipEntry (data, size, "project.xml").error != directory.error)
            std::abort();
        return 0;
    }

    for (const auto& entry : directory.entries)
    {
        const auto content = tonvik::readZipEntry (data, size, entry.name);
        if (content.bytes.has_value() != content.error.empty())
            std::abort();
        if (content.bytes && content.bytes->size() != entry.size)
            std::abort();
    }
    return 0;
}
