#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The data bytes of one event. Those of channel events and of the sequencer's note events lie
    inside the value: a sequence holds an event for every note, and a heap block for each would
    cost more than reading the file. */
class SxqBytes
{
public:
    static constexpr std::size_t insideRoom = 24;

    SxqBytes() = default;
    SxqBytes (std::initializer_list<std::uint8_t> bytes) { assign (bytes.begin(), bytes.end()); }

    void assign (const std::uint8_t* first, const std::uint8_t* last)
    {
        count = static_cast<std::size_t> (last - first);
        if (count <= insideRoom)
        {
            outside.clear();
            std::copy (first, last, inside.begin());
        }
        else
        {
            outside.assign (first, last);
        }
    }

    std::size_t size() const noexcept { return count; }
    bool empty() const noexcept { return count == 0; }
    const std::uint8_t* data() const noexcept { return count <= insideRoom ? inside.data() : outside.data(); }
    const std::uint8_t* begin() const noexcept { return data(); }
    const std::uint8_t* end() const noexcept { return data() + count; }
    std::uint8_t operator[] (std::size_t i) const noexcept { return data()[i]; }

    friend bool operator== (const SxqBytes& a, const SxqBytes& b) noexcept
    {
        return a.count == b.count && std::equal (a.begin(), a.end(), b.begin());
    }

private:
    std::size_t count = 0;
    std::array<std::uint8_t, insideRoom> inside {};
    std::vector<std::uint8_t> outside;
};

/** One event of a sequence file's track, uninterpreted. */
struct SxqEvent
{
    /** Pulses from the start of the track: the sum of the delta times up to this event. */
    std::uint32_t tick = 0;

    /** The full status byte of a channel event (also under running status), 0xF0 or 0xF7
        for system exclusive, 0xFF for a meta event. */
    std::uint8_t status = 0;

    /** The meta type for status 0xFF, else 0. */
    std::uint8_t metaType = 0;

    /** The 1 or 2 data bytes of a channel event; the payload behind the length otherwise. */
    SxqBytes data;

    bool operator== (const SxqEvent&) const = default;
};

/** A sequence file: a Standard MIDI File of format 1. */
struct SxqFile
{
    /** Pulses per quarter note, 1 to 32767. */
    std::int32_t division = 0;

    /** One event list per track chunk, in file order. */
    std::vector<std::vector<SxqEvent>> tracks;
};

struct SxqRead
{
    /** Present exactly when `error` is empty. */
    std::optional<SxqFile> file;
    std::string error;
};

/** Reads a sequence file from memory; refusals start with "sequence file is corrupt: ".
    Pure; reads only inside the buffer. */
SxqRead readSxq (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
