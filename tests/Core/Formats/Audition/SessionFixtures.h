/*
 * Builds test input in two independent families. The sesx functions return XML fragments that nest
 * from the inside out: components go into tracks, tracks into a Session, and text() wraps the
 * whole. The ses functions return chunks or chunk data, which chunkBytes() serialises, going into
 * groups, and file() puts behind the magic and length field. Values are written as given, without
 * checks, which lets a test produce damaged input on purpose. The functions are inline so that
 * several test sources can include this header.
 */
#pragma once

// Audition sessions written in code: ".sesx" text from the parts a test names, with its XMP
// packet inside the "<?xpacket" wrappers, and binary ".ses" files chunk by chunk.

#include "Core/ArchiveFixtures.h"

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace tonvik::test
{
namespace sesx
{
// Starts with a space so that calls can be chained straight after an element name. The value is
// not escaped: a caller that needs a quote or an ampersand has to pass it as an XML entity.
inline std::string quoted (const std::string& name, const std::string& value) { return " " + name + "=\"" + value + "\""; }

inline std::string parameter (const std::string& name, const std::string& value, const std::string& inner = "")
{
    return "<parameter" + quoted ("name", name) + quoted ("parameterValue", value) + ">" + inner + "</parameter>";
}

// Writes the attribute "id", whereas rackComponent() writes "componentID"; the two are not
// interchangeable.
inline std::string component (const std::string& id, const std::string& parameters)
{
    return "<component" + quoted ("id", id) + ">" + parameters + "</component>";
}

/** The audio parameters of a track: its output, then components with their parameters. */
inline std::string audioParameters (const std::string& outputId, const std::string& components = "",
                                    const std::string& outputType = "trackID")
{
    // An empty id leaves the element out altogether, which gives a track without an output rather
    // than one whose output has an empty id.
    std::string output = outputId.empty() ? "" : "<trackOutput" + quoted ("type", outputType) + quoted ("outputID", outputId) + "/>";
    return "<trackAudioParameters>" + output + components + "</trackAudioParameters>";
}

/** Fader and balance components as Audition writes them: static gain 1 lets the volume count. */
inline std::string levels (const std::string& volume, const std::string& balance, const std::string& staticGain = "1")
{
    return component ("trackFader", parameter ("static gain", staticGain) + parameter ("volume", volume))
         + component ("trackPan", parameter ("Balance", balance));
}

inline std::string named (const std::string& name) { return "<trackParameters><name>" + name + "</name></trackParameters>"; }

inline std::string audioTrack (const std::string& id, const std::string& inner)
{
    return "<audioTrack" + quoted ("id", id) + ">" + inner + "</audioTrack>";
}

// The element name is a parameter because other kinds of track share this shape; it is used for
// both the opening and the closing tag.
inline std::string busTrack (const std::string& id, const std::string& inner, const std::string& element = "busTrack")
{
    return "<" + element + quoted ("id", id) + ">" + inner + "</" + element + ">";
}

/** A clip from its attributes as written (for example `startPoint="0"`) and its children. */
inline std::string audioClip (const std::string& attributes, const std::string& inner = "")
{
    return "<audioClip " + attributes + ">" + inner + "</audioClip>";
}

inline std::string placedClip (const std::string& fileId, std::int64_t start, std::int64_t end, std::int64_t in, std::int64_t out,
                               const std::string& more = "")
{
    // The extra text lands inside the opening tag, after a space, so it must be attributes and not
    // child elements.
    return audioClip ("fileID=\"" + fileId + "\" startPoint=\"" + std::to_string (start) + "\" endPoint=\"" + std::to_string (end)
                      + "\" sourceInPoint=\"" + std::to_string (in) + "\" sourceOutPoint=\"" + std::to_string (out) + "\" " + more);
}

/** A rack component: `componentId` as Audition writes it, and its saved settings when not empty. */
inline std::string rackComponent (const std::string& name, const std::string& componentId, const std::string& chunk = "")
{
    const auto settings = chunk.empty() ? std::string() : "<presetChunkData>" + chunk + "</presetChunkData>";
    return "<component" + quoted ("name", name) + quoted ("componentID", componentId) + ">" + settings + "</component>";
}

// Index and power state are strings, so a test can also write values that are not a number or a
// boolean.
inline std::string slot (const std::string& index, const std::string& components, const std::string& powered = "true")
{
    return "<slot" + quoted ("slotIndex", index) + quoted ("powered", powered) + ">" + components + "</slot>";
}

inline std::string rack (const std::string& slots, const std::string& rackMixPowered = "")
{
    // Left empty, the rack has no mix component at all, which differs from one that is switched
    // off. When present it comes before the slots.
    const auto mix = rackMixPowered.empty() ? std::string() : "<component id=\"rackMix\"" + quoted ("powered", rackMixPowered) + "/>";
    return "<effectsRack>" + mix + slots + "</effectsRack>";
}

inline std::string file (const std::string& id, const std::string& absolutePath, const std::string& relativePath)
{
    return "<file" + quoted ("id", id) + quoted ("absolutePath", absolutePath) + quoted ("relativePath", relativePath) + "/>";
}

/** One XMP track of markers at a frame rate such as "f48000"; each marker is its inner elements. */
inline std::string xmpTrack (const std::string& frameRate, const std::vector<std::string>& markers)
{
    std::string items;
    for (const auto& marker : markers)
        items += "<rdf:li>" + marker + "</rdf:li>";
    return "<rdf:li><xmpDM:trackName>Cue</xmpDM:trackName><xmpDM:frameRate>" + frameRate
         + "</xmpDM:frameRate><xmpDM:markers><rdf:Seq>" + items + "</rdf:Seq></xmpDM:markers></rdf:li>";
}

// The start time counts frames at the rate of the enclosing xmpTrack(): with "f48000", 96000 is 2
// seconds.
inline std::string marker (const std::string& startTime, const std::string& name)
{
    return "<xmpDM:startTime>" + startTime + "</xmpDM:startTime><xmpDM:name>" + name + "</xmpDM:name>";
}

/** The XMP packet, wrappers included, around the given XMP tracks. */
inline std::string xmpPacket (const std::string& tracks)
{
    // The three escaped bytes are the UTF-8 form of the byte order mark that an XMP packet header
    // carries in its begin attribute.
    return "<?xpacket begin=\"\xEF\xBB\xBF\" id=\"W5M0MpCehiHzreSzNTczkc9d\"?>"
           "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">"
           "<rdf:Description rdf:about=\"\" xmlns:xmpDM=\"http://ns.adobe.com/xmp/1.0/DynamicMedia/\">"
           "<xmpDM:Tracks><rdf:Bag>"
         + tracks + "</rdf:Bag></xmpDM:Tracks></rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end=\"w\"?>";
}

/** What a session holds besides its tracks. */
struct Session
{
    // The defaults describe a usable session, so a test sets just the parts it is about. Numbers
    // are kept as text to allow malformed ones.
    std::string sampleRate = "48000";
    std::string version = "26.5";
    std::string tracks;
    std::string files;
    // The leading space is needed: text() joins this directly to the element name, and a
    // replacement value has to start with one too.
    std::string timeFormat = " beatsPerMinute=\"120\" beatsPerBar=\"4\" noteLength=\"4\"";
    std::string xmp;
};

/** The whole ".sesx" text, with the declarations Audition writes at its start. */
inline std::string text (const Session& session)
{
    // CDATA keeps the packet's own tags and processing instructions as plain text for the outer
    // parser. The packet must not contain "]]>", which would end the section early. An empty
    // packet leaves the element out.
    const auto xmp = session.xmp.empty() ? std::string() : "<xmpMetadata><![CDATA[" + session.xmp + "]]></xmpMetadata>";
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<!DOCTYPE sesx>\n<sesx version=\"1.9\">"
           "<session" + quoted ("appVersion", session.version) + quoted ("sampleRate", session.sampleRate) + ">"
           "<sessionState><timeFormatState" + session.timeFormat + "/></sessionState>"
           "<tracks>" + session.tracks + "</tracks>" + xmp + "</session><files>" + session.files + "</files></sesx>\n";
}

inline Bytes bytes (const Session& session) { return bytesOf (text (session)); }
} // namespace sesx

namespace ses
{
/** One chunk: a four-character id and its data; a "LIST" group holds sub-chunks. */
struct Chunk
{
    // Must be exactly four characters, padded with a space where needed as in "wav ", because it
    // is written without a check and a shorter one would shift the size behind it.
    std::string id;
    Bytes data;
    std::vector<Chunk> sub {};
};

inline Bytes chunkBytes (const Chunk& chunk)
{
    Bytes out (chunk.id.begin(), chunk.id.end());
    // A group has its fields in another order: id, "sess", then the size, which covers the
    // sub-chunks and not the word "sess". With one header chunk inside, the size is 20. The
    // group's own data is not written.
    if (chunk.id == "LIST")
    {
        Bytes inner;
        for (const auto& sub : chunk.sub)
            appendBytes (inner, chunkBytes (sub));
        appendBytes (out, bytesOf ("sess"));
        put32 (out, static_cast<std::uint32_t> (inner.size()));
        appendBytes (out, inner);
        return out;
    }
    put32 (out, static_cast<std::uint32_t> (chunk.data.size()));
    appendBytes (out, chunk.data);
    return out;
}

/** "COOLNESS", the length field (the true one plus `lengthError`) and the chunks. */
inline Bytes file (const std::vector<Chunk>& chunks, std::int64_t lengthError = 0)
{
    Bytes body;
    for (const auto& chunk : chunks)
        appendBytes (body, chunkBytes (chunk));
    Bytes out = bytesOf ("COOLNESS");
    // The length counts what follows the 12-byte prefix. One header chunk is 20 bytes, so an error
    // of -1 stores 19. The sum is signed so that a negative error works before the cast.
    put32 (out, static_cast<std::uint32_t> (static_cast<std::int64_t> (body.size()) + lengthError));
    appendBytes (out, body);
    return out;
}

inline Bytes le32 (std::initializer_list<std::uint32_t> values)
{
    Bytes out;
    for (const auto value : values)
        put32 (out, value);
    return out;
}

inline Chunk header (std::uint32_t sampleRate) { return { "hdr ", le32 ({ sampleRate, 2, 16 }) }; }

inline Chunk version (const std::string& text)
{
    auto data = bytesOf (text);
    data.push_back (0);
    return { "vers", data };
}

// Copies the bit pattern instead of converting the number, so NaN and infinity reach the file
// unchanged.
inline Chunk tempo (double bpm)
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &bpm, sizeof bits);
    Bytes data;
    put64 (data, bits);
    return { "tmpo", data };
}

