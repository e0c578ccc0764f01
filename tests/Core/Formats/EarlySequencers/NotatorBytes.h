#pragma once

#include <cstdint>
#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

// Notator songs and pattern files built from their byte layout, for the tests.
namespace tonvik::test::notator
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t start = 7680;

inline void put32 (Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t> (value >> (24 - 8 * i));
}

/** One 6-byte event: byte 0, the kind nibble, a raw 20-bit position, byte 4 and byte 5. */
inline Bytes event (std::uint8_t first, std::uint8_t kind, std::uint32_t position, std::uint8_t fourth, std::uint8_t fifth)
{
    return { first, static_cast<std::uint8_t> ((kind << 4) | ((position >> 16) & 0x0F)), static_cast<std::uint8_t> (position >> 8),
             static_cast<std::uint8_t> (position), fourth, fifth };
}

/** A note-on and its note-off, at ticks from the pattern start. */
inline std::vector<Bytes> note (std::uint32_t at, std::uint32_t length, std::uint8_t pitch, std::uint8_t velocity = 100, std::uint8_t channel = 0)
{
    return { event (pitch, 0x9, start + at, static_cast<std::uint8_t> (velocity * 2), channel), event (pitch, 0x8, start + at + length, 0, channel) };
}

inline Bytes tempo (std::int32_t at, std::uint8_t value)
{
    return event (1, 0x7, static_cast<std::uint32_t> (static_cast<std::int32_t> (start) + at), static_cast<std::uint8_t> (value * 2), 0);
}

inline Bytes endMarker()
{
    return { 0, 0x0F, 0xFF, 0xFE, 0, 0 };
}

struct Track
{
    std::string name {};
    std::uint8_t channel = 0;
    bool settings = false;
    std::vector<Bytes> events {};
    bool ended = true;
};

/** The track record: 44 header bytes (48 when `wide`), its events and its end marker. */
inline Bytes record (const Track& track, bool wide = false)
{
    Bytes out (wide ? 48 : 44, 0);
    out[2] = 0x2C;
    out[3] = track.channel;
    out[5] = track.settings ? 1 : 0;
    for (std::size_t i = 0; i < track.name.size() && i < 8; ++i)
        out[22 + i] = static_cast<std::uint8_t> (track.name[i]);
    for (const auto& e : track.events)
        out.insert (out.end(), e.begin(), e.end());
    if (track.ended)
    {
        const auto end = endMarker();
        out.insert (out.end(), end.begin(), end.end());
    }
    return out;
}

struct Entry
{
    std::uint8_t pattern = 0;
    std::int32_t position = 0;
    std::uint8_t flags = 0;
};

struct Song
{
    std::uint8_t numerator = 4;
    std::uint16_t barTicks = 768;
    std::uint32_t tempo = 1200000;
    /** (pattern, slot, track). */
    std::vector<std::tuple<int, int, Track>> tracks;
    std::vector<Entry> arrangement;
    bool arrangementEnded = true;
};

inline Bytes write (const Song& song)
{
    Bytes out (7488, 0);
    out[0] = 0x3B;
    out[1] = 0x9E;
    out[4] = 0x06;
    out[5] = 0x50;
    out[29] = song.numerator;
    out[34] = static_cast<std::uint8_t> (song.barTicks >> 8);
    out[35] = static_cast<std::uint8_t> (song.barTicks);
    put32 (out, 1008, song.tempo);
    for (int entry = 0; entry < 1600; ++entry)
        put32 (out, 1088 + 4 * entry, 7488);
    // The offset 7488 itself means an empty slot.
    out.resize (7500, 0);
    for (const auto& [pattern, slot, track] : song.tracks)
    {
        put32 (out, 1088 + 4 * (16 * pattern + slot), static_cast<std::uint32_t> (out.size()));
        const auto bytes = record (track);
        out.insert (out.end(), bytes.begin(), bytes.end());
    }

    put32 (out, 1036, static_cast<std::uint32_t> (out.size()));
    Bytes header (44, 0);
    header[2] = 0x2C;
    out.insert (out.end(), header.begin(), header.end());
    for (const auto& entry : song.arrangement)
    {
        auto bytes = event (entry.pattern, 0, static_cast<std::uint32_t> (static_cast<std::int32_t> (start) + entry.position), 0, entry.flags);
        bytes.resize (24, 0);
        out.insert (out.end(), bytes.begin(), bytes.end());
    }
    if (song.arrangementEnded)
    {
        auto end = endMarker();
        end.resize (24, 0);
        out.insert (out.end(), end.begin(), end.end());
    }
    out.resize (std::max<std::size_t> (out.size(), 7532), 0);
    return out;
}

/** A pattern file of the given tracks. */
inline Bytes patternFile (const std::vector<Track>& tracks)
{
    Bytes out;
    for (std::size_t i = 0; i < tracks.size(); ++i)
    {
        if (i > 0)
            out.insert (out.end(), 6, 0);
        // A further track starts 12 bytes after the previous end marker, its events 48 bytes in.
        const auto bytes = record (tracks[i], i > 0);
        out.insert (out.end(), bytes.begin(), bytes.end());
    }
    return out;
}
} // namespace tonvik::test::notator
