#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

/*  The records of GarageBand's older Mac song (songVersionNumber 8), back to back after the
    song's settings and a table of u32 places of a length not stored. Integers little-endian.

      0   u16 the record's size; ED 99 instead when the size is the u32 at 4

    An event sequence's record (814 bytes or more) ends the way the current layout's sequence
    payload does, shifted by 510 bytes: 06 8A at 698 (00 8A on some). Its events follow it, in the current
    layout's 16-byte units, up to the end record (whose first byte may be 00 in place of F1).
    A group of editor definitions is one record whose size spans all its rows. */
namespace tonvik::logic
{
struct OlderRecord
{
    std::size_t at = 0, size = 0;

    /** Where a sequence's events begin and end (behind the end record); both 0 otherwise. */
    std::size_t eventsAt = 0, eventsEnd = 0;

    bool isSequence() const { return eventsEnd != 0; }
};

/** The records from the first event sequence after the settings up to the first record whose
    size does not fit; none when no sequence lies there. Pure. */
std::vector<OlderRecord> olderRecords (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik::logic
