#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace tonvik
{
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

    /** The 1 or 2 data bytes of a channel event; the payload behind the length otherwise. It
        lies in the buffer read, as a sequence holds hundreds of thousands of small events. */
    std::span<const std::uint8_t> data;

    bool operator== (const SxqEvent& other) const
    {
        return tick == other.tick && status == other.status && metaType == other.metaType
               && std::equal (data.begin(), data.end(), other.data.begin(), other.data.end());
    }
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
    Pure; reads only inside the buffer, which must outlive the file its events point into. */
SxqRead readSxq (const std::uint8_t* bytes, std::size_t length);
} // namespace tonvik
