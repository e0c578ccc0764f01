#pragma once

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/*  Writes Reason song files from the layout the reader expects: the file head with two saved
    states, index blocks, blocks of 262,144 bytes from offset 52, the song stream (FORM "X15S"
    with its properties, FORM "REMB", BODY and "Hash") and recordings as streams of their own.
    Also the small payloads of the body's chunks. Tests, the fuzz seeds and the benchmark share
    it, so its output is checked byte by byte against the layout in a test of its own. */
namespace tonvik::test::reason
{
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint64_t blockSize = 262'144;

inline void put8 (Bytes& out, std::uint32_t value)
{
    out.push_back (static_cast<std::uint8_t> (value));
}

inline void put16 (Bytes& out, std::uint32_t value)
{
    put8 (out, value >> 8);
    put8 (out, value);
}

inline void put32 (Bytes& out, std::uint32_t value)
{
    put16 (out, value >> 16);
    put16 (out, value & 0xFFFF);
}

inline void put64 (Bytes& out, std::uint64_t value)
{
    put32 (out, static_cast<std::uint32_t> (value >> 32));
    put32 (out, static_cast<std::uint32_t> (value));
}

inline void zeros (Bytes& out, std::size_t count)
{
    out.insert (out.end(), count, 0);
}

inline void text (Bytes& out, const std::string& value)
{
    out.insert (out.end(), value.begin(), value.end());
}

/** A 32-bit length and the text. */
inline void lengthText (Bytes& out, const std::string& value)
{
    put32 (out, static_cast<std::uint32_t> (value.size()));
    text (out, value);
}

/** A seven-bits-a-byte number, most significant group first. */
inline void varNumber (Bytes& out, std::uint32_t value)
{
    std::uint8_t groups[4];
    int count = 0;
    do
    {
        groups[count++] = value & 0x7F;
        value >>= 7;
    } while (value != 0 && count < 4);
    for (int i = count - 1; i >= 0; --i)
        put8 (out, groups[i] | (i > 0 ? 0x80 : 0));
}

inline Bytes join (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

inline Bytes join (const std::vector<Bytes>& parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

/** A plain chunk with its pad byte. */
inline Bytes chunk (const std::string& id, const Bytes& payload)
{
    Bytes out;
    text (out, id);
    put32 (out, static_cast<std::uint32_t> (payload.size()));
    out.insert (out.end(), payload.begin(), payload.end());
    if (payload.size() % 2 != 0)
        put8 (out, 0);
    return out;
}

/** A FORM (or CAT / LIST) of `type` holding the given chunks. */
inline Bytes form (const std::string& type, const std::vector<Bytes>& children, const std::string& kind = "FORM")
{
    Bytes payload;
    text (payload, type);
    for (const auto& child : children)
        payload.insert (payload.end(), child.begin(), child.end());
    return chunk (kind, payload);
}

/** The 128-byte body head: the version text, then zeros. */
inline Bytes bodyHead (const std::string& version = "RS1300")
{
    Bytes out;
    text (out, version);
    zeros (out, 128 - version.size());
    return out;
}

/** The song stream: FORM "X15S" with the properties list, FORM "REMB", BODY and "Hash". */
inline Bytes songStream (const Bytes& body, const std::vector<std::pair<std::string, std::string>>& properties = {},
                         bool hash = true, bool withProperties = true)
{
    std::vector<Bytes> entries;
    for (const auto& [name, value] : properties)
    {
        Bytes id, content;
        zeros (id, 6);
        lengthText (id, name);
        lengthText (content, value);
        entries.push_back (form ("PROP", { chunk ("WWID", id), chunk ("BODY", content) }));
    }
    Bytes payload;
    text (payload, "X15S");
    if (withProperties)
    {
        const auto list = form ("WWWI", entries, "CAT ");
        payload.insert (payload.end(), list.begin(), list.end());
    }
    const auto embedded = form ("REMB", {});
    payload.insert (payload.end(), embedded.begin(), embedded.end());
    const auto bodyChunk = chunk ("BODY", body);
    payload.insert (payload.end(), bodyChunk.begin(), bodyChunk.end());
    if (hash)
    {
        const auto hashChunk = chunk ("Hash", Bytes (37, 0x11));
        payload.insert (payload.end(), hashChunk.begin(), hashChunk.end());
    }
    Bytes out;
    text (out, "FORM");
    put32 (out, static_cast<std::uint32_t> (payload.size()));
    out.insert (out.end(), payload.begin(), payload.end());
    return out;
}

/** A recording's stream: the signature, four zeros, the channels, the rate, then floats from 1024. */
inline Bytes audioStream (std::uint32_t channels, std::uint32_t rate, std::uint64_t frames)
{
    Bytes out { 0x05, 0x13, 0xA9, 0x97, 0xBC, 0x01, 0x03, 0x00, 0, 0, 0, 0 };
    put8 (out, channels);
    put32 (out, rate);
    zeros (out, 1024 - out.size());
    for (std::uint64_t i = 0; i < frames * channels; ++i)
        put32 (out, static_cast<std::uint32_t> (0x3F000000u + i % 977));
    return out;
}

/** One stream of a saved state: its bytes laid out in blocks of their own, unless `blocks`
    gives the block numbers and `length` the declared length. */
struct Stream
{
    std::uint32_t number = 1;
    Bytes bytes;
    std::optional<std::vector<std::uint64_t>> blocks {};
    std::optional<std::uint64_t> length {};
};

struct State
{
    std::uint64_t counter = 0;
    std::vector<Stream> streams;

    /** Without the state, its entry names a block that does not exist. */
    bool present = true;

    /** The index block without its eight FF bytes. */
    bool damagedIndex = false;
};

/** A song file of two saved states: the head, one index block for each state, then the blocks
    of every stream in turn. */
inline Bytes songFile (const State& a, const State& b)
{
    Bytes file;
    text (file, "X15_FILE");
    zeros (file, 44);
    std::uint64_t nextBlock = 2;
    std::vector<Bytes> dataBlocks;
    Bytes indexBlocks[2];
    const State* states[] { &a, &b };
    for (int s = 0; s < 2; ++s)
    {
        const auto& state = *states[s];
        auto& index = indexBlocks[s];
        index.assign (8, state.damagedIndex ? 0x00 : 0xFF);
        zeros (index, 4);
        for (std::size_t r = 0; r < state.streams.size(); ++r)
        {
            const auto& stream = state.streams[r];
            std::vector<std::uint64_t> numbers;
            if (stream.blocks)
            {
                numbers = *stream.blocks;
            }
            else
            {
                for (std::uint64_t at = 0; at < stream.bytes.size() || (at == 0 && numbers.empty()); at += blockSize)
                {
                    Bytes block (stream.bytes.begin() + static_cast<std::ptrdiff_t> (at),
                                 stream.bytes.begin() + static_cast<std::ptrdiff_t> (std::min<std::uint64_t> (at + blockSize, stream.bytes.size())));
                    numbers.push_back (nextBlock++);
                    dataBlocks.push_back (std::move (block));
                    if (stream.bytes.empty())
                        break;
                }
            }
            put32 (index, stream.number);
            put64 (index, stream.length.value_or (stream.bytes.size()));
            put64 (index, numbers.size());
            for (const auto number : numbers)
                put64 (index, number);
            index.insert (index.end(), { 0xC0, 0xCA, 0xC0, 0x1A });
        }
        const std::uint64_t entry = s == 0 ? 16 : 34;
        Bytes head;
        put64 (head, state.counter);
        put64 (head, state.present ? static_cast<std::uint64_t> (s) : 0xFFFFFFFFull);
        std::memcpy (file.data() + entry, head.data(), 16);
    }
    for (auto& index : indexBlocks)
    {
        index.resize (blockSize, 0);
        file.insert (file.end(), index.begin(), index.end());
    }
    for (std::size_t i = 0; i < dataBlocks.size(); ++i)
    {
        auto& block = dataBlocks[i];
        // Every block but the file's last is whole.
        if (i + 1 < dataBlocks.size())
            block.resize (blockSize, 0);
        file.insert (file.end(), block.begin(), block.end());
    }
    return file;
}

/** A file whose newest state (counter 2, entry A) holds the song and the recordings given, and
    whose older state (counter 1) holds the same song without recordings. */
inline Bytes simpleSong (const Bytes& body, const std::vector<std::pair<std::string, std::string>>& properties = {},
                         std::vector<Stream> recordings = {})
{
    State newest { 2, { Stream { 1, songStream (body, properties) } } };
    for (auto& recording : recordings)
        newest.streams.push_back (std::move (recording));
    return songFile (newest, State { 1, { Stream { 1, songStream (body, properties) } } });
}

// Payloads of the body's chunks.

inline Bytes clipHead (std::uint32_t position, std::uint32_t length, const std::string& name = {}, bool muted = false,
                       std::uint32_t loopLength = 0, bool loopOff = false)
{
    Bytes out;
    zeros (out, 5);
    put32 (out, position);
    put32 (out, length);
    zeros (out, 11);
    put8 (out, static_cast<std::uint32_t> (name.size()));
    text (out, name);
    put8 (out, muted ? 1 : 0);
    zeros (out, 3);
    put32 (out, loopLength);
    put32 (out, loopOff ? 1 : 0);
    return out;
}

struct NoteData
{
    std::uint32_t time = 0;
    std::uint32_t duration = 0;
    std::uint32_t key = 60;
    std::uint32_t velocity = 100;
    std::uint32_t marking = 0;
};

/** Notes in ascending time. */
inline Bytes noteList (const std::vector<NoteData>& notes)
{
    Bytes out;
    zeros (out, 5);
    put32 (out, static_cast<std::uint32_t> (notes.size()));
    varNumber (out, notes.empty() ? 0 : notes.front().time);
    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        put8 (out, notes[i].key);
        put8 (out, notes[i].velocity);
        varNumber (out, notes[i].duration);
        put8 (out, notes[i].marking);
        varNumber (out, i + 1 < notes.size() ? notes[i + 1].time - notes[i].time : 0);
    }
    return out;
}

struct PointData
{
    std::uint32_t distance = 0;
    std::uint32_t value = 0;
    bool extra = false;
};

inline Bytes pointList (const std::vector<PointData>& points)
{
    Bytes out;
    zeros (out, 14);
    put32 (out, static_cast<std::uint32_t> (points.size()));
    for (const auto& point : points)
    {
        varNumber (out, point.distance);
        put32 (out, point.value);
        zeros (out, 10);
        if (point.extra)
            out.back() = 1;
    }
    return out;
}

inline Bytes laneHead (std::uint8_t kind)
{
    return Bytes { 0, 0, 0, 0, 0, kind };
}

inline Bytes laneTarget (std::uint16_t target)
{
    Bytes out { 0 };
    put16 (out, target);
    return out;
}

inline Bytes trackDevice (std::uint32_t device)
{
    Bytes out;
    zeros (out, 9);
    put32 (out, device);
    return out;
}

inline Bytes description (std::uint32_t id, const std::string& name, const std::string& type)
{
    Bytes out;
    zeros (out, 6);
    put32 (out, id);
    lengthText (out, name);
    zeros (out, 9);
    lengthText (out, type);
    return out;
}

inline Bytes cable (std::uint32_t toDevice, std::uint32_t toSocket, std::uint32_t fromDevice, std::uint32_t fromSocket)
{
    Bytes out;
    zeros (out, 6);
    put32 (out, toDevice);
    put32 (out, toSocket);
    put32 (out, fromDevice);
    put32 (out, fromSocket);
    zeros (out, 4);
    return out;
}

/** A numbered parameter block of (number, value) records. */
inline Bytes numberedParameters (const std::vector<std::pair<std::uint8_t, std::int32_t>>& records)
{
    Bytes out { 0xBC, 0x03, 0, 0, 0, 60 };
    zeros (out, 120);
    put8 (out, static_cast<std::uint32_t> (records.size()));
    for (const auto& [number, value] : records)
    {
        put8 (out, number);
        put32 (out, static_cast<std::uint32_t> (value));
    }
    return out;
}

/** A "VRTG" block whose "Enabled" switch has the given type byte and value. */
inline Bytes switchBlock (std::uint8_t type, std::uint8_t value)
{
    Bytes out;
    text (out, "VRTG");
    zeros (out, 6);
    put8 (out, 7);
    text (out, "Enabled");
    put8 (out, type);
    if (type == 4)
        out.insert (out.end(), { 0, value, 0, 0 });
    else
        out.insert (out.end(), { 0, 0, 0, value });
    return out;
}

/** An entry of the plugin list: kind 0 built-in, 1 VST2, 2 VST3. */
inline Bytes pluginEntry (std::uint8_t kind, const std::string& type, const std::string& name, const std::string& vendor)
{
    Bytes out { 0xBC, 0, kind, 0, 0 };
    lengthText (out, type);
    if (kind == 0)
        zeros (out, 5);
    else
        lengthText (out, "");
    lengthText (out, "");
    lengthText (out, name);
    lengthText (out, kind == 0 ? "" : vendor);
    lengthText (out, "");
    lengthText (out, kind == 0 ? vendor : "");
    return out;
}

inline Bytes recordingInfo (std::uint32_t key, std::uint32_t stream, const std::string& name)
{
    Bytes out;
    zeros (out, 5);
    put32 (out, key);
    zeros (out, 4);
    put32 (out, stream);
    zeros (out, 12);
    lengthText (out, name);
    return out;
}

inline Bytes recordingTempo (std::uint32_t tempo)
{
    Bytes out;
    zeros (out, 10);
    put32 (out, tempo);
    zeros (out, 4);
    return out;
}

inline Bytes audioReference (std::int32_t offset, const std::string& fileName)
{
    Bytes out;
    zeros (out, 5);
    put32 (out, static_cast<std::uint32_t> (offset));
    zeros (out, 4);
    lengthText (out, fileName);
    return out;
}

inline Bytes recordingKey (std::uint32_t key)
{
    Bytes out;
    zeros (out, 5);
    put32 (out, key);
    return out;
}

inline Bytes songInfo (std::uint32_t tempo, std::uint8_t numerator, std::uint8_t denominator)
{
    Bytes out;
    zeros (out, 9);
    put32 (out, tempo);
    zeros (out, 4);
    put8 (out, numerator);
    put8 (out, denominator);
    return out;
}

// Chunks built from them.

inline Bytes noteClipChunk (const Bytes& head, const std::vector<NoteData>& notes)
{
    return form ("SNIF", { chunk ("SNIC", head), chunk ("SNTE", noteList (notes)) });
}

inline Bytes audioClipChunk (const Bytes& head, std::int32_t offset, const std::string& fileName, std::uint32_t key)
{
    return form ("SNIF", { chunk ("SNIC", head), chunk ("SASF", {}), chunk ("ACRC", audioReference (offset, fileName)),
                           chunk ("ARIT", recordingKey (key)) });
}

inline Bytes lane (std::uint8_t kind, const std::vector<Bytes>& clips, std::uint16_t target = 0)
{
    std::vector<Bytes> children { chunk ("LANC", laneHead (kind)), chunk ("LASC", laneTarget (target)) };
    children.insert (children.end(), clips.begin(), clips.end());
    return form ("LANF", children);
}

inline Bytes recordingChunk (std::uint32_t key, std::uint32_t stream, const std::string& name, std::uint32_t tempo)
{
    return form ("TREF", { chunk ("TRRI", recordingInfo (key, stream, name)), chunk ("TRTM", recordingTempo (tempo)) });
}

inline Bytes device (std::uint32_t id, const std::string& name, const std::string& type, const std::vector<Bytes>& more = {})
{
    std::vector<Bytes> children { chunk ("DESC", description (id, name, type)) };
    children.insert (children.end(), more.begin(), more.end());
    return form ("DEVI", children);
}
} // namespace tonvik::test::reason