// The path starts at offset 8, after the id and a zero word, and ends with a zero byte.
inline Chunk wave (std::uint32_t id, const std::string& path)
{
    auto data = le32 ({ id, 0 });
    appendBytes (data, bytesOf (path));
    data.push_back (0);
    return { "wav ", data };
}

/** Track records of `recordSize` bytes with the names at offset 20. */
inline Chunk tracks (const std::vector<std::string>& names, std::size_t recordSize = 72)
{
    // The block stores a count but no record size, so the size can only follow from the block's
    // length: two records of 96 bytes make 4 + 192 = 196.
    auto data = le32 ({ static_cast<std::uint32_t> (names.size()) });
    for (const auto& name : names)
    {
        Bytes record (recordSize, 0);
        // The copy has no bounds check. With 72-byte records a name has 52 bytes, or 51 if a zero
        // must follow it; the record's zero fill supplies that ending.
        std::copy (name.begin(), name.end(), record.begin() + 20);
        appendBytes (data, record);
    }
    return { "trks", data };
}

struct Row
{
    // The order here suits the tests' brace lists and is not the order in the file. The track
    // counts from 1.
    std::uint32_t id, waveId, start, length, track, sourceOffset;
};

inline Chunk clipRows (const std::vector<Row>& rows)
{
    auto data = le32 ({ static_cast<std::uint32_t> (rows.size()) });
    for (const auto& row : rows)
    {
        Bytes record (88, 0);
        // Writes four bytes in place, lowest first: 1000 is stored as E8 03 00 00. The offset must
        // leave four bytes within the 88 of the record.
        const auto set = [&] (std::size_t at, std::uint32_t value)
        {
            for (int i = 0; i < 4; ++i)
                record[at + i] = static_cast<std::uint8_t> (value >> (8 * i));
        };
        set (40, row.id);
        set (48, row.waveId);
        set (32, row.start);
        set (36, row.length);
        set (52, row.track);
        set (64, row.sourceOffset);
        appendBytes (data, record);
    }
    return { "blk ", data };
}

