// Any bytes as an FL Studio, MorningDAW, Reason and Sonar project, read for the plugin settings an
// export carries. Each reader gives nothing for what is no such project and one state per device
// otherwise; every state is either usable, with bytes, or has a reason and no bytes.
#include "Core/Formats/FlStudio/FlDevices.h"
#include "Core/Formats/FlStudio/FlPluginStates.h"
#include "Core/Formats/MorningDaw/MdPluginStates.h"
#include "Core/Formats/Reason/ReasonPluginStates.h"
#include "Core/Formats/Sonar/SonarPluginStates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
void checkStates (const std::vector<tonvik::ExportPluginState>& states)
{
    for (const auto& state : states)
        if (state.reason.empty() == state.stateBytes.empty() || state.stateBytes.size() > 2 * tonvik::maxPluginStateBytes)
            std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto fl = tonvik::readFlStudioPluginStates (data, size);
    checkStates (fl);
    const auto read = tonvik::readFlStudio (data, size);
    const auto devices = read.document ? tonvik::flstudio::readFlStudioDevices (*read.document, data, size, nullptr).size() : 0;
    if (fl.size() != devices)
        std::abort();

    checkStates (tonvik::readMorningDawPluginStates (data, size));
    checkStates (tonvik::readReasonPluginStates (data, size));
    checkStates (tonvik::readSonarPluginStates (data, size));
    return 0;
}
