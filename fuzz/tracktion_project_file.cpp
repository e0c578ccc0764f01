// Any bytes as a Tracktion project catalogue: a catalogue comes back exactly when no error does,
// its items are wave files of finite, non-negative lengths with distinct ids, and each of them
// resolves through its own address.
#include "Core/Formats/Tracktion/TracktionProjectFile.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <set>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readTracktionProjectFile (data, size);
    if (read.file.has_value() == ! read.error.empty())
        std::abort();
    if (! read.file)
        return 0;
    std::set<std::uint32_t> ids;
    for (const auto& item : read.file->items)
    {
        if (item.type != "wave" || ! std::isfinite (item.length) || item.length < 0 || ! ids.insert (item.id).second)
            std::abort();
        char address[32];
        std::snprintf (address, sizeof (address), "%x/%x", read.file->projectId, item.id);
        const auto found = tonvik::resolveTracktionCatalogSource (*read.file, address);
        if (! found || found->path.find ('\\') != std::string::npos)
            std::abort();
    }
    return 0;
}
