// Any bytes as a GoatTracker song. A read document keeps the reader's limits and its order
// lists end in their end mark and a restart position before it; its conversion, when there is
// one, passes the check and the model conversion without crashing.
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/C64/GoatTrackerConversion.h"
#include "Core/Conversion/ModelConversion.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readGoatTracker (data, size);
    if (read.document.has_value() == ! read.error.empty())
        std::abort();
    if (! read.document)
        return 0;

    const auto& doc = *read.document;
    if (doc.subtunes.empty() || doc.subtunes.size() > tonvik::goattracker::maxSubtunes || doc.patterns.size() > tonvik::goattracker::maxPatterns)
        std::abort();
    for (const auto& tune : doc.subtunes)
    {
        if (tune.orders.size() != doc.voiceCount)
            std::abort();
        for (const auto& order : tune.orders)
            if (order.entries.size() < 3 || order.entries[order.entries.size() - 2] != 0xFF || order.entries.back() + 2u >= order.entries.size())
                std::abort();
    }

    const auto conversion = tonvik::convertGoatTracker (doc);
    if (! conversion.project)
    {
        if (! conversion.findings.empty())
            std::abort();
        return 0;
    }
    const auto checked = tonvik::readDawProject (*conversion.project);
    if (checked.project)
        tonvik::toProjectModel (*checked.project, nullptr, { "/fuzz/Song.sng", "c64", "00", 0, 0 });
    return 0;
}
