#pragma once

// Small Pro Tools sessions built from the layout the reader takes: the header, the obfuscated
// body and the blocks of files, regions, playlists, MIDI and conductor.

#include <bit>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

namespace tonvik::test::protools
{
using Bytes = std::vector<std::uint8_t>;

inline constexpr std::uint64_t zeroTicks = 0xe8d4a51000ULL;

inline void put (Bytes& out, std::uint64_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.push_back (static_cast<std::uint8_t> (value >> (8 * i)));
}

inline Bytes cat (std::initializer_list<Bytes> parts)
{
    Bytes out;
    for (const auto& part : parts)
        out.insert (out.end(), part.begin(), part.end());
    return out;
}

inline Bytes num (std::uint64_t value, int size)
{
    Bytes out;
    put (out, value, size);
    return out;
}

inline Bytes text (const std::string& s)
{
    auto out = num (s.size(), 4);
    out.insert (out.end(), s.begin(), s.end());
    return out;
}

inline Bytes zeros (std::size_t count)
{
    return Bytes (count, 0);
}

inline Bytes block (std::uint16_t contentType, const Bytes& content)
{
    return cat ({ { 0x5a, 0x01, 0x00 }, num (content.size() + 2, 4), num (contentType, 2), content });
}

/** Where the first of a session's own blocks begins: after the header, the index pointer and
    the version block. */
inline constexpr std::size_t firstBlockAt = 0x14 + 11 + 35;

/** Where `blocks[index]` begins in the session made of `blocks`. */
inline std::size_t offsetOf (const std::vector<Bytes>& blocks, std::size_t index)
{
    auto at = firstBlockAt;
    for (std::size_t i = 0; i < index; ++i)
        at += blocks[i].size();
    return at;
}

/** The content of an index that names, per entry, the blocks at these offsets. */
inline Bytes index (const std::vector<std::pair<std::uint16_t, std::vector<std::size_t>>>& entries)
{
    Bytes content = num (entries.size(), 4);
    for (const auto& [contentType, offsets] : entries)
    {
        content = cat ({ content, num (1, 4), num (contentType, 2), num (0xffffffff, 4), zeros (5), num (1, 4), { 0x01 },
                         num (4 * offsets.size(), 2), num (offsets.size(), 2) });
        for (const auto offset : offsets)
            content = cat ({ content, num (offset, 4) });
        content = cat ({ content, zeros (6) });
    }
    return content;
}

/** The header and the body of `blocks`, after the block that points to the index and the
    version block at 0x1f, and before the index (empty unless given), obfuscated with type 0x01
    and a value whose key changes every byte. */
inline Bytes session (const std::vector<Bytes>& blocks, std::uint32_t version = 12, const Bytes& indexContent = num (0, 4))
{
    Bytes file { 0x03 };
    const std::string signature = "0010111100101011";
    file.insert (file.end(), signature.begin(), signature.end());
    file.insert (file.end(), { 0x00, 0x01, 53 });
    const auto indexAt = offsetOf (blocks, blocks.size());
    const auto body = cat ({ { 0x5a, 0x01, 0x00 }, num (4, 4), num (indexAt, 4), block (0x2067, cat ({ zeros (18), num (version - 2, 4), zeros (4) })) });
    file.insert (file.end(), body.begin(), body.end());
    for (const auto& b : blocks)
        file.insert (file.end(), b.begin(), b.end());
    const auto last = block (0x0002, indexContent);
    file.insert (file.end(), last.begin(), last.end());
    // 53 * 1 = 53: every byte n is XOR-ed with n mod 256.
    for (std::size_t i = 0x14; i < file.size(); ++i)
        file[i] ^= static_cast<std::uint8_t> (i & 0xff);
    return file;
}

inline Bytes sampleRate (std::uint32_t rate)
{
    return block (0x1028, cat ({ { 0x03, 0x18 }, num (rate, 4), zeros (8) }));
}

struct File
{
    std::string name;
    std::uint64_t frames = 0;
    bool inAudioFiles = true;
};

/** The file list: an "Audio Files" folder (entry 0), an "Elsewhere" folder (entry 1), then the files. */
inline Bytes audioFiles (const std::vector<File>& files)
{
    auto names = cat ({ num (files.size() + 2, 4), { 0x01 }, num (0xffffffff, 4), text ("Audio Files"), zeros (4),
                        { 0x01 }, num (0xffffffff, 4), text ("Elsewhere"), zeros (4) });
    Bytes infos;
    for (const auto& file : files)
    {
        names = cat ({ names, { 0x02 }, num (file.inAudioFiles ? 0 : 1, 4), text (file.name), { 'E', 'V', 'A', 'W' } });
        infos = cat ({ infos, block (0x1003, cat ({ num (1, 4), block (0x1001, cat ({ num (44100, 4), zeros (2), num (file.frames, 8), zeros (8) })) })) });
    }
    return block (0x1004, cat ({ num (files.size(), 4), block (0x103a, names), infos }));
}

/** Three numbers of five bytes each after a region's name; the low nibble of the first width
    says whether they are ticks. */
inline Bytes geometry (std::uint64_t offset, std::uint64_t length, std::uint64_t start, bool ticks = false)
{
    return cat ({ { 0x00, static_cast<std::uint8_t> (ticks ? 0x51 : 0x50), 0x50, 0x50, 0x00 }, num (offset, 5), num (length, 5), num (start, 5) });
}

struct Region
{
    std::string name;
    std::uint32_t file = 0;
    std::uint64_t offset = 0, length = 0;
};

inline Bytes regions (const std::vector<Region>& list)
{
    Bytes content = num (list.size(), 4);
    for (const auto& r : list)
        content = cat ({ content, block (0x2629, cat ({ block (0x2628, cat ({ text (r.name), geometry (r.offset, r.length, r.offset) })),
                                                        num (r.file, 4), zeros (8) })) });
    return block (0x262a, content);
}

struct Placement
{
    std::uint32_t region = 0;
    std::uint64_t position = 0;
    /** The placement's raw time-base byte: 0 samples, 0x40 ticks. */
    std::uint8_t base = 0;
    bool fade = false;
};

inline Bytes point (const Placement& p)
{
    const auto raw = (static_cast<std::uint64_t> (p.base) << 56) | (p.base == 0x40 ? zeroTicks + p.position : p.position);
    return block (0x104f, cat ({ zeros (2), num (p.region, 4), zeros (1), num (raw, 8), zeros (20) }));
}

struct Playlist
{
    std::string name;
    std::vector<Placement> placements;
};

/** Audio playlists, or with `midi` the MIDI tracks' map. */
inline Bytes playlists (const std::vector<Playlist>& lists, bool midi = false)
{
    Bytes content = num (lists.size(), 4);
    for (const auto& list : lists)
    {
        auto entries = cat ({ text (list.name), num (list.placements.size(), 4) });
        for (const auto& p : list.placements)
            entries = cat ({ entries, block (midi ? 0x1056 : 0x1050, cat ({ point (p), { static_cast<std::uint8_t> (p.fade ? 1 : 0), 0x01 } })) });
        content = cat ({ content, block (midi ? 0x1057 : 0x1052, entries) });
    }
    return block (midi ? 0x1058 : 0x1054, content);
}

/** The audio tracks list: each track's name and the indexes of its channels' playlists. */
inline Bytes audioTracks (const std::vector<std::pair<std::string, std::vector<std::uint16_t>>>& tracks)
{
    Bytes content = num (tracks.size(), 4);
    for (const auto& [name, playlists] : tracks)
    {
        auto entry = cat ({ text (name), { static_cast<std::uint8_t> (playlists.size() > 1 ? 1 : 0) }, num (playlists.size(), 4) });
        for (const auto index : playlists)
            entry = cat ({ entry, num (index, 2) });
        content = cat ({ content, block (0x1014, cat ({ entry, zeros (8) })) });
    }
    return block (0x1015, content);
}

inline Bytes trackOrder (const std::vector<std::string>& names)
{
    Bytes content = num (names.size(), 4);
    for (const auto& name : names)
        content = cat ({ content, block (0x251a, cat ({ zeros (2), text (name), zeros (8) })) });
    return block (0x2519, content);
}

struct Note
{
    std::uint64_t position = 0;
    std::uint8_t key = 60;
    std::uint64_t length = 0;
    std::uint8_t velocity = 100;
};

/** One chunk of events per list, positions counted from zeroTicks, each in its "MdChun" frame. */
inline Bytes midiEvents (const std::vector<std::vector<Note>>& chunks)
{
    Bytes content = num (chunks.size(), 4);
    for (const auto& chunk : chunks)
    {
        auto notes = cat ({ { 'M', 'd', 'N', 'L', 'B' }, zeros (6), num (chunk.size(), 4) });
        for (const auto& n : chunk)
            notes = cat ({ notes, num (zeroTicks + n.position, 5), zeros (3), { n.key }, num (n.length, 5), zeros (3), { n.velocity }, zeros (17) });
        content = cat ({ content, { 'M', 'd', 'C', 'h', 'u', 'n' }, num (1, 2), num (notes.size(), 4), notes });
    }
    return block (0x2000, content);
}

struct MidiRegion
{
    std::string name;
    std::uint32_t chunk = 0;
    /** Where the region begins in its source's time, from the session start; 0 and 0 leave the
        region's geometry to its notes. */
    std::int64_t offset = 0;
    std::uint64_t length = 0;
    bool ticks = true;
};

inline Bytes midiRegions (const std::vector<MidiRegion>& list)
{
    Bytes content = num (list.size(), 4);
    for (const auto& r : list)
    {
        const auto offset = static_cast<std::uint64_t> (static_cast<std::int64_t> (zeroTicks) + r.offset);
        content = cat ({ content, block (0x2633, cat ({ block (0x2628, cat ({ text (r.name), geometry (offset, r.length, 0, r.ticks) })),
                                                        num (r.chunk, 4) })) });
    }
    return block (0x2634, content);
}

/** The plug-in list: names with their maker, plug-in and kind codes. */
struct Plugin
{
    std::string name;
    std::uint32_t manufacturer = 0, product = 0, type = 0;
};

inline Bytes plugins (const std::vector<Plugin>& list)
{
    Bytes content = num (list.size(), 4);
    for (const auto& p : list)
        content = cat ({ content, block (0x1017, cat ({ { 0x03 }, text (p.name), num (p.manufacturer, 4), num (p.product, 4), num (p.type, 4),
                                                        zeros (4) })) });
    return block (0x1018, content);
}

/** A mixer channel: its name and its insert slots, each a plug-in's index (after an empty marker
    block) or empty. */
struct Channel
{
    std::string name;
    std::vector<std::optional<std::uint16_t>> slots;
};

inline Bytes mixer (const std::vector<Channel>& channels)
{
    Bytes content = num (channels.size(), 4);
    for (const auto& channel : channels)
    {
        Bytes slots = num (channel.slots.size(), 2);
        for (const auto& slot : channel.slots)
            slots = cat ({ slots, slot ? block (0x2616, block (0x2615, cat ({ block (0x2626, {}), num (*slot, 2), block (0x2613, zeros (8)) })))
                                       : block (0x2625, block (0x2626, {})) });
        content = cat ({ content, block (0x2621, cat ({ block (0x102d, block (0x2619, cat ({ text (channel.name), zeros (8) }))),
                                                        block (0x2627, slots) })) });
    }
    return block (0x2624, content);
}

/** Key signatures: tick, major, sharps and the number of signs. */
inline Bytes keys (const std::vector<std::tuple<std::uint64_t, bool, bool, std::uint8_t>>& list)
{
    Bytes content = num (list.size(), 4);
    for (const auto& [tick, major, sharps, signs] : list)
        content = cat ({ content, block (0x2432, cat ({ num (zeroTicks + tick, 8), { static_cast<std::uint8_t> (major), static_cast<std::uint8_t> (sharps), signs } })) });
    return block (0x2433, content);
}

/** The tempo list; the first change lies at the session's frame `songStart`. */
inline Bytes tempo (const std::vector<std::pair<std::uint64_t, double>>& changes, std::uint64_t songStart = 0)
{
    auto content = cat ({ { 'T', 'e', 'm', 'p', 'o' }, num (2, 2), num (4 + 61 * changes.size(), 4), num (changes.size(), 4), zeros (4) });
    for (const auto& [tick, bpm] : changes)
        content = cat ({ content, { 'C', 'o', 'n', 's', 't' }, zeros (16), { static_cast<std::uint8_t> (tick == 0 ? 1 : 0) },
                         num (tick == 0 ? songStart : 0, 8), num (zeroTicks + tick, 8), zeros (2), num (std::bit_cast<std::uint64_t> (bpm), 8),
                         num (960000, 4), zeros (9) });
    return block (0x2028, content);
}

inline Bytes meter (const std::vector<std::tuple<std::uint64_t, std::uint32_t, std::uint32_t>>& changes)
{
    auto content = cat ({ { 'M', 'e', 't', 'e', 'r' }, num (2, 2), num (12 + 52 * changes.size(), 4), num (changes.size(), 4) });
    for (const auto& [tick, numerator, denominator] : changes)
        content = cat ({ content, num (tick == 0 ? 0 : zeroTicks + tick, 8), zeros (4), num (numerator, 4), num (denominator, 4), zeros (16) });
    return block (0x2029, content);
}
} // namespace tonvik::test::protools
