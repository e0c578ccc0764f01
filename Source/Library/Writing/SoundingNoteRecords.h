#pragma once

#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>

namespace tonvik
{
/** One record of a sounding-notes packet with its numbers read. */
struct SoundingNoteRecord
{
    /** Ticks, not negative. */
    std::int64_t time = 0;
    std::int64_t duration = 0;

    /** 0 to 127. */
    std::int32_t key = 0;

    /** 0 to 15; none when the record has none. */
    std::optional<std::int32_t> channel;

    /** The velocity text as stored, a view into the packet; empty when the record has none. */
    std::string_view vel;
};

namespace soundingNoteRecords
{
    /** How many decimal digits `value` has. */
    constexpr std::size_t digitsOf (std::uint64_t value)
    {
        std::size_t digits = 1;
        for (; value >= 10; value /= 10)
            ++digits;
        return digits;
    }

    /** A stored field read as a whole decimal number from 0 to `high`: an optional minus and
        digits, nothing else, within 64 bits ("-0" is 0). -1 for anything else. */
    template <std::uint64_t high>
    std::int64_t storedNumber (const std::uint8_t* text, std::size_t size) noexcept
    {
        static_assert (high <= std::uint64_t (std::numeric_limits<std::int64_t>::max()));
        const bool negative = size > 0 && text[0] == '-';
        std::size_t i = negative ? 1 : 0;
        if (i == size)
            return -1;
        std::uint64_t value = 0;
        // Fewer digits than `high` has cannot pass it, so the common short field is read
        // without a check per digit.
        if (size - i < digitsOf (high))
        {
            for (; i < size; ++i)
            {
                const auto digit = std::uint64_t (text[i]) - '0';
                if (digit > 9)
                    return -1;
                value = value * 10 + digit;
            }
        }
        else
        {
            for (; i < size; ++i)
            {
                const auto digit = std::uint64_t (text[i]) - '0';
                if (digit > 9 || value > high / 10)
                    return -1;
                value = value * 10 + digit;
                if (value > high)
                    return -1;
            }
        }
        return negative && value != 0 ? -1 : std::int64_t (value);
    }

    /** One text field of a record, its bytes left in the packet. */
    struct Field
    {
        const std::uint8_t* text = nullptr;
        std::size_t size = 0;
    };

    /** Takes the field at `at`; false when its bytes run past `end`. */
    inline bool nextField (const std::uint8_t*& at, const std::uint8_t* end, Field& field) noexcept
    {
        if (at == end || std::size_t (end - at - 1) < *at)
            return false;
        field.size = *at++;
        field.text = at;
        at += field.size;
        return true;
    }
} // namespace soundingNoteRecords

/** Walks a sounding-notes packet (a notes packet "TVNP" whose texts are integers) in one pass
    straight over its bytes: after its frame is checked, `begin (room)` with the most records
    the bytes can hold, then `take (index, record)` for each record in order up to the first
    whose numbers are out of range. Returns the error text, empty when the packet was read
    whole: the notes reader's messages in its order, and a damaged record anywhere before a
    note out of range ("sounding note N is out of range"). What was taken is of no use after
    an error. */
template <typename Begin, typename Take>
std::string walkSoundingNotes (const std::uint8_t* bytes, std::size_t length, Begin&& begin, Take&& take)
{
    // Numbers read from the bytes in place: texts per field, or a general parse per number,
    // were most of what loading a large clip cost.
    using soundingNoteRecords::Field;
    using soundingNoteRecords::nextField;
    using soundingNoteRecords::storedNumber;
    std::uint32_t count = 0;
    if (auto error = checkNotesFrame (bytes, length, count); ! error.empty())
        return error;

    constexpr auto anyTicks = std::uint64_t (std::numeric_limits<std::int64_t>::max());
    const auto* at = bytes + packet::headerBytes;
    const auto* const end = bytes + length - packet::checksumBytes;
    // Every record takes at least the smallest record's bytes, so a forged count never makes
    // room for more than the bytes can hold.
    begin (std::min<std::size_t> (count, std::size_t (end - at) / smallestNotesRecord));
    std::optional<std::uint32_t> firstOutOfRange;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        Field time, duration, key, vel, channel;
        if (! nextField (at, end, time) || ! nextField (at, end, duration) || ! nextField (at, end, key)
            || ! nextField (at, end, vel) || ! nextField (at, end, channel))
            return "packet ends inside note " + std::to_string (i);
        if (time.size == 0 || duration.size == 0 || key.size == 0)
            return "note " + std::to_string (i) + " misses time, duration or key";
        if (firstOutOfRange)
            continue;

        SoundingNoteRecord record;
        record.time = storedNumber<anyTicks> (time.text, time.size);
        record.duration = storedNumber<anyTicks> (duration.text, duration.size);
        record.key = (std::int32_t) storedNumber<127> (key.text, key.size);
        const auto midiChannel = channel.size == 0 ? 0 : storedNumber<15> (channel.text, channel.size);
        if (record.time < 0 || record.duration < 0 || record.key < 0 || midiChannel < 0)
        {
            firstOutOfRange = i;
            continue;
        }
        if (channel.size != 0)
            record.channel = (std::int32_t) midiChannel;
        record.vel = { reinterpret_cast<const char*> (vel.text), vel.size };
        take (i, record);
    }
    if (at != end)
        return "packet has " + std::to_string (end - at) + " bytes after the last note";
    if (firstOutOfRange)
        return "sounding note " + std::to_string (*firstOutOfRange) + " is out of range";
    return {};
}
} // namespace tonvik
