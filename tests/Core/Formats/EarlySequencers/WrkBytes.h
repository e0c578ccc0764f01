#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

// Cakewalk ".wrk" files built from their byte layout, for the tests and the benchmark.
namespace tonvik::test::wrk
{
using Bytes = std::vector<std::uint8_t>;

inline void le16 (Bytes& out, std::uint32_t value)
{
    out.push_back (static_cast<std::uint8_t> (value));
    out.push_back (static_cast<std::uint8_t> (value >> 8));
}

inline void le32 (Bytes& out, std::uint32_t value)
{
    le16 (out, value & 0xFFFF);
    le16 (out, value >> 16);
}

inline void append (Bytes& out, const Bytes& more)
{
    out.insert (out.end(), more.begin(), more.end());
}

inline Bytes head (std::uint8_t version = 3)
{
    Bytes out { 'C', 'A', 'K', 'E', 'W', 'A', 'L', 'K', 0x1A, 0x00, version };
    return out;
}

inline void block (Bytes& file, std::uint8_t id, const Bytes& data)
{
    file.push_back (id);
    le32 (file, static_cast<std::uint32_t> (data.size()));
    append (file, data);
}

inline Bytes ended (Bytes file)
{
    file.push_back (0xFF);
    return file;
}

/** An event of the variable form: 24-bit time, kind byte, then `rest`. */
inline Bytes event (std::uint32_t time, std::uint8_t kind, std::initializer_list<std::uint8_t> rest = {})
{
    Bytes out { static_cast<std::uint8_t> (time), static_cast<std::uint8_t> (time >> 8), static_cast<std::uint8_t> (time >> 16), kind };
    out.insert (out.end(), rest);
    return out;
}

inline Bytes note (std::uint32_t time, std::uint8_t key, std::uint8_t velocity, std::uint16_t duration, std::uint8_t channel = 0)
{
    auto out = event (time, static_cast<std::uint8_t> (0x90 | channel), { key, velocity });
    le16 (out, duration);
    return out;
}

inline Bytes joined (const std::vector<Bytes>& events)
{
    Bytes out;
    for (const auto& e : events)
        append (out, e);
    return out;
}

/** Block 0x12: a note stream of a track. */
inline Bytes stream (std::uint16_t track, const std::vector<Bytes>& events)
{
    Bytes data;
    le16 (data, track);
    le32 (data, static_cast<std::uint32_t> (events.size()));
    append (data, joined (events));
    return data;
}

/** Block 0x31: a segment with its events. */
inline Bytes segment (std::uint16_t track, std::uint32_t start, std::uint32_t id, const std::string& name, const std::vector<Bytes>& events)
{
    Bytes data;
    le16 (data, track);
    le32 (data, start);
    le32 (data, id);
    le32 (data, 0);
    data.push_back (static_cast<std::uint8_t> (name.size()));
    data.insert (data.end(), name.begin(), name.end());
    data.insert (data.end(), 20, 0);
    le32 (data, static_cast<std::uint32_t> (events.size()));
    append (data, joined (events));
    return data;
}

/** Block 0x31 of 14 bytes: a linked copy. */
inline Bytes copy (std::uint16_t track, std::uint32_t start, std::uint32_t id, std::uint32_t last = 0)
{
    Bytes data;
    le16 (data, track);
    le32 (data, start);
    le32 (data, id);
    le32 (data, last);
    return data;
}

struct Track
{
    std::uint16_t number = 0;
    std::string name;
    std::uint8_t channel = 0xFF;
    std::int8_t transpose = 0;
    std::int8_t velocityOffset = 0;
    bool muted = false;
};

/** Block 0x24 of a version-3 file. */
inline Bytes track3 (const Track& track)
{
    Bytes data;
    le16 (data, track.number);
    data.push_back (static_cast<std::uint8_t> (track.name.size()));
    data.insert (data.end(), track.name.begin(), track.name.end());
    data.insert (data.end(), 8, 0);
    data.push_back (static_cast<std::uint8_t> (track.transpose));
    data.push_back (static_cast<std::uint8_t> (track.velocityOffset));
    data.insert (data.end(), 8, 0);
    data.push_back (track.channel);
    data.push_back (track.muted ? 1 : 0);
    return data;
}

/** Block 0x01 of a version-2 file, with its two names and its flag byte. */
inline Bytes track2 (std::uint16_t number, const std::string& first, const std::string& second, std::uint8_t channel, std::uint8_t flags)
{
    Bytes data;
    le16 (data, number);
    data.push_back (static_cast<std::uint8_t> (first.size()));
    data.insert (data.end(), first.begin(), first.end());
    data.push_back (static_cast<std::uint8_t> (second.size()));
    data.insert (data.end(), second.begin(), second.end());
    data.insert (data.end(), { channel, 0, 0, 0, flags });
    return data;
}

inline Bytes resolution (std::uint16_t ticks)
{
    Bytes data;
    le16 (data, ticks);
    return data;
}

/** Block 0x0F (hundredths) or 0x04 (whole beats per minute): (time, tempo) entries. */
inline Bytes tempos (const std::vector<std::pair<std::uint32_t, std::uint16_t>>& entries)
{
    Bytes data;
    le16 (data, static_cast<std::uint32_t> (entries.size()));
    for (const auto& [time, tempo] : entries)
    {
        le32 (data, time);
        data.insert (data.end(), 4, 0);
        le16 (data, tempo);
        data.insert (data.end(), 8, 0);
    }
    return data;
}

/** Block 0x17: (bar, numerator, denominator power) entries. */
inline Bytes meters (const std::vector<std::tuple<std::uint16_t, std::uint8_t, std::uint8_t>>& entries)
{
    Bytes data;
    le16 (data, static_cast<std::uint32_t> (entries.size()));
    for (const auto& [bar, numerator, power] : entries)
    {
        le16 (data, bar);
        data.insert (data.end(), { numerator, power, 0 });
    }
    return data;
}

/** A version-3 song: one named track 1 with one stream of the given notes, resolution 120. */
inline Bytes song (const std::vector<Bytes>& notes)
{
    auto file = head();
    block (file, 0x0A, resolution (120));
    block (file, 0x24, track3 ({ 1, "Piano", 0xFF, 0, 0, false }));
    block (file, 0x12, stream (1, notes));
    block (file, 0x0F, tempos ({ { 0, 12000 } }));
    return ended (std::move (file));
}
} // namespace tonvik::test::wrk
