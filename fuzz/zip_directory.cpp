// Any bytes as a zip archive: the listing must end in entries or an error, and every listed
// name must survive the file-name rule.
#include "Core/Bytes/SafeEntryFileName.h"
#include "Core/Bytes/ZipReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto directory = tonvik::readZipDirectory (data, size);
    if (! directory.error.empty() && ! directory.entries.empty())
        std::abort();

    for (const auto& entry : directory.entries)
    {
        if (directory.find (entry.name) != &entry)
            std::abort(); // names are unique, so each finds itself
        if (const auto name = tonvik::safeEntryFileName (entry.name); name && name->empty())
            std::abort();
    }
    return 0;
}
