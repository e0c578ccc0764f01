#include "Core/Formats/ProTools/ProToolsFields.h"

#include <algorithm>
#include <cstring>

namespace tonvik::protools
{
namespace
{
/** The MIDI events block holds the u32 number of its chunks and then the chunks back to back,
    one per MIDI region source, each "MdChun", a u16 and the u32 count of the bytes that follow;
    inside a chunk its notes:

        "MdNLB", 6 more bytes, u32 event count, then per event 35 bytes:
        +0 position, 5 bytes     +8 key     +9 length, 5 bytes     +17 velocity

    Positions count from zeroTicks (a few imported sources count from 0), in ticks or, for a
    source of a track timed in samples, in sample frames. A region says where in its source it
    begins; notes before that or past its length stay in the source but do not play. */
constexpr char sourceMark[] = "MdChun";
constexpr std::size_t sourceHead = 12;
constexpr char chunkMark[] = "MdNLB";
constexpr std::size_t markSize = 5, countAt = 11, eventSize = 35;
// Offsets take at most eight bytes; past this no sum of positions can overflow.
constexpr std::uint64_t largestOffset = 1ULL << 56;

struct Chunk
{
    std::vector<ProToolsNote> notes;
    /** The first note's position, from the session start. */
    std::int64_t first = 0;
    /** Up to the end of the last note. */
    std::uint64_t length = 0;
};

std::vector<Chunk> noteChunks (const Session& session, ProToolsLeftOut& leftOut)
{
    std::vector<Chunk> chunks;
    for (const auto* block : session.childrenOf (nullptr, content::midiEvents))
    {
        const auto* begin = session.bytes.data() + block->begin;
        const auto* end = session.bytes.data() + block->end;
        for (auto at = block->begin; at < block->end;)
        {
            const auto* mark = std::search (begin + (at - block->begin), end, chunkMark, chunkMark + markSize);
            if (mark == end)
                break;
            const auto markAt = static_cast<std::size_t> (mark - session.bytes.data());
            if (! session.holds (*block, markAt + countAt, 4))
                break;
            const auto declared = static_cast<std::size_t> (session.u32 (markAt + countAt));
            const auto first = markAt + countAt + 4;
            const auto room = (block->end - first) / eventSize;
            const auto count = std::min (declared, room);
            leftOut.invalidNotes += static_cast<std::int64_t> (declared - count);

            Chunk chunk;
            const auto zero = count > 0 ? read5 (session, first) : 0;
            chunk.first = fromZeroTicks (zero);
            for (std::size_t i = 0; i < count; ++i)
            {
                const auto event = first + i * eventSize;
                const auto position = read5 (session, event);
                const auto length = read5 (session, event + 9);
                const int key = session.bytes[event + 8];
                const int velocity = session.bytes[event + 17];
                if (position < zero || length == 0 || key > 127 || velocity == 0 || velocity > 127)
                {
                    ++leftOut.invalidNotes;
                    continue;
                }
                chunk.notes.push_back ({ key, position - zero, length, velocity });
                chunk.length = std::max (chunk.length, position - zero + length);
            }
            chunks.push_back (std::move (chunk));
            at = first + count * eventSize;
        }
    }
    return chunks;
}
} // namespace

bool midiEventsWhole (const Session& session)
{
    for (const auto* block : session.childrenOf (nullptr, content::midiEvents))
    {
        if (! session.holds (*block, block->begin, 4))
            return false;
        auto at = block->begin + 4;
        for (auto left = session.u32 (block->begin); left > 0; --left)
        {
            if (! session.holds (*block, at, sourceHead)
                || std::memcmp (session.bytes.data() + at, sourceMark, sizeof (sourceMark) - 1) != 0
                || ! session.holds (*block, at + sourceHead, session.u32 (at + 8)))
                return false;
            at += sourceHead + session.u32 (at + 8);
        }
        if (at != block->end)
            return false;
    }
    return true;
}

std::vector<ProToolsMidiRegion> midiRegions (const Session& session, ProToolsLeftOut& leftOut)
{
    const auto chunks = noteChunks (session, leftOut);
    std::vector<ProToolsMidiRegion> regions;
    for (const auto* list : session.childrenOf (nullptr, content::midiRegionList))
        for (const auto* group : session.childrenOf (list, content::midiRegionGroup))
            for (const auto* record : session.childrenOf (group, content::regionRecord))
            {
                ProToolsMidiRegion region;
                std::optional<ThreePoint> geometry;
                if (const auto name = session.text (*record, record->begin))
                {
                    region.name = nameText (name->first);
                    geometry = threePoint (session, *record, name->second);
                }
                // The chunk's number follows the region's record inside its group.
                if (session.holds (*group, record->end, 4))
                {
                    const auto chunk = session.u32 (record->end);
                    if (chunk < chunks.size())
                    {
                        const auto& source = chunks[chunk];
                        region.notes = source.notes;
                        if (geometry && geometry->offset < largestOffset)
                            region.start = fromZeroTicks (geometry->offset) - source.first;
                        const auto end = static_cast<std::int64_t> (source.length);
                        region.length = end > region.start ? static_cast<std::uint64_t> (end - region.start) : 0;
                    }
                }
                if (geometry)
                {
                    region.inSamples = ! geometry->inTicks;
                    if (geometry->length > 0)
                        region.length = geometry->length;
                }
                regions.push_back (std::move (region));
            }
    return regions;
}
} // namespace tonvik::protools
