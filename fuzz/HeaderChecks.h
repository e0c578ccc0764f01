#pragma once

// What every audio header reader must hold to, whatever the bytes: a whole file never asks for
// more; a prefix answers as the whole file does or asks for more than it has and no more than
// the file holds; a success names a format, channels and a rate. Prefixes are copied into
// buffers of exactly their size so that a read past them is caught.

#include "Core/AudioFiles/AudioHeaders.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

namespace fuzzing
{
using Reader = std::string (*) (const std::uint8_t*, std::uint64_t, std::uint64_t, tonvik::AudioHeader&, std::uint64_t&);

inline std::string readPrefix (Reader reader, const std::vector<std::uint8_t>& file, std::size_t have,
                               tonvik::AudioHeader& header, std::uint64_t& needed)
{
    const std::vector<std::uint8_t> prefix (file.begin(), file.begin() + static_cast<std::ptrdiff_t> (have));
    static const std::uint8_t nothing = 0;
    return reader (prefix.empty() ? &nothing : prefix.data(), prefix.size(), file.size(), header, needed);
}

inline void checkReader (Reader reader, const std::vector<std::uint8_t>& file, std::size_t firstPrefix)
{
    tonvik::AudioHeader whole;
    std::uint64_t needed = 0;
    const auto error = readPrefix (reader, file, file.size(), whole, needed);
    if (needed != 0)
        std::abort();
    if (error.empty() && (whole.format.empty() || whole.encoding.empty() || whole.channels <= 0 || whole.sampleRate == 0))
        std::abort();

    auto have = std::min (firstPrefix, file.size());
    for (;;)
    {
        tonvik::AudioHeader header;
        const auto prefixError = readPrefix (reader, file, have, header, needed);
        if (needed == 0)
        {
            if (prefixError != error || header != (error.empty() ? whole : tonvik::AudioHeader {}))
                std::abort();
            return;
        }
        if (needed <= have || needed > file.size() || prefixError.empty() || header != tonvik::AudioHeader {})
            std::abort();
        have = static_cast<std::size_t> (needed);
    }
}

/** The first prefix to try, chosen by the input so that the fuzzer explores many. */
inline std::size_t firstPrefixOf (const std::uint8_t* data, std::size_t size)
{
    return size < 2 ? 0 : static_cast<std::size_t> (data[size - 1]) * 16 + data[size - 2];
}

/** The input behind the four bytes of `magic`, checked as a compressed audio file that
    starts with them. */
inline void checkCompressedAfter (const char (&magic)[5], const std::uint8_t* data, std::size_t size)
{
    std::vector<std::uint8_t> file (magic, magic + 4);
    file.insert (file.end(), data, data + size);
    checkReader (tonvik::readCompressedAudioHeader, file, firstPrefixOf (data, size));
}
} // namespace fuzzing
