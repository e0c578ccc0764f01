// Any bytes as a REAPER project read for an export: one state per plugin block of the track and
// master chains, each either carried over with its settings or left with a reason, master
// blocks never usable, and never settings past the limits.
#include "Core/Formats/Reaper/ReaperDocument.h"
#include "Core/Formats/Reaper/ReaperPluginStates.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
std::size_t pluginBlocks (const tonvik::reaper::Token& chain)
{
    std::size_t count = 0;
    for (const auto& block : chain.children)
        count += block.name == "VST" || block.name == "AU" || block.name == "CLAP" || block.name == "JS" ? 1 : 0;
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto states = tonvik::readReaperPluginStates (data, size);
    const auto read = tonvik::reaper::read (std::string_view (reinterpret_cast<const char*> (data), size));
    std::size_t blocks = 0;
    if (read.document && size > 0)
        for (const auto& child : read.document->root.children)
        {
            if (child.name == "MASTERFXLIST")
                blocks += pluginBlocks (child);
            else if (child.name == "TRACK")
                for (const auto& chain : child.children)
                    if (chain.name == "FXCHAIN")
                        blocks += pluginBlocks (chain);
        }
    if (states.size() != blocks)
        std::abort();
    for (const auto& state : states)
    {
        if (state.reason.empty() == state.stateBytes.empty() || state.stateBytes.size() > 2 * tonvik::maxPluginStateBytes)
            std::abort();
        if (state.trackKey.empty() && (state.reason.empty() || ! state.pluginId.empty()))
            std::abort();
    }
    return 0;
}
