#include "Core/PluginStates/ClapPreset.h"

#include "Core/Bytes/BigEndian.h"

#include <cstring>

namespace tonvik
{
namespace
{
constexpr std::size_t headBytes = 8;
} // namespace

bool writeClapPreset (std::string_view pluginId, std::span<const std::uint8_t> state, std::vector<std::uint8_t>& out)
{
    if (pluginId.empty() || std::uint64_t { pluginId.size() } > 0xFFFFFFFFull || state.empty())
        return false;

    std::vector<std::uint8_t> file;
    file.reserve (headBytes + pluginId.size() + state.size());
    appendTag (file, "clap");
    appendBe32 (file, static_cast<std::uint32_t> (pluginId.size()));
    file.insert (file.end(), pluginId.begin(), pluginId.end());
    file.insert (file.end(), state.begin(), state.end());
    out = std::move (file);
    return true;
}

bool readClapPreset (const std::uint8_t* bytes, std::size_t size, std::string& pluginIdOut, std::size_t& stateOffsetOut)
{
    if (bytes == nullptr || size < headBytes || std::memcmp (bytes, "clap", 4) != 0)
        return false;
    const auto idBytes = readBe32 (bytes + 4);
    if (idBytes > size - headBytes)
        return false;

    pluginIdOut.assign (reinterpret_cast<const char*> (bytes + headBytes), idBytes);
    stateOffsetOut = headBytes + idBytes;
    return true;
}
} // namespace tonvik
