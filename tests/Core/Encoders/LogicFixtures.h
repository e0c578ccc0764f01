/*
 * Gives encoder tests one shared set of embedded files and turns raw blocks back into values that
 * a test can compare. The path runs from a LogicFile through a search by tag, group, index or
 * object number to a block, whose head and payload are then read at fixed offsets. The tempo and
 * marker decoders find their own sequence that way, while the note decoder is handed a payload.
 * All three throw when an event does not start with the expected bytes, so a wrong layout fails
 * the test instead of giving a plausible value.
 */
#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"
#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Encoders/Logic/LogicTemplates.h"

#include <cstdint>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

/** The embedded Logic templates, read once, and small readers of what the editors write. */
namespace logicTest
{
using tonvik::LogicBlock;
using tonvik::LogicFile;
using Bytes = std::vector<std::uint8_t>;

/** Short names for the embedded templates. */
struct Templates
{
    const LogicFile& base = tonvik::logicTemplates().base;
    const LogicFile& plus1 = tonvik::logicTemplates().oneInstrumentReference;
    const LogicFile& plus2 = tonvik::logicTemplates().twoInstrumentReference;
    const LogicFile& plus1Audio = tonvik::logicTemplates().plusOneAudio;
    const LogicFile& audio = tonvik::logicTemplates().regionPrototypes;
    const LogicFile& donors = tonvik::logicTemplates().pluginDonors;
    const LogicFile& stackDonor = tonvik::logicTemplates().stackDonor;
};

inline const Templates& templates()
{
    // Built on the first call and then shared by every caller in the process, which is why it is
    // handed out as const.
    static const Templates t;
    return t;
}

inline std::uint32_t u32 (const Bytes& b, std::size_t at)
{
    return tonvik::logic::read32 (b, at).value();
}

inline std::uint16_t u16 (const Bytes& b, std::size_t at)
{
    return tonvik::logic::read16 (b, at).value();
}

inline std::uint32_t objectOf (const LogicBlock& block)
{
    return tonvik::logic::objectNumber (block).value();
}

inline std::uint32_t groupOf (const LogicBlock& block)
{
    // The group fills head bytes 6 to 9 and the index follows directly in bytes 10 to 13, so the
    // two reads do not overlap.
    return u32 (block.head, 6);
}

inline std::uint32_t indexOf (const LogicBlock& block)
{
    return u32 (block.head, 10);
}

/** Indexes of the blocks that fit, in file order. */
template <typename Fits>
std::vector<std::size_t> find (const LogicFile& file, Fits fits)
{
    std::vector<std::size_t> found;
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
        if (fits (file.blocks[i]))
            found.push_back (i);
    return found;
}

inline std::size_t only (const std::vector<std::size_t>& found)
{
    // None and several are both errors: a test that went on with the first of two matches could
    // check the wrong block. The count goes into the message.
    if (found.size() != 1)
        throw std::runtime_error (std::string ("expected one block, found ").append (std::to_string (found.size())));
    return found.front();
}

inline const LogicBlock& song (const LogicFile& file)
{
    return file.blocks.at (0);
}

inline std::size_t object (const LogicFile& file, std::uint32_t number)
{
    // The number must be unique among the ivnE blocks, because the search goes through only().
    return only (find (file, [&] (const LogicBlock& b) { return b.tag == "ivnE" && objectOf (b) == number; }));
}

inline std::size_t sequence (const LogicFile& file, std::uint32_t group, std::uint32_t index)
{
    // Takes the first match in file order and tolerates further ones, unlike object(). With no
    // match, at (0) throws std::out_of_range.
    return find (file, [&] (const LogicBlock& b) { return b.tag == "qSvE" && groupOf (b) == group && indexOf (b) == index; }).at (0);
}

inline bool isTrackRow (const LogicBlock& b)
{
    // Track and mixer rows share tag and payload size and differ only in the object number. A karT
    // block of another size is neither.
    return b.tag == "karT" && b.payload.size() == 57 && objectOf (b) == 0x40000;
}

inline bool isMixerRow (const LogicBlock& b)
{
    return b.tag == "karT" && b.payload.size() == 57 && objectOf (b) == 0x80000;
}

/** What the project's track list shows: object numbers, positions and depths in file order. */
struct Row
{
    std::uint32_t reference = 0;
    int position = 0;
    int depth = 0;
    bool operator== (const Row&) const = default;
};

inline std::vector<Row> trackList (const LogicFile& file)
{
    std::vector<Row> rows;
    // Position comes from the head and depth from the payload. Each is a single byte, so both lie
    // between 0 and 255.
    for (const auto& b : file.blocks)
        if (isTrackRow (b))
            rows.push_back ({ u32 (b.payload, 6), b.head[18], b.payload[14] });
    return rows;
}

/** Mixer positions by the object index each row serves. */
inline std::map<std::uint32_t, int> mixerPositions (const LogicFile& file)
{
    std::map<std::uint32_t, int> positions;
    // A later row for the same object index replaces the earlier one, so the map can be smaller
    // than the number of mixer rows.
    for (const auto& b : file.blocks)
        if (isMixerRow (b))
            positions[u32 (b.payload, 8)] = b.head[18];
    return positions;
}

/** The name of an environment object. */
inline std::string objectName (const LogicBlock& b)
{
    // The length is a two-byte number at 158 and the text starts right behind it at 160.
    const auto length = u16 (b.payload, 158);
    return { b.payload.begin() + 160, b.payload.begin() + 160 + length };
}

inline std::size_t nameRoom (const LogicBlock& b)
{
    const auto length = u16 (b.payload, 158);
    // Rounds an odd length up to the next even one: a name of 5 bytes takes 6, a name of 6 bytes
    // takes 6.
    return length + (length & 1u);
}

/** Decoded note event. */
struct DecodedNote
{
    std::uint32_t position = 0;
    int pitch = 0;
    int velocity = 0;
    std::uint32_t length = 0;
    bool operator== (const DecodedNote&) const = default;
};

/** The note events of a region sequence's payload, checking the layout as it goes. */
inline std::vector<DecodedNote> decodeNotes (const Bytes& payload)
{
    std::vector<DecodedNote> notes;
    // A payload is 32 bytes per note plus 16 closing bytes: 16 bytes hold no note, 48 hold one, 80
    // hold two.
    if (payload.size() < 16 || (payload.size() - 16) % 32 != 0)
        throw std::runtime_error ("note sequence has a bad size");
    // Adding 16 keeps the closing bytes from being read as a note. With 80 bytes the loop runs at
    // 0 and 32 and stops at 64, since 64 + 16 is not below 80.
    for (std::size_t at = 0; at + 16 < payload.size(); at += 32)
    {
        if (payload[at] != 0x90 || payload[at + 16] != 0x40 || payload[at + 23] != 0x89)
            throw std::runtime_error ("not a note event");
        // Stored positions are shifted by 38400, so a stored 39360 is position 960.
        notes.push_back ({ u32 (payload, at + 4) - 38400, payload[at + 12], payload[at + 11], u32 (payload, at + 28) });
    }
    return notes;
}

struct DecodedTempo
{
    std::uint32_t position = 0;
    double bpm = 0;
    bool operator== (const DecodedTempo&) const = default;
};

inline std::vector<DecodedTempo> decodeTempo (const LogicFile& file)
{
    const auto& payload = file.blocks[sequence (file, 3, 0)].payload;
    std::vector<DecodedTempo> points;
    for (std::size_t at = 0; at + 16 < payload.size(); at += 32)
    {
        if (payload[at] != 0x60 || payload[at + 12] != 0x7F)
            throw std::runtime_error ("not a tempo event");
        // Tempo is stored in ten-thousandths: 1200000 reads as 120 BPM.
        points.push_back ({ u32 (payload, at + 4) - 38400, u32 (payload, at + 16) / 10000.0 });
    }
    return points;
}

struct DecodedMarker
{
    std::uint32_t position = 0;
    std::string rtfName;
    bool operator== (const DecodedMarker&) const = default;
};

/** Markers with the RTF text after the fixed prefix, found through their text numbers. */
inline std::vector<DecodedMarker> decodeMarkers (const LogicFile& file)
{
    const auto& payload = file.blocks[sequence (file, 22, 4)].payload;
    std::vector<DecodedMarker> markers;
    for (std::size_t at = 0; at + 16 < payload.size(); at += 48)
    {
        if (payload[at] != 0x12)
            throw std::runtime_error ("not a marker event");
        // The text number is put together from three bytes, lowest first: 0x34, 0x12, 0x01 give
        // 0x011234.
        const auto number = static_cast<std::uint32_t> (payload[at + 16] | (payload[at + 17] << 8) | (payload[at + 18] << 16));
        const auto text = find (file, [&] (const LogicBlock& b) { return b.tag == "qSxT" && groupOf (b) == 32 && u16 (b.head, 10) == number; });
        const auto& block = file.blocks.at (text.at (0)).payload;
        const std::string rtf (block.begin() + 98, block.end());
        const auto prefixEnd = rtf.find ("\\cf2 ");
        // Skips the five characters of the prefix and drops the last character of the text. For
        // "\cf2 Verse}" the prefix is at 0 and the size is 11, so five characters from 5 on
        // remain: "Verse".
        markers.push_back ({ u32 (payload, at + 4) - 38400, rtf.substr (prefixEnd + 5, rtf.size() - prefixEnd - 6) });
    }
    return markers;
}

/** The file as bytes, for before-and-after comparisons. */
inline std::string bytesOf (const LogicFile& file)
{
    return tonvik::writeLogicFile (file);
}

/** Whether two files write the same bytes (a failure message of whole files helps nobody). */
inline bool sameBytes (const LogicFile& a, const LogicFile& b)
{
    return bytesOf (a) == bytesOf (b);
}
} // namespace logicTest
