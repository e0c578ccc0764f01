/*
 * Assembles ACID project bytes from the inside out: small functions write numbers and texts into a
 * byte vector, chunk() puts a GUID and size in front, list() groups finished chunks under a form,
 * and file() adds the outer head. The record builders start from a zeroed block of fixed size, set
 * the fields a test cares about at fixed offsets, and append texts of variable length behind it.
 * There is no shared state, so results can be nested, copied or damaged freely. Records refer to
 * one another by plain numbers and names, which the caller has to keep matching, as drumsAndKeys()
 * does.
 */
#pragma once

// Builds ACID project files in the layout the reader expects: GUID chunks with 64-bit sizes and
// 8-byte fill, lists with form GUIDs, and the records the converter reads.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tonvik::test::acid
{
using Bytes = std::vector<std::uint8_t>;

// The GUIDs are hex text in the order their bytes are stored, so guid() converts them pair by pair
// without swapping any fields.
inline constexpr const char* kRiff = "726966662e91cf11a5d628db04c10000";
inline constexpr const char* kForm = "6d071ceaa3ef784c90577f79ee252aae";
inline constexpr const char* kProject = "5a2d8fb20f23d21186af00c04f8edb8a";
inline constexpr const char* kSourceList = "5b2d8fb20f23d21186af00c04f8edb8a";
inline constexpr const char* kMidiSource = "b5c7e0971f2d46449de8c07ff6f43b3b";
inline constexpr const char* kTempo = "be3967941a398443878538bda35f409a";
inline constexpr const char* kTempoChange = "07521655f6713e4e83be9dee9c5ba303";
inline constexpr const char* kTracks = "47076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* kTrack = "48076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* kTrackHead = "49076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* kClipList = "4a076c4d1623d21186b000c04f8edb8a";
inline constexpr const char* kClip = "6a208d162123d21186b000c04f8edb8a";
inline constexpr const char* kTrackPaths = "1d54047b1c0adc4faeb3d4935206611d";
inline constexpr const char* kPath = "44030abfa7f8f44788cba63c7756ba9e";
inline constexpr const char* kAcidMeta = "5287535c45e3784f83b8551935b4c6f7";
inline constexpr const char* kMixerList = "266cd4690b7fd211871700c04f8edb8a";
inline constexpr const char* kMixer = "276cd4690b7fd211871700c04f8edb8a";
inline constexpr const char* kEnvelopeList = "5d1b70846368d21186fd00c04f8edb8a";
inline constexpr const char* kEnvelopeHead = "5b1b70846368d21186fd00c04f8edb8a";
inline constexpr const char* kEnvelope = "5c1b70846368d21186fd00c04f8edb8a";
inline constexpr const char* kBusList = "e42b0d22d37fd211871800c04f8edb8a";
inline constexpr const char* kBus = "9d74b872ab14884594a939343aeef7cc";
inline constexpr const char* kEffectChain = "f49892f79556174b9ddb19a0912d39f3";
inline constexpr const char* kTrackExtra = "246cd4690b7fd211871700c04f8edb8a";
/** Any GUID whose first four bytes are "list". */
inline constexpr const char* kList = "6c6973742f91cf11a5d628db04c10000";
/** A marker GUID around effect records. */
inline constexpr const char* kMarker = "0102030405060708090a0b0c0d0e0f10";

// Reads two digits per byte, so 32 digits give 16 bytes. A leftover odd digit is dropped, and a
// pair that does not start with a hex digit makes std::stoul throw.
inline Bytes guid (const std::string& hex)
{
    Bytes bytes;
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        bytes.push_back (static_cast<std::uint8_t> (std::stoul (hex.substr (i, 2), nullptr, 16)));
    return bytes;
}

// Writes the low `width` bytes of `value`, lowest first, and grows the buffer with zeros when the
// field reaches past its end. That growth is what lets put (bytes, 16, size, 8) extend a bare
// 16-byte GUID into a 24-byte head. Higher bytes of `value` are cut off, and `width` may be at
// most 8.
inline void put (Bytes& bytes, std::size_t at, std::uint64_t value, int width)
{
    if (bytes.size() < at + static_cast<std::size_t> (width))
        bytes.resize (at + static_cast<std::size_t> (width));
    for (int i = 0; i < width; ++i)
        bytes[at + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (value >> (8 * i));
}

// Copies the bit pattern with memcpy, since reading the float through an integer pointer would be
// undefined, and leaves the byte order to put(). 1.0f is stored as 00 00 80 3f.
inline void putF32 (Bytes& bytes, std::size_t at, float value)
{
    std::uint32_t bits;
    std::memcpy (&bits, &value, 4);
    put (bytes, at, bits, 4);
}

inline void putF64 (Bytes& bytes, std::size_t at, double value)
{
    std::uint64_t bits;
    std::memcpy (&bits, &value, 8);
    put (bytes, at, bits, 8);
}

inline void append (Bytes& bytes, const Bytes& more)
{
    bytes.insert (bytes.end(), more.begin(), more.end());
}

/** ASCII text as little-endian UTF-16 units, with a closing zero unit when asked. */
inline Bytes utf16 (const std::string& text, bool closed = false)
{
    Bytes bytes;
    for (const auto c : text)
    {
        bytes.push_back (static_cast<std::uint8_t> (c));
        bytes.push_back (0);
    }
    if (closed)
        bytes.insert (bytes.end(), { 0, 0 });
    return bytes;
}

/** A chunk with its fill; `size` overrides the stored size. */
inline Bytes chunk (const std::string& id, const Bytes& data)
{
    auto bytes = guid (id);
    // The stored size counts the 24-byte head and the data but not the fill: 6 data bytes store
    // 30, though the chunk takes up 32.
    put (bytes, 16, 24 + data.size(), 8);
    append (bytes, data);
    // Fill must come after the data and be left out of the size, or the next chunk would not start
    // on a multiple of 8.
    bytes.resize ((bytes.size() + 7) / 8 * 8);
    return bytes;
}

// The form GUID is simply the first 16 data bytes, which puts the first child at offset 40.
// Children are joined as they are, so they must be complete chunks with their fill. Without
// children the stored size is 40.
inline Bytes list (const std::string& form, const std::vector<Bytes>& children)
{
    auto data = guid (form);
    for (const auto& child : children)
        append (data, child);
    return chunk (kList, data);
}

inline Bytes file (const std::vector<Bytes>& chunks)
{
    auto bytes = guid (kRiff);
    // Reserves the size field so that the form lands at offset 24; the real value is known after
    // the chunks have been appended.
    put (bytes, 16, 0, 8);
    append (bytes, guid (kForm));
    for (const auto& c : chunks)
        append (bytes, c);
    // Unlike chunk(), this size covers the whole buffer.
    put (bytes, 16, bytes.size(), 8);
    return bytes;
}

inline Bytes projectChunk (std::uint16_t version)
{
    Bytes data (8, 0);
    put (data, 4, version, 2);
    return chunk (kProject, data);
}

inline Bytes tempoList (std::uint32_t ticks, std::uint32_t tempo, std::uint16_t numerator, std::uint16_t denominator)
{
    Bytes data (24, 0);
    put (data, 4, ticks, 4);
    put (data, 8, tempo, 4);
    put (data, 16, numerator, 2);
    put (data, 18, denominator, 2);
    // The same GUID serves as the list's form and as the id of the chunk inside it.
    return list (kTempo, { chunk (kTempo, data) });
}

// `length` changes the number stored in the first field and nothing else: the data stays 40 bytes,
// so a test can store a length that disagrees with the real one.
inline Bytes tempoChange (std::uint64_t position, std::uint32_t tempo, std::uint32_t length = 40)
{
    Bytes data (40, 0);
    put (data, 0, length, 4);
    put (data, 16, position, 8);
    put (data, 24, tempo, 4);
    return chunk (kTempoChange, data);
}

// The name follows the 56 fixed bytes. Its length at offset 28 is in bytes, not characters, and
// there is no closing zero: "Keys" stores 8.
inline Bytes head56 (const std::string& name, bool muted = false)
{
    Bytes data (56, 0);
    put (data, 0, 56, 4);
    data[8] = muted ? 2 : 0;
    const auto text = utf16 (name);
    put (data, 28, text.size(), 4);
    append (data, text);
    return chunk (kTrackHead, data);
}

// Both texts follow the 64 fixed bytes with nothing between them, so the two byte lengths alone
// tell where the media path ends and the name starts.
inline Bytes head64 (const std::string& media, const std::string& name)
{
    Bytes data (64, 0);
    put (data, 0, 64, 4);
    const auto mediaText = utf16 (media), nameText = utf16 (name);
    put (data, 32, mediaText.size(), 4);
    put (data, 36, nameText.size(), 4);
    append (data, mediaText);
    append (data, nameText);
    return chunk (kTrackHead, data);
}

struct Clip
{
    std::uint64_t position = 0;
    std::uint64_t length = 24576;
    std::uint64_t startOffset = 0;
    std::uint64_t pitchBits = 0;
    /** Makes a 144-byte record naming this path entry. */
    int pathIndex = -1;
};

inline Bytes clip (const Clip& clip)
{
    // 0 is a valid path index, so a negative value stands for "none" and selects the shorter
    // record. The index at offset 72 is written for the 144-byte form alone.
    Bytes data (clip.pathIndex >= 0 ? 144 : 112, 0);
    put (data, 16, clip.position, 8);
    put (data, 24, clip.length, 8);
    put (data, 32, clip.startOffset, 8);
    put (data, 40, clip.pitchBits, 8);
    if (clip.pathIndex >= 0)
        put (data, 72, static_cast<std::uint32_t> (clip.pathIndex), 4);
    return chunk (kClip, data);
}

inline Bytes clipList (const std::vector<Clip>& clips)
{
    std::vector<Bytes> chunks;
    for (const auto& c : clips)
        chunks.push_back (clip (c));
    return list (kClipList, chunks);
}

inline Bytes pathChunk (std::uint32_t kind, const std::string& text)
{
    Bytes data (36, 0);
    put (data, 8, kind, 4);
    const auto units = utf16 (text);
    put (data, 20, units.size(), 4);
    append (data, units);
    return chunk (kPath, data);
}

/** A list holding the fixed-time flag chunk. */
inline Bytes fixedTime (bool flag)
{
    Bytes data (32, 0);
    put (data, 8, flag ? 1 : 0, 2);
    return list (kAcidMeta, { chunk (kAcidMeta, data) });
}

// `bus` has to equal the `id` given to busRecord() for the track to point at that bus; the sample
// project uses 5 for both.
inline Bytes mixerList (std::uint32_t bus, float volume, float pan)
{
    Bytes data (20, 0);
    put (data, 8, bus, 4);
    putF32 (data, 12, volume);
    putF32 (data, 16, pan);
    return list (kMixerList, { chunk (kMixer, data) });
}

/** A neutral kind-0 envelope; `points` other than 1 makes it automate. */
inline Bytes envelope (std::uint32_t points = 1)
{
    // The record keeps its 80 bytes whatever `points` says: the count is stored, but no point data
    // follows.
    Bytes data (80, 0);
    put (data, 0, 80, 4);
    put (data, 8, 0, 4);
    putF32 (data, 16, 2.0f);
    putF32 (data, 20, 1.0f);
    put (data, 24, points, 4);
    putF32 (data, 40, 1.0f);
    return chunk (kEnvelope, data);
}

struct Effect
{
    std::string name;
    std::uint32_t bypass = 0;
};

/** Effect records between shared markers, after a chain-head marker. */
inline Bytes effectChain (const std::vector<Effect>& effects)
{
    // The layout is chain head, marker, then record and marker for each effect. Two effects
    // therefore give three markers, and an empty chain still has one.
    Bytes data = guid ("31d173380f2dd31187c000c04f8ef35f");
    append (data, guid (kMarker));
    for (const auto& effect : effects)
    {
        const auto name = utf16 (effect.name, true);
        Bytes record (8, 0);
        put (record, 0, effect.bypass, 4);
        // This length includes the closing zero unit, unlike the track names: "Delay" counts 12
        // bytes.
        put (record, 4, name.size(), 4);
        append (record, name);
        append (record, guid (kMarker));
        append (data, record);
    }
    return chunk (kEffectChain, data);
}

/** A bus record; `area` is written from offset 100 on. */
inline Bytes busRecord (std::uint32_t type, std::uint32_t id, double volume, float pan, const Bytes& area)
{
    Bytes data (100, 0);
    put (data, 8, type, 4);
    put (data, 16, id, 4);
    putF64 (data, 20, volume);
    putF32 (data, 96, pan);
    append (data, area);
    return chunk (kBus, data);
}

/** Zero unit, name, zero units, the name again, zero units, a third text. */
inline Bytes twiceNamed (const std::string& first, const std::string& second, const std::string& third = {}, int gapUnits = 1)
{
    Bytes area (2, 0);
    append (area, utf16 (first));
    area.insert (area.end(), { 0, 0 });
    append (area, utf16 (second));
    area.insert (area.end(), static_cast<std::size_t> (2 * gapUnits), 0);
    append (area, utf16 (third));
    area.insert (area.end(), { 0, 0 });
    return area;
}

struct Event
{
    std::uint32_t position = 0;
    std::uint8_t status = 0x90;
    std::uint8_t key = 60;
    std::uint8_t velocity = 100;
    std::uint32_t duration = 24576;
};

/** One length-prefixed entry. */
inline Bytes entry (const Bytes& content)
{
    Bytes bytes;
    // The prefix counts the content without itself, so 24 bytes of content take up 28.
    put (bytes, 0, content.size(), 4);
    append (bytes, content);
    return bytes;
}

// Three fixed entries of 24, 52 and 576 bytes come before the events, and the third holds the
// event count at offset 552. A group without events still writes all three, 28 + 56 + 580 = 664
// bytes.
inline Bytes eventGroup (const std::vector<Event>& events)
{
    Bytes bytes = entry (Bytes (24, 0));
    append (bytes, entry (Bytes (52, 0)));
    Bytes counted (576, 0);
    put (counted, 552, events.size(), 4);
    append (bytes, entry (counted));
    for (const auto& event : events)
    {
        Bytes data (32, 0);
        put (data, 4, event.position, 4);
        data[20] = event.status;
        data[21] = event.key;
        data[22] = event.velocity;
        put (data, 28, event.duration, 4);
        append (bytes, entry (data));
    }
    return bytes;
}

/** A MIDI source block with its three groups (and any further bytes as `tail`). */
inline Bytes midiSource (const std::string& name, const std::vector<std::vector<Event>>& groups, const Bytes& tail = {})
{
    // The name's byte length goes to offset 8 and its units follow the 60 fixed bytes. Eight zero
    // bytes then separate it from the groups.
    const auto units = utf16 (name);
    Bytes data (60, 0);
    put (data, 8, units.size(), 4);
    put (data, 20, 2, 4);
    put (data, 24, 4, 4);
    put (data, 32, 2, 4);
    append (data, units);
    data.resize (data.size() + 8, 0);
    // Writes as many groups as it is given, so a caller who wants three must pass empty ones too.
    for (const auto& group : groups)
        append (data, eventGroup (group));
    append (data, tail);
    return chunk (kMidiSource, data);
}

inline Bytes sourceList (const std::vector<Bytes>& sources)
{
    return list (kSourceList, sources);
}

/** The project of the acceptance case: an audio track "Drums" with a clip, mixer, bus and
    effect chain, a bus "Bus 1", a MIDI track "Keys" with one note. */
inline Bytes drumsAndKeys (std::uint32_t tempo = 500000, std::uint32_t ticks = 24576)
{
    // The two tracks differ on purpose in shape: this one has the longer head and keeps its clips
    // one list deeper, while "Keys" has its clip list directly below the track.
    const auto drums = list (kTrack, { head64 ("C:\\Loops\\Beat.wav", "Drums"),
                                       list (kTrackExtra, { clipList ({ { 0, 98304, 5000000 } }) }),
                                       mixerList (5, 1.0f, 0.0f),
                                       effectChain ({ { "EQ (VST3)", 0 }, { "Delay", 0 } }) });
    // Path index 0 selects the single path entry, whose text "Keys source" matches the name of the
    // MIDI source below.
    const auto keys = list (kTrack, { head56 ("Keys"), list (kTrackPaths, { pathChunk (4, "Keys source") }),
                                      clipList ({ { 0, 49152, 0, 0, 0 } }) });
    // The reader test looks up the track list by its position, so adding or moving a top-level
    // chunk here changes its expectations.
    return file ({ projectChunk (11), tempoList (ticks, tempo, 4, 4),
                   sourceList ({ midiSource ("Keys source", { { { 24576, 0x93, 60, 127, 12288 } }, {}, {} }) }),
                   list (kBusList, { busRecord (3, 5, 1.0, 0.0f, twiceNamed ("Bus 1", "Bus 1")) }),
                   list (kTracks, { drums, keys }) });
}
} // namespace tonvik::test::acid
