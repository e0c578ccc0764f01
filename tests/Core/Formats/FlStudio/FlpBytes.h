#pragma once

// FL Studio project files built in code, event by event, with the record layouts the reader
// expects: notes of 24 bytes, playlist items of 32 bytes, mixer parameters of 12 bytes.

#include "Core/ArchiveFixtures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik::test
{
/** An event stream behind an "FLhd" header. */
class Flp
{
public:
    explicit Flp (std::uint16_t ppq = 96) : ppq (ppq) {}

    /** An event of a fixed-size id below 192: 1, 2, 4 bytes by its range (3 for 172). */
    Flp& event (std::uint8_t id, std::uint32_t value)
    {
        EXPECT_LT (id, 192) << "ids from 192 on carry a length";
        events.push_back (id);
        const int size = id == 172 ? 3 : id < 64 ? 1 : id < 128 ? 2 : 4;
        for (int i = 0; i < size; ++i)
            events.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
        return *this;
    }

    /** An event of id 192 or above with its length prefix. */
    Flp& data (std::uint8_t id, const Bytes& data)
    {
        events.push_back (id);
        for (auto size = data.size();; size >>= 7)
        {
            events.push_back (static_cast<std::uint8_t> ((size & 0x7f) | (size >= 0x80 ? 0x80 : 0)));
            if (size < 0x80)
                break;
        }
        appendBytes (events, data);
        return *this;
    }

    /** A single-byte text with its closing zero. */
    Flp& text (std::uint8_t id, std::string_view text)
    {
        auto bytes = bytesOf (text);
        bytes.push_back (0);
        return data (id, bytes);
    }

    /** An ASCII text as UTF-16LE with its closing zero unit. */
    Flp& utf16 (std::uint8_t id, std::string_view text)
    {
        Bytes bytes;
        for (const char c : text)
            put16 (bytes, static_cast<std::uint8_t> (c));
        put16 (bytes, 0);
        return data (id, bytes);
    }

    Flp& version (std::string_view text) { return this->text (199, text); }

    /** Raw stream bytes, for events the builder cannot make. */
    Flp& raw (const Bytes& bytes)
    {
        appendBytes (events, bytes);
        return *this;
    }

    Bytes bytes() const
    {
        auto out = bytesOf ("FLhd");
        put32 (out, 6);
        put16 (out, 0);
        put16 (out, 0);
        put16 (out, ppq);
        appendBytes (out, bytesOf ("FLdt"));
        put32 (out, static_cast<std::uint32_t> (events.size()));
        appendBytes (out, events);
        return out;
    }

private:
    std::uint16_t ppq;
    Bytes events;
};

/** A 24-byte note record. */
inline Bytes flNote (std::uint32_t position, std::uint16_t channel, std::uint32_t length, std::uint8_t key,
                     std::uint8_t velocity, std::uint8_t release = 64, std::uint16_t flags = 0x4000)
{
    Bytes out;
    put32 (out, position);
    put16 (out, flags);
    put16 (out, channel);
    put32 (out, length);
    out.resize (24, 0);
    out[12] = key;
    out[18] = release;
    out[21] = velocity;
    return out;
}

/** A 32-byte playlist record; offsets in milliseconds, -1 for none. */
inline Bytes flItem (std::uint32_t position, std::uint16_t base, std::uint16_t item, std::uint32_t length, bool muted = false,
                     float startOffset = -1.0f, float endOffset = -1.0f)
{
    Bytes out;
    put32 (out, position);
    put16 (out, base);
    put16 (out, item);
    put32 (out, length);
    out.resize (24, 0);
    if (muted)
        out[19] = 0x20;
    put32 (out, std::bit_cast<std::uint32_t> (startOffset));
    put32 (out, std::bit_cast<std::uint32_t> (endOffset));
    return out;
}

/** A 12-byte controller point. */
inline Bytes flPoint (std::uint32_t position, std::uint8_t kind, std::uint8_t mode, std::uint8_t channel, std::int32_t value,
                      std::uint8_t flags = 0)
{
    Bytes out;
    put32 (out, position);
    out.insert (out.end(), { kind, mode, channel, flags });
    put32 (out, static_cast<std::uint32_t> (value));
    return out;
}

/** A 12-byte mixer parameter record. */
inline Bytes flParameter (std::uint8_t parameter, std::uint16_t target, std::int32_t value)
{
    Bytes out (4, 0);
    out.push_back (parameter);
    out.push_back (0);
    put16 (out, target);
    put32 (out, static_cast<std::uint32_t> (value));
    return out;
}

/** A wrapped plugin's data in its record form: a kind word, then each record as u32 id,
    u64 length and its bytes. */
inline Bytes flWrapperRecords (const std::vector<std::pair<std::uint32_t, Bytes>>& records)
{
    Bytes out;
    put32 (out, 10);
    for (const auto& [id, payload] : records)
    {
        put32 (out, id);
        put64 (out, payload.size());
        appendBytes (out, payload);
    }
    return out;
}

inline Bytes operator+ (Bytes a, const Bytes& b)
{
    appendBytes (a, b);
    return a;
}

/** A song of two channels, one pattern on both placed once, a marker and a marker of another kind. */
inline Bytes twoChannelSong()
{
    return Flp (96)
        .version ("20.8.4.2576")
        .event (156, 120000)
        .event (17, 4)
        .event (18, 4)
        .event (64, 0)
        .event (21, 0)
        .utf16 (203, "Kick")
        .event (64, 1)
        .event (21, 0)
        .utf16 (203, "Bass")
        .event (65, 1)
        .utf16 (193, "Intro")
        .data (224, flNote (0, 0, 96, 60, 100, 64) + flNote (96, 1, 48, 64, 128, 0))
        .data (233, flItem (384, 20480, 20481, 384))
        .event (148, 768)
        .utf16 (205, "Drop")
        .event (148, 0x5000000)
        .bytes();
}
} // namespace tonvik::test
