// Any bytes as a DAWproject archive read for an export: an error and no states, or states that
// each carry settings or a reason (or the note that the plugin has none), within the limits.
#include "Core/DawTree/DawProjectPluginStates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readDawProjectPluginStates (data, size);
    if (! read.error.empty() && ! read.states.empty())
        std::abort();

    std::uint64_t total = 0;
    for (const auto& state : read.states)
    {
        if (! state.stateBytes.empty() && ! state.reason.empty())
            std::abort();
        if (state.stateBytes.size() > tonvik::maxPluginStateBytes)
            std::abort();
        total += state.stateBytes.size();
    }
    if (total > tonvik::maxPluginStatesTotalBytes)
        std::abort();
    return 0;
}
