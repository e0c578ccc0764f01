// Any bytes as an Audition session read for an export: one plugin state per device, each either
// carried over with its settings or left with a reason, and never settings past the limit.
#include "Core/Formats/Audition/AuditionDevices.h"
#include "Core/Formats/Audition/AuditionSessionReader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto states = tonvik::readAuditionPluginStates (data, size);
    const auto read = tonvik::readAuditionSession (data, size);
    const auto devices = read.session ? tonvik::auditionDevices (*read.session).size() : 0;
    if (states.size() != devices)
        std::abort();
    for (const auto& state : states)
        if (state.reason.empty() == state.stateBytes.empty() || state.stateBytes.size() > 2 * tonvik::maxPluginStateBytes)
            std::abort();
    return 0;
}
