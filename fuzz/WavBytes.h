#pragma once

// Builds the WAV files that the decoder targets feed to the decoders.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace fuzzing
{
inline void put (std::vector<std::uint8_t>& out, std::uint32_t value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

inline void tag (std::vector<std::uint8_t>& out, std::string_view id)
{
    out.insert (out.end(), id.begin(), id.end());
}

/** "RIFF", "WAVE", the fmt body, a fact chunk when given, and the data chunk. */
inline std::vector<std::uint8_t> wavOf (const std::vector<std::uint8_t>& fmt, std::optional<std::uint32_t> fact,
                                        const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file;
    tag (file, "RIFF");
    put (file, 0, 4);
    tag (file, "WAVE");
    tag (file, "fmt ");
    put (file, static_cast<std::uint32_t> (fmt.size()), 4);
    file.insert (file.end(), fmt.begin(), fmt.end());
    if (fact)
    {
        tag (file, "fact");
        put (file, 4, 4);
        put (file, *fact, 4);
    }
    tag (file, "data");
    put (file, static_cast<std::uint32_t> (size), 4);
    file.insert (file.end(), data, data + size);
    return file;
}
} // namespace fuzzing
