/*
 * Turns the session's index block into a flat list of the block offsets it names. indexBlock finds
 * the block, then IndexReader walks it with one cursor, entry by entry, steps before places. The
 * result is all or nothing: one count or offset table that does not fit discards everything
 * gathered so far.
 */
#include "Core/Formats/ProTools/ProToolsIndex.h"

namespace tonvik::protools
{
namespace
{
constexpr std::size_t stepSize = 11, placeHead = 5, placeTail = 6, offsetSize = 4;
constexpr std::uint32_t noParent = 0xffffffff;

const Block* indexBlock (const Session& session)
{
    const auto at = session.indexOffset();
    if (! at)
        return nullptr;
    for (const auto index : session.topLevel)
        if (session.blocks[index].begin == *at + 9)
            return &session.blocks[index];
    return nullptr;
}

/** Reads the index from its first byte; every count is checked against what is left of it. */
class IndexReader
{
public:
    IndexReader (const Session& s, const Block& b) : session (s), index (b), at (b.begin) {}

    std::optional<std::vector<std::size_t>> read()
    {
        std::vector<std::size_t> offsets;
        const auto entries = count (4);
        for (std::uint32_t e = 0; entries && e < *entries; ++e)
            if (! readEntry (offsets))
                return std::nullopt;
        // Bytes left over also mean another layout. An index of zero entries that ends right there
        // gives an empty list, not an absent one.
        if (! entries || at != index.end)
            return std::nullopt;
        return offsets;
    }

private:
    const Session& session;
    const Block& index;
    // The next unread byte. It only moves forward, so a reader serves for one read().
    std::size_t at;

    /** A u32 count of items of at least `itemSize` bytes each that still fit. */
    std::optional<std::uint32_t> count (std::size_t itemSize)
    {
        if (! session.holds (index, at, 4))
            return std::nullopt;
        const auto value = session.u32 (at);
        at += 4;
        // Dividing what is left avoids a product that could overflow. With 30 bytes left and items
        // of 11, a count of 2 passes and 3 fails.
        if (value > (index.end - at) / itemSize)
            return std::nullopt;
        return value;
    }

    bool readEntry (std::vector<std::size_t>& offsets)
    {
        const auto steps = count (stepSize);
        if (! steps || *steps == 0)
            return false;
        for (std::uint32_t s = 0; s < *steps; ++s)
        {
            // No bounds check is needed here, since count (stepSize) has already made sure that
            // all steps fit.
            const auto parent = session.u32 (at + 2);
            if (parent != noParent && parent >= session.bytes.size())
                return false;
            at += stepSize;
        }
        // This counts places at their smallest, without offsets; their real size varies, so the
        // loop checks each one again.
        const auto places = count (placeHead + placeTail);
        if (! places)
            return false;
        for (std::uint32_t p = 0; p < *places; ++p)
        {
            if (! session.holds (index, at, placeHead))
                return false;
            const std::size_t bytes = session.u16 (at + 1), named = session.u16 (at + 3);
            at += placeHead;
            // The two counts must agree, as 8 bytes for 2 offsets, or the cursor would land in the
            // wrong spot for the next place.
            if (bytes != named * offsetSize || ! session.holds (index, at, bytes + placeTail))
                return false;
            // Offsets are kept as they stand, duplicates included; whether a block lies there is
            // for the caller to test.
            for (std::size_t o = 0; o < named; ++o)
                offsets.push_back (session.u32 (at + o * offsetSize));
            at += bytes + placeTail;
        }
        return true;
    }
};
} // namespace

std::optional<std::vector<std::size_t>> indexedBlocks (const Session& session)
{
    const auto* index = indexBlock (session);
    if (index == nullptr)
        return std::nullopt;
    return IndexReader (session, *index).read();
}
} // namespace tonvik::protools