struct Extended
{
    // The id is that of the clip row this one belongs to. Start and length may differ from that
    // row's, which is how a test asks for a moved or looped clip.
    std::uint32_t id, sourceId, start, length;
};

inline Chunk extendedRows (const std::vector<Extended>& rows, const std::string& id = "bk20")
{
    // Unlike the track and clip blocks, this one states its record size after the count, even when
    // there are no rows.
    auto data = le32 ({ static_cast<std::uint32_t> (rows.size()), 72 });
    for (const auto& row : rows)
    {
        Bytes record (72, 0);
        auto fields = le32 ({ row.id, row.sourceId });
        std::copy (fields.begin(), fields.end(), record.begin());
        // Start and length go to offsets 24 and 28, apart from the ids at 0 and 4; the bytes
        // between stay zero.
        fields = le32 ({ row.start, row.length });
        std::copy (fields.begin(), fields.end(), record.begin() + 24);
        appendBytes (data, record);
    }
    return { id, data };
}

struct Cue
{
    // A length of 0 makes a point cue, anything else a range.
    std::uint32_t position, length;
    std::string name;
};

inline Bytes cueEntries (const std::vector<Cue>& cues)
{
    auto data = le32 ({ static_cast<std::uint32_t> (cues.size()) });
    for (const auto& cue : cues)
    {
        appendBytes (data, le32 ({ cue.position, cue.length }));
        // The stored length includes one terminator, yet two zero bytes follow the name. "A"
        // stores 2 and takes 3 bytes, so its whole entry is 15 bytes long.
        put16 (data, static_cast<std::uint32_t> (cue.name.size() + 1));
        put16 (data, 0);
        appendBytes (data, bytesOf (cue.name));
        data.push_back (0);
        data.push_back (0);
    }
    return data;
}

