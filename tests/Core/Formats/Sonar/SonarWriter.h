/*
 * Builds whole project files in memory from the inside out: content is made first, and block()
 * then puts a head around it whose size is already known. Integers and floating-point values go
 * through put(), lowest byte first. Clip records and plugin states are made beforehand and handed
 * over as finished bytes, which write() joins with the tables into one file. The record builders
 * reach fixed offsets by resizing the vector up to the next field, so a field added in a gap must
 * still end before the offset of the following resize.
 */
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/*  Writes Sonar project files from their layout, for the tests: 12-byte block heads (u64 size,
    u32 id), both banners, the header group and version record, the body with its maps, tracks,
    strips and audio tables, and the index of the newer form. No public Sonar project exists. */
namespace tonvik::test::sonar
{
using Bytes = std::vector<std::uint8_t>;

// Appends the low `width` bytes of the value, lowest first, and drops the rest: 0x1234 with width
// 2 gives 34 12. The width must not exceed 8, since shifting a 64-bit value by 64 is undefined.
inline void put (Bytes& out, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

// Copies the bit pattern into an integer with memcpy, as reading it through a cast pointer would
// break the aliasing rules. 1.0 comes out as six zero bytes, F0 and 3F.
inline void putDouble (Bytes& out, double value)
{
    std::uint64_t word;
    std::memcpy (&word, &value, 8);
    put (out, word, 8);
}

inline void putFloat (Bytes& out, float value)
{
    std::uint32_t word;
    std::memcpy (&word, &value, 4);
    put (out, word, 4);
}

// `more` must not be `out` itself: inserting a vector's own range into it is undefined.
inline void append (Bytes& out, const Bytes& more)
{
    out.insert (out.end(), more.begin(), more.end());
}

// Writes the bare characters, with neither length nor terminator. Callers whose field needs one of
// these write it themselves.
inline void appendText (Bytes& out, const std::string& text)
{
    out.insert (out.end(), text.begin(), text.end());
}

/** A length-prefixed text with its terminator counted in the length. */
inline Bytes lengthText (const std::string& text)
{
    // Sized at once: g++ 12 takes a text inserted after a grown vector for an overflow.
    Bytes out (4 + text.size() + 1, 0);
    // "Comp" has length 5 and takes nine bytes: 05 00 00 00, the four letters and 00.
    const auto length = static_cast<std::uint32_t> (text.size() + 1);
    for (int i = 0; i < 4; ++i)
        out[static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (length >> (8 * i));
    // The copy stops one byte short of the end, so the zero from the construction stays as the
    // terminator.
    std::copy (text.begin(), text.end(), out.begin() + 4);
    return out;
}

// The size counts the head too: an empty block says 12, one with 5 bytes of content says 17. Each
// level of nesting therefore moves the content 12 bytes further, which write() adds up for its
// index.
inline Bytes block (std::uint32_t id, const Bytes& content = {})
{
    Bytes out;
    put (out, content.size() + 12, 8);
    put (out, id, 4);
    append (out, content);
    return out;
}

// Overwrites bytes in place, for example in a finished file, and does not grow the vector. The
// range from `at` to `at + width` must already exist, because the index is not checked.
inline void writeAt (Bytes& bytes, std::size_t at, std::uint64_t value, int width)
{
    for (int i = 0; i < width; ++i)
        bytes[at + i] = static_cast<std::uint8_t> (value >> (8 * i));
}

// ---- clip records ----

struct Event
{
    std::int32_t time = 0;
    std::uint8_t status = 0x90;
    std::uint8_t first = 60;
    std::uint8_t second = 100;
    std::uint32_t duration = 480;
};

// The channel goes into the low four bits of the status, so channel 3 gives 0x93. It must stay
// within 0 to 15, or its higher bits mix with the message kind.
inline Event note (std::int32_t time, std::uint8_t key, std::uint8_t velocity, std::uint32_t duration, std::uint8_t channel = 0)
{
    return { time, static_cast<std::uint8_t> (0x90 | channel), key, velocity, duration };
}

inline Bytes eventBytes (const Event& e)
{
    Bytes out { 0 };
    put (out, static_cast<std::uint32_t> (e.time), 4);
    for (const std::uint8_t byte : { std::uint8_t { 0xFF }, std::uint8_t { 0xFF }, e.status, e.first, e.second })
        out.push_back (byte);
    // Ten bytes are common to all events; the tail depends on the upper half of the status. A note
    // ends up with 17 bytes, kind 0xC with 13, kind 0xD with 10 and the others with 11. Events
    // follow one another without a size, so a wrong tail would shift every later event.
    switch (e.status >> 4)
    {
        case 0x9: put (out, e.duration, 4); out.insert (out.end(), 3, 0); break;
        case 0xC: out.insert (out.end(), 3, 0); break;
        case 0xD: break;
        default: out.push_back (0); break;
    }
    return out;
}

struct MidiClip
{
    std::int32_t start = 0;
    std::uint32_t length = 3840;
    std::string name = "Riff";
    std::vector<Event> events;
    // Changes one word before the event count and moves no offset. It is separate from
    // Project::newer: write() receives finished records and cannot adjust it.
    bool newerForm = true;
    double startShift = 0;
    double endShift = 0;
};

// Writes a signed shift as six bytes, a 16-bit fraction below a 32-bit whole part. Read as one
// little-endian number they are the shift times 65536.
inline void putShift (Bytes& out, double shift)
{
    // Rounding down instead of towards zero keeps the fraction from being negative. A shift of
    // -0.25 becomes whole -1 and fraction 0.75, written as 49152.
    const auto whole = static_cast<std::int32_t> (std::floor (shift));
    const auto fraction = static_cast<std::uint16_t> ((shift - whole) * 65536);
    put (out, fraction, 2);
    put (out, static_cast<std::uint32_t> (whole), 4);
}

// Start lies at byte 10, length at 34 and the name's length byte at 60. Everything after the name
// moves with its size: for "Riff" the event count stands at 131 and the first event at 136.
inline Bytes midiRecord (const MidiClip& c)
{
    Bytes out (10, 0);
    put (out, static_cast<std::uint32_t> (c.start), 4);
    out.resize (34, 0);
    put (out, c.length, 4);
    out.insert (out.end(), { 0xFF, 0xFF });
    out.resize (60, 0);
    // One byte holds the length, so a name may have at most 255 bytes. No terminator is counted or
    // written here, unlike in lengthText().
    out.push_back (static_cast<std::uint8_t> (c.name.size()));
    appendText (out, c.name);
    put (out, 1, 4);
    putShift (out, c.startShift);
    put (out, 0xFFFF, 2);
    put (out, 1, 4);
    putShift (out, c.endShift);
    put (out, 0xFFFF, 2);
    // The fields after the name end at 85 plus the name size; the zeros fill up to the next field,
    // whose offset also includes the name size.
    out.resize (122 + c.name.size(), 0);
    out.push_back (1);
    put (out, c.newerForm ? 0xFFFFFFFFu : 0u, 4);
    put (out, c.events.size(), 4);
    out.push_back (0);
    for (const auto& e : c.events)
        append (out, eventBytes (e));
    return out;
}

struct AudioClip
{
    std::int32_t start = 0;
    double seconds = 2.5;
    std::optional<double> offset = 0.0;
    std::string tag = "TK01";
};

// Start lies at byte 10, the length in seconds at 32, the offset at 131 and the tag at 139, closed
// by a zero byte.
inline Bytes audioRecord (const AudioClip& c)
{
    Bytes out (10, 0);
    put (out, static_cast<std::uint32_t> (c.start), 4);
    out.resize (32, 0);
    putDouble (out, c.seconds);
    out.resize (131, 0);
    // The offset is stored negated. Subtracting from 0.0 turns an offset of 0 into plain zero,
    // while a unary minus would give negative zero with its sign bit set. An absent offset is
    // padded to the same eight zero bytes.
    if (c.offset)
        putDouble (out, 0.0 - *c.offset);
    else
        out.resize (139, 0);
    appendText (out, c.tag);
    out.push_back (0);
    return out;
}

// ---- tracks and strips ----

struct Track
{
    std::string name;
    // Finished records from midiRecord() or audioRecord(); the track writers wrap them without
    // looking inside.
    std::vector<Bytes> clips;
};

/** A track block of the newer form: the name group at +25, the name record, clip containers. */
inline Bytes newerTrack (const Track& track)
{
    // With the 12-byte block head these 13 bytes put the name group at 25. That group is an empty
    // block, so the name record follows at 37.
    Bytes content (13, 0);
    append (content, block (0x100b0000));
    append (content, lengthText (track.name));
    for (const auto& clip : track.clips)
        append (content, block (0x10100001, block (0x10100000, clip)));
    return block (0x10030000, content);
}

/** A track block of the older form: the name group at +13, the name record, clip blocks. */
inline Bytes olderTrack (const Track& track)
{
    // One byte instead of 13 is what moves the name group to 13 and the name record to 25. Clips
    // also get a single block here, without the outer container.
    Bytes content (1, 0);
    append (content, block (0x100b0000));
    append (content, lengthText (track.name));
    for (const auto& clip : track.clips)
        append (content, block (0x10100000, clip));
    return block (0x10030000, content);
}

struct Plugin
{
    std::vector<std::uint8_t> classId;
    std::string name;
    std::uint32_t bypass = 0;
    Bytes state;
};

// Four fixed bytes, then both halves with their low byte first, then zeros up to 16. For high 1
// and low 2 the middle reads 01 00 02 00.
inline std::vector<std::uint8_t> vst2ClassId (std::uint16_t high, std::uint16_t low)
{
    std::vector<std::uint8_t> id { 0x02, 0xC9, 0x1A, 0x14 };
    put (id, high, 2);
    put (id, low, 2);
    id.resize (16, 0);
    return id;
}

inline Bytes pluginBlock (const Plugin& plugin)
{
    Bytes content (plugin.classId.begin(), plugin.classId.end());
    // Pads the class id so that the bypass word stands at 32 and the name record at 36. An id
    // longer than 32 bytes would be cut.
    content.resize (32, 0);
    put (content, plugin.bypass, 4);
    append (content, lengthText (plugin.name));
    append (content, plugin.state);
    return block (0x20090000, content);
}

struct Strip
{
    std::string name;
    std::optional<std::uint32_t> number;
    std::vector<Plugin> plugins;
    std::vector<Plugin> secondPlugins;

    /** The u64 after the list's lead child, when written. */
    std::optional<std::uint64_t> lead;
};

// With a lead value, 24 bytes come before the first plugin: an empty child block of 12, the value
// of 8 and four zeros. Without it the plugins start at once.
inline Bytes pluginList (const std::vector<Plugin>& plugins, std::optional<std::uint64_t> lead)
{
    Bytes content;
    if (lead)
    {
        append (content, block (0x20030000));
        put (content, *lead, 8);
        content.resize (content.size() + 4, 0);
    }
    for (const auto& plugin : plugins)
        append (content, pluginBlock (plugin));
    return block (0x20080000, content);
}

inline Bytes stripBlock (const Strip& strip)
{
    Bytes content;
    // Only the id word is written here, not a block with a size, so the strip's name record starts
    // at byte 4 of the content.
    put (content, 0x20030000, 4);
    append (content, lengthText (strip.name));
    // Without a number this whole group is left out, fixed bytes included, and the plugin
    // container follows the name directly.
    if (strip.number)
    {
        content.insert (content.end(), { 0x03, 0x00, 0x04, 0x20, 0x01, 0x00, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00 });
        put (content, *strip.number, 4);
        content.insert (content.end(), { 0xEF, 0x00, 0x00, 0x00 });
    }
    // The first container is written even when it has no plugins; the second one only when it has
    // some. Both lists get the same lead value.
    append (content, block (0x20070001, pluginList (strip.plugins, strip.lead)));
    if (! strip.secondPlugins.empty())
        append (content, block (0x20070003, pluginList (strip.secondPlugins, strip.lead)));
    return block (0x20070000, content);
}

/** One mixer parameter of a strip: 46 volume, 47 pan. */
struct Parameter
{
    std::uint32_t strip = 0;
    std::uint8_t parameter = 46;
    double value = 0;
};

// Records have a fixed size and are joined without a count. The value stands at byte 8 and the
// constant 1.0 at 32; the strip number must equal Strip::number for the record to belong to that
// strip.
inline Bytes parameterRecord (const Parameter& p)
{
    Bytes out { 0x03, 0x00, 0x01, 0x00, 0x02, 0x00, 0x00, 0x00 };
    putDouble (out, p.value);
    out.resize (32, 0);
    putDouble (out, 1.0);
    out.insert (out.end(), { 0x00, 0x01, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x0A, 0x00 });
    put (out, p.strip, 4);
    out.insert (out.end(), { 0x00, 0x11, 0x00, 0x00, p.parameter, 0x00 });
    return out;
}

// ---- the whole file ----

struct PieceList
{
    std::string tag;
    /** fileIndex, clipFrame, fileFrame, frameCount. */
    std::vector<std::array<std::uint32_t, 4>> pieces;
};

struct Project
{
    // Chooses the form of the whole file. The older form leaves out the header tempo and meter,
    // the sample rate, the strips, the parameters and the index, whatever these fields hold.
    bool newer = true;
    std::string version = "26.0.3";

    std::uint32_t headerTempo = 12000;
    std::uint32_t headerNumerator = 4;
    std::uint32_t headerPower = 2;
    std::uint32_t sampleRate = 44100;

    std::uint32_t timebaseKind = 0;
    std::uint32_t timebase = 960;

    /** (tempo × 100, tick) pairs; none writes no tempo map. */
    std::vector<std::pair<std::uint32_t, std::uint32_t>> tempos { { 12000, 0 } };
    /** (measure, numerator, power). */
    std::vector<std::array<std::uint32_t, 3>> meters { { 1, 4, 2 } };
    // Absent writes no marker block, whereas an empty list writes one with a count of 0. Tempos
    // and meters have no such difference: empty means no block.
    std::optional<std::vector<std::pair<std::uint32_t, std::string>>> markers;

    std::vector<Track> tracks;
    std::vector<Strip> strips;
    std::vector<Parameter> parameters;

    std::vector<std::string> audioFiles;
    std::vector<PieceList> pieceLists;

    /** Written into the body as they stand, after everything else. */
    Bytes extraBody;

    /** Index entries (key, offset into the extra body) added after the others. */
    std::vector<std::pair<std::uint32_t, std::uint64_t>> extraIndex;
};

// Six fixed words come before the count, then eight bytes per tempo. The result is nested twice,
// so one tempo makes a block of 60 bytes.
inline Bytes tempoMap (const std::vector<std::pair<std::uint32_t, std::uint32_t>>& tempos)
{
    Bytes content;
    for (const std::uint32_t word : { 3u, 0u, 0u, 32u, 64u, 128u })
        put (content, word, 4);
    put (content, tempos.size(), 4);
    for (const auto& [tempo, tick] : tempos)
    {
        put (content, tempo, 4);
        put (content, tick, 4);
    }
    return block (0x10120001, block (0x10120000, content));
}

// Each meter takes seven bytes, as only the measure is a full word: { 1, 4, 2 } becomes 01 00 00
// 00 04 02 00.
inline Bytes meterMap (const std::vector<std::array<std::uint32_t, 3>>& meters)
{
    Bytes content;
    put (content, meters.size(), 4);
    for (const auto& [measure, numerator, power] : meters)
    {
        put (content, measure, 4);
        content.insert (content.end(), { static_cast<std::uint8_t> (numerator), static_cast<std::uint8_t> (power), 0 });
    }
    return block (0x100d0000, content);
}

// An entry takes 21 bytes plus its name. The length counts the terminator, as in lengthText(), but
// zeros around the fields keep that helper's record from being the whole entry.
inline Bytes markerBlock (const std::vector<std::pair<std::uint32_t, std::string>>& markers)
{
    Bytes content (12, 0);
    put (content, markers.size(), 4);
    for (const auto& [tick, name] : markers)
    {
        content.insert (content.end(), 2, 0);
        put (content, tick, 4);
        content.insert (content.end(), 6, 0);
        put (content, name.size() + 1, 4);
        appendText (content, name);
        content.push_back (0);
        content.insert (content.end(), 4, 0);
    }
    return block (0x100c0000, content);
}

// The piece lists have no count in front; a zero byte after the last one ends them before "fref".
// The files do have a count. List tags are written without a length and have to match the tag of
// the audio clip that uses the list.
inline Bytes audioTables (const std::vector<std::string>& files, const std::vector<PieceList>& lists)
{
    Bytes content;
    appendText (content, "aud1");
    for (const auto& list : lists)
    {
        appendText (content, list.tag);
        put (content, 0xFFFFFFFFu, 4);
        put (content, list.pieces.size(), 4);
        for (const auto& piece : list.pieces)
            for (const auto word : piece)
                put (content, word, 4);
        content.push_back (0);
    }
    content.push_back (0);
    appendText (content, "fref");
    put (content, files.size(), 4);
    for (const auto& file : files)
    {
        put (content, file.size() + 1, 4);
        appendText (content, file);
        content.push_back (0);
        content.insert (content.end(), 4, 0);
    }
    return block (0x10300000, content);
}

/** The project file. In the newer form the index names the tick basis block (key 1), the
    tracks and the strips, in body order. */
inline Bytes write (const Project& p)
{
    // Stays empty in the older form, where the header group is still written, but as a bare head.
    Bytes groupContent;
    if (p.newer)
    {
        Bytes tempo;
        put (tempo, p.headerTempo, 4);
        put (tempo, 0, 4);
        put (tempo, p.headerNumerator, 4);
        put (tempo, p.headerPower, 4);
        append (groupContent, block (0x10010004, tempo));
        Bytes rate;
        put (rate, p.sampleRate, 4);
        append (groupContent, block (0x10010005, rate));
    }

    Bytes body;
    std::vector<std::pair<std::uint32_t, std::uint64_t>> index; // key, offset in body content
    if (! p.tempos.empty())
        append (body, tempoMap (p.tempos));
    if (! p.meters.empty())
        append (body, meterMap (p.meters));
    if (p.markers)
        append (body, markerBlock (*p.markers));
    if (p.newer)
    {
        // Each index entry is taken just before its block is appended, so that body.size() is the
        // offset of the block's head. With the default tempo and meter maps, 60 and 23 bytes long,
        // this one is 83.
        index.emplace_back (1, body.size());
        Bytes parameters (4, 0);
        for (const auto& parameter : p.parameters)
            append (parameters, parameterRecord (parameter));
        append (body, block (0x00010001, parameters));
        // The time base follows the tick basis block as two loose words, outside any block, in
        // both forms.
        put (body, p.timebaseKind, 4);
        put (body, p.timebase, 4);
        for (const auto& track : p.tracks)
        {
            index.emplace_back (2, body.size());
            append (body, newerTrack (track));
        }
        for (const auto& strip : p.strips)
        {
            index.emplace_back (3, body.size());
            append (body, stripBlock (strip));
        }
    }
    else
    {
        append (body, block (0x00010001));
        put (body, p.timebaseKind, 4);
        put (body, p.timebase, 4);
        for (const auto& track : p.tracks)
            append (body, olderTrack (track));
    }
    if (! p.audioFiles.empty() || ! p.pieceLists.empty())
        append (body, audioTables (p.audioFiles, p.pieceLists));
    // Remembered before the extra bytes are appended, because the extra index entries count from
    // the start of those bytes.
    const auto extraAt = body.size();
    append (body, p.extraBody);
    for (const auto& [key, offset] : p.extraIndex)
        index.emplace_back (key, extraAt + offset);

    Bytes inner (15, 0);
    // Both banners have 14 characters, so copying 15 bytes takes the terminator along and fills
    // the space exactly.
    std::memcpy (inner.data(), p.newer ? "Cakewalk_SONAR" : "Cakewalk SONAR", 15);
    append (inner, block (0x10010000, groupContent));
    inner.insert (inner.end(), 8, 0);
    put (inner, p.version.size() + 1, 4);
    appendText (inner, p.version);
    inner.push_back (0);
    // Must be computed before the body is appended, while inner.size() still means the part in
    // front of it. 24 covers the two outer heads and 12 the body's own. The defaults give 24 + 90
    // + 12 = 126, which puts the tick basis block at 126 + 83 = 209 in the file.
    const auto bodyStart = 24 + inner.size() + 12; // file offset of the body's content
    append (inner, block (0x10020000, body));

    auto file = block (p.newer ? 0x10000000 : 0x10000001, block (p.newer ? 0x10000002 : 0x10000001, inner));
    if (p.newer)
    {
        Bytes entries;
        put (entries, index.size(), 4);
        for (const auto& [key, offset] : index)
        {
            put (entries, key, 4);
            put (entries, 0, 2);
            put (entries, bodyStart + offset, 8);
        }
        // The index goes behind the outer block as a neighbour, so the size in the first head does
        // not include it.
        append (file, block (0x10000003, entries));
    }
    return file;
}

/** The file of the finished checks: "Keys" with a MIDI clip of two notes, "Vocal" with an audio
    clip of 2.5 s of "Take 1.wav" and its strip with fader, pan and a VST2 plugin "Comp". */
/** A VST2 program list: P programs of F values, the first program's values given. */
inline Bytes programList (std::uint32_t programs, const std::vector<float>& values)
{
    const auto count = static_cast<std::uint32_t> (values.size());
    // 44 bytes of head, then 64 bytes and the values for each program, then 12 bytes at the end.
    // One program of two values gives 44 + 72 + 12 = 128.
    const auto h = (4 * count + 64) * programs + 56;
    Bytes out;
    put (out, h - 4, 4);
    out.resize (28, 0);
    put (out, h - 28, 4);
    put (out, 0, 4);
    put (out, programs, 4);
    put (out, count, 4);
    // The first program starts at 44 and its values 64 bytes later, at 108.
    out.resize (108, 0);
    for (const auto value : values)
        putFloat (out, value);
    // Fills the rest with zeros, so the values of further programs are all 0.
    out.resize (h, 0);
    return out;
}

/** The state layout after a plugin's name around a chunk of `chunk` bytes. */
inline Bytes stateAround (const Bytes& chunk, bool chunkAt56)
{
    const auto h = static_cast<std::uint32_t> (chunkAt56 ? chunk.size() + 68 : chunk.size() + 52);
    // Counts the bytes from offset 40 to the end of the chunk. A chunk of 100 bytes gives 100 when
    // it starts at 40, and 116 when it starts at 56 behind its own size word and padding.
    const auto y = chunkAt56 ? static_cast<std::uint32_t> (chunk.size() + 16) : static_cast<std::uint32_t> (chunk.size());
    Bytes out;
    put (out, h - 4, 4);
    out.resize (28, 0);
    put (out, h - 28, 4);
    put (out, 1, 4);
    put (out, y, 4);
    if (chunkAt56)
    {
        put (out, chunk.size(), 4);
        out.resize (56, 0);
    }
    append (out, chunk);
    // Leaves 12 zero bytes behind the chunk in both layouts, for 152 or 168 bytes in all with a
    // chunk of 100.
    out.resize (h, 0);
    return out;
}

// The parts refer to one another by value: strip number 7 returns in both parameters, and the tag
// "TK01" is the default of AudioClip. Changing one side alone breaks the link.
inline Project vocalAndKeys()
{
    Project p;
    MidiClip riff;
    riff.events = { note (0, 60, 100, 480), note (960, 64, 90, 480) };
    p.tracks.push_back ({ "Keys", { midiRecord (riff) } });
    p.tracks.push_back ({ "Vocal", { audioRecord ({}) } });
    Strip vocal { "Vocal", 7, { { vst2ClassId (1, 2), "Comp", 0, {} } }, {}, {} };
    p.strips.push_back (vocal);
    p.parameters = { { 7, 46, 0.7952755905511811 }, { 7, 47, 0.5 } };
    p.audioFiles = { "Take 1.wav" };
    // The one file is named by index 1. 110250 frames are the clip's 2.5 s at the default rate of
    // 44100.
    p.pieceLists = { { "TK01", { { 1, 0, 0, 110250 } } } };
    return p;
}
} // namespace tonvik::test::sonar
