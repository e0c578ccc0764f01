// Any bytes as a Studio One song read for an export: one state per device of the song, each
// either carried over with its settings or left with a reason, and never settings past the limit.
#include "Core/Formats/StudioOne/StudioOnePluginStates.h"
#include "Core/Formats/StudioOne/StudioOneReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto states = tonvik::readStudioOnePluginStates (data, size);
    const auto read = tonvik::readStudioOne (data, size);
    if (states.size() != (read.document ? read.document->devices.size() : 0))
        std::abort();
    for (const auto& state : states)
        if (state.reason.empty() == state.stateBytes.empty() || state.stateBytes.size() > 2 * tonvik::maxPluginStateBytes)
            std::abort();
    return 0;
}