// The length includes the closing zero: "Echo" is stored as 5 and then five bytes.
inline void putString (Bytes& out, const std::string& text)
{
    put32 (out, static_cast<std::uint32_t> (text.size() + 1));
    appendBytes (out, bytesOf (text));
    out.push_back (0);
}

/** One "tkfx" chunk of one entry that names the effect paths. */
inline Chunk trackEffects (const std::vector<std::string>& paths)
{
    Bytes body;
    putString (body, "Track 1");
    Bytes fixed (48, 0);
    // The number of paths has one byte here, so a list may have at most 255.
    fixed[32] = static_cast<std::uint8_t> (paths.size());
    fixed[44] = 3;
    appendBytes (body, fixed);
    appendBytes (body, { 7, 7, 7 });
    for (const auto& path : paths)
    {
        // Each effect is a pair of strings, path then preset, and a reader has to consume both to
        // reach the next path.
        putString (body, path);
        putString (body, "preset");
    }
    auto data = le32 ({ 1 });
    // The body size is at offset 12 of the chunk's data, after the count and two zero words. It
    // leaves out the 12 zero bytes appended behind the body.
    appendBytes (data, le32 ({ 0, 0, static_cast<std::uint32_t> (body.size()) }));
    appendBytes (data, body);
    appendBytes (data, Bytes (12, 0));
    return { "tkfx", data };
}
} // namespace ses
} // namespace tonvik::test
