#pragma once

// Runs the audio header reader on test bytes and keeps everything it says.

#include "Core/AudioFiles/AudioHeaders.h"

#include "ArchiveFixtures.h"

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>

namespace tonvik::test
{
struct HeaderProbe
{
    std::string error;
    AudioHeader header;
    std::uint64_t needed = 0;
};

/** The reader over the first `have` bytes (all when not given), copied into a buffer of exactly
    that size so that a read past the prefix is caught by the sanitizers. */
inline HeaderProbe probeHeader (const Bytes& file, std::optional<std::size_t> have = std::nullopt)
{
    const auto prefixLength = std::min (have.value_or (file.size()), file.size());
    const Bytes prefix (file.begin(), file.begin() + static_cast<std::ptrdiff_t> (prefixLength));
    static const std::uint8_t nothing = 0;
    HeaderProbe probe;
    probe.error = readAudioHeader (prefix.empty() ? &nothing : prefix.data(), prefix.size(), file.size(), probe.header, probe.needed);
    return probe;
}

/** What a growing read gets: start with `first` bytes, then take exactly what is asked for. */
inline HeaderProbe probeGrowing (const Bytes& file, std::size_t first)
{
    auto have = std::min (first, file.size());
    auto probe = probeHeader (file, have);
    while (probe.needed != 0)
    {
        if (probe.needed <= have || probe.needed > file.size())
        {
            probe.error = "asked for " + std::to_string (probe.needed) + " bytes with " + std::to_string (have) + " of "
                        + std::to_string (file.size()) + " read";
            break;
        }
        have = probe.needed;
        probe = probeHeader (file, have);
    }
    return probe;
}
} // namespace tonvik::test

namespace tonvik
{
inline std::ostream& operator<< (std::ostream& out, const AudioHeader& h)
{
    return out << "{" << h.format << ", " << h.encoding << ", frames " << h.frames << ", channels " << h.channels
               << ", rate " << h.sampleRate << ", bits " << h.bitsPerSample << "}";
}
} // namespace tonvik
