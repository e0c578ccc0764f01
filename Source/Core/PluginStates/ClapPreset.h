#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Writes the program's own .clap-preset: "clap", the id's length n (32-bit big-endian), the
    CLAP id (without "clap:") and the plugin's state bytes to the end. The id and the state must
    not be empty. On success `out` is replaced by the file; else it is untouched. */
bool writeClapPreset (std::string_view pluginId, std::span<const std::uint8_t> state, std::vector<std::uint8_t>& out);

/** Reads a .clap-preset: on success `pluginIdOut` is the id (possibly empty) and
    `stateOffsetOut` is 8 + n, where the state begins (it runs to the end, possibly empty). */
bool readClapPreset (const std::uint8_t* bytes, std::size_t size, std::string& pluginIdOut, std::size_t& stateOffsetOut);
} // namespace tonvik
