/*
 * Builds the bytes that the KCS tests read. The event helpers return six bytes each, a Part
 * collects them under a track or sequence index, and write turns a Song into a head of 9424 bytes
 * followed by the event pool. Numbers of several bytes are big-endian. Tests patch the result
 * afterwards with put32 to break one rule at a time.
 */
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

// KCS and Tiger Cub files built from their byte layout, for the tests.
namespace tonvik::test::kcs
{
using Bytes = std::vector<std::uint8_t>;

// Overwrites bytes that exist already, so out must reach at least at + 4.
inline void put32 (Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t> (value >> (24 - 8 * i));
}

// The duration has 10 bits. Bits 9 and 8 take the top bits of the pitch and velocity bytes, so
// both values must stay below 128. Pitch 62, velocity 70 and duration 0x3FF end in BE C6 FF.
inline Bytes note (std::uint16_t delta, std::uint8_t channel, std::uint8_t pitch, std::uint8_t velocity, std::uint16_t duration = 0, std::uint8_t kind = 0x9)
{
    return { static_cast<std::uint8_t> (delta >> 8), static_cast<std::uint8_t> (delta), static_cast<std::uint8_t> ((kind << 4) | channel),
             static_cast<std::uint8_t> (pitch | (((duration >> 9) & 1) << 7)), static_cast<std::uint8_t> (velocity | (((duration >> 8) & 1) << 7)),
             static_cast<std::uint8_t> (duration) };
}

inline Bytes off (std::uint16_t delta, std::uint8_t channel, std::uint8_t pitch)
{
    return note (delta, channel, pitch, 0, 0, 0x8);
}

inline Bytes tempo (std::uint16_t delta, std::uint16_t tenths)
{
    return { static_cast<std::uint8_t> (delta >> 8), static_cast<std::uint8_t> (delta), 4, 0, static_cast<std::uint8_t> (tenths >> 8), static_cast<std::uint8_t> (tenths) };
}

struct Part
{
    bool sequence = false;
    std::uint32_t index = 0;
    std::string name;
    std::vector<Bytes> events;
};

struct Song
{
    std::vector<Part> parts {};
    /** Tempo and resolution of the timing block; none writes FF FF at 6944. */
    std::optional<std::pair<float, std::uint16_t>> timing {};
    bool tigerCub = false;
};

/** The KCS data (with Tiger Cub's head when asked); each part's events follow the previous one's
    in the pool. */
inline Bytes write (const Song& song)
{
    Bytes data (9424, 0);
    for (std::size_t at = 0; at < 1536; ++at)
        data[at] = 0xFF;
    std::uint32_t next = 0;
    for (const auto& part : song.parts)
    {
        // Track 3 has its first index at 524 and its last at 1292; sequence 5 has them at 20 and
        // 788.
        const auto firstAt = part.sequence ? 4 * part.index : 512 + 4 * part.index;
        put32 (data, firstAt, next);
        // The last index is inclusive: ten events from 0 give 0 and 9. A part therefore needs at
        // least one event.
        put32 (data, firstAt + 768, next + static_cast<std::uint32_t> (part.events.size()) - 1);
        next += static_cast<std::uint32_t> (part.events.size());
        const auto nameAt = (part.sequence ? 1728 : 2752) + 8 * part.index;
        std::memcpy (data.data() + nameAt, part.name.data(), std::min<std::size_t> (part.name.size(), 8));
        for (const auto& event : part.events)
            data.insert (data.end(), event.begin(), event.end());
    }
    if (song.timing)
    {
        std::uint32_t bits = 0;
        // The float's bits go through an integer so that put32 can store them big-endian on any
        // host.
        std::memcpy (&bits, &song.timing->first, 4);
        put32 (data, 7068, bits);
        data[7072] = static_cast<std::uint8_t> (song.timing->second >> 8);
        data[7073] = static_cast<std::uint8_t> (song.timing->second);
    }
    else
    {
        data[6944] = 0xFF;
        data[6945] = 0xFF;
    }
    if (! song.tigerCub)
        return data;
    Bytes file (8, 0);
    // The length leaves out the 8 bytes of the head itself.
    put32 (file, 4, static_cast<std::uint32_t> (data.size()));
    file.insert (file.end(), data.begin(), data.end());
    return file;
}
} // namespace tonvik::test::kcs
