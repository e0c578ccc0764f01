/*
 * Turns a small song description into the bytes of a Pro-24 file, so that a test can start from a
 * well-formed file and damage single fields of it. The writer lays out head, pattern table, master
 * track and event lists in one growing buffer and returns to the head last, when the final size is
 * known. Multi-byte numbers are big-endian and go into space that must already exist in the
 * buffer.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <tuple>
#include <algorithm>
#include <utility>
#include <vector>

// Pro-24 songs built from their byte layout, for the tests.
namespace tonvik::test::pro24
{
using Bytes = std::vector<std::uint8_t>;

inline void put32 (Bytes& out, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[at + i] = static_cast<std::uint8_t> (value >> (24 - 8 * i));
}

inline void put16 (Bytes& out, std::size_t at, std::uint32_t value)
{
    out[at] = static_cast<std::uint8_t> (value >> 8);
    out[at + 1] = static_cast<std::uint8_t> (value);
}

struct Pattern
{
    std::uint32_t start = 0;
    std::uint32_t length = 0;
    std::string name;
    /** The list's bytes: time steps, FF s status changes, data bytes and FF 00. */
    Bytes events;
    bool settings = false;
};

struct Track
{
    std::string name;
    std::uint8_t channel = 0;
    std::vector<Pattern> patterns;
};

struct Song
{
    std::uint32_t head = 752;
    std::uint16_t tempo = 120;
    std::vector<std::pair<std::uint32_t, std::uint16_t>> tempos { { 0, 120 } };
    std::vector<Track> tracks = std::vector<Track> (24);
    /** Bytes added after the event lists. */
    std::size_t padding = 0;
};

// Addresses in the file count from this value, which stands for the first byte behind the head:
// offset 752 of a default song becomes 0x00100000.
constexpr std::uint32_t base = 0x00100000;

inline void name (Bytes& out, std::size_t at, const std::string& text)
{
    for (std::size_t i = 0; i < text.size() && i < 8; ++i)
        out[at + i] = static_cast<std::uint8_t> (text[i]);
}

/** The file: head, the table (each track's patterns before its entry), the master track,
    then the event lists; at least 1520 bytes. */
inline Bytes write (const Song& song)
{
    // Each track takes one table entry besides its patterns. 24 empty tracks give 24 entries, so
    // the master track lands at 752 + 768 = 1520 and the file has 1536 bytes.
    std::size_t entries = 0;
    for (const auto& track : song.tracks)
        entries += track.patterns.size() + 1;
    const std::size_t table = song.head;
    const std::size_t master = table + 32 * entries;
    const std::size_t lists = master + 8 * song.tempos.size() + 8;
    const auto address = [&song] (std::size_t offset) { return static_cast<std::uint32_t> (base + offset - song.head); };

    Bytes out (lists, 0);
    std::size_t entry = table;
    for (std::size_t t = 0; t < song.tracks.size(); ++t)
    {
        const auto& track = song.tracks[t];
        if (t < 24)
            out[24 + t] = track.channel;
        for (const auto& pattern : track.patterns)
        {
            put32 (out, entry, pattern.start);
            // The list is appended further down, so the buffer's current size is where it will
            // start; taken after the insert, the address would point behind the list.
            put32 (out, entry + 4, address (out.size()));
            put32 (out, entry + 8, pattern.length);
            out[entry + 14] = pattern.settings ? 0x10 : 0x80;
            out[entry + 16] = 0x80;
            out[entry + 18] = 1;
            name (out, entry + 22, pattern.name);
            out.insert (out.end(), pattern.events.begin(), pattern.events.end());
            entry += 32;
        }
        // This start value marks the entry as the track's own and closes the group of patterns
        // before it.
        put32 (out, entry, 0x0FFFFFFF);
        name (out, entry + 22, track.name);
        entry += 32;
    }
    std::size_t at = master;
    for (const auto& [time, value] : song.tempos)
    {
        put32 (out, at, time);
        out[at + 4] = 1;
        put16 (out, at + 6, value);
        at += 8;
    }
    put32 (out, at, 0x7FFFFFFF);
    put32 (out, at + 4, 0x12345678);

    // Padding has to come before the size field is written, because that field counts everything
    // behind the head.
    out.resize (std::max<std::size_t> (out.size() + song.padding, 1520), 0);
    put32 (out, 0, base);
    put32 (out, 4, static_cast<std::uint32_t> (out.size() - song.head));
    put32 (out, 12, address (master));
    put16 (out, 482, song.tempo);
    return out;
}

/** A list of notes on channel 0, one after another: key, velocity, length in ticks. */
inline Bytes notes (const std::vector<std::tuple<std::uint8_t, std::uint8_t, std::uint8_t>>& list, std::uint8_t channel = 0)
{
    Bytes out { 0xFF, static_cast<std::uint8_t> (0x90 | channel) };
    for (const auto& [key, velocity, length] : list)
    {
        // A length must stay at 127 or below to fit one time step: 12 becomes 0x8C, while 128
        // would wrap to 0. Velocity 0 ends the note, and the next one starts on the same tick.
        out.insert (out.end(), { key, velocity, static_cast<std::uint8_t> (0x80 + length), key, 0 });
    }
    out.insert (out.end(), { 0xFF, 0x00 });
    return out;
}
} // namespace tonvik::test::pro24
