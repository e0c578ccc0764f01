/*
 * Finds blocks in a project's block list and resolves the ties between them. An object reaches its
 * channel strip through a 16-byte link id whose offset shifts with the length of the object's
 * name; StripLinks indexes the strips by id once, and the track lookups join the objects against
 * that index. Blocks are named by their position in the vector, so results and a StripLinks hold
 * only until blocks are inserted, removed or reordered. Fields that do not fit the payload come
 * back as nothing.
 */
#include "Core/Formats/Logic/LogicObjects.h"

#include <algorithm>

namespace tonvik::logic
{
namespace
{
    constexpr std::size_t nameLengthAt = 158;
    // The link's offset when the name is empty; the name's even room is added to it.
    constexpr std::size_t linkBehindName = 447;
    constexpr std::size_t shortFormLinkAt = 153;
    constexpr std::size_t stripKindAt = 76;
} // namespace

bool stripKindIs (const LogicBlock& strip, StripKind kind)
{
    const auto first = byteAt (strip.payload, stripKindAt);
    const auto second = byteAt (strip.payload, stripKindAt + 1);
    if (! first || ! second)
        return false;
    switch (kind)
    {
        case StripKind::instrument: return *first == 0x29 && *second == 0xF5;
        case StripKind::audio: return *first == 0xAB && *second == 0xF7;
        case StripKind::stack: return *first == 0x89 && *second == 0x75;
    }
    return false;
}

std::optional<std::size_t> objectNameRoom (const LogicBlock& object)
{
    const auto length = read16 (object.payload, nameLengthAt);
    if (! length)
        return std::nullopt;
    // An odd length gains one byte: 5 becomes 6, while 6 stays 6.
    return static_cast<std::size_t> (*length + (*length & 1u));
}

std::optional<std::size_t> objectLinkAt (const LogicBlock& object)
{
    const auto room = objectNameRoom (object);
    // The whole 16-byte id has to fit: with a room of 6 the payload needs 469 bytes, and the link
    // starts at 453.
    if (! room || object.payload.size() < linkBehindName + 16 + *room)
        return std::nullopt;
    return linkBehindName + *room;
}

std::optional<LogicId> objectLink (const LogicBlock& object)
{
    const auto at = objectLinkAt (object);
    if (! at)
        return std::nullopt;
    return readId (object.payload, *at);
}

std::optional<std::size_t> objectStripNumberAt (const LogicBlock& object)
{
    const auto room = objectNameRoom (object);
    if (! room || ! fits (object.payload, nameLengthAt + 2 + *room, 2))
        return std::nullopt;
    // The number follows the length field and the name's room: with a room of 6 it lies at 158 + 2
    // + 6 = 166.
    return nameLengthAt + 2 + *room;
}

StripLinks::StripLinks (const std::vector<LogicBlock>& blocks, Place place)
{
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& block = blocks[i];
        // 169 bytes are just enough for an id at 153 to 168, so both places can be read from any
        // strip that passes.
        if (block.tag != stripTag || block.payload.size() < shortStripSize)
            continue;
        // In a 169-byte strip both places are the same bytes; in a longer one they differ, so an
        // index built for one place does not answer for the other. A duplicate id keeps its
        // earliest strip, because emplace leaves an existing entry alone.
        const auto id = place == Place::shortForm ? readId (block.payload, shortFormLinkAt) : lastId (block.payload);
        if (id)
            first.emplace (*id, i);
    }
}

std::optional<std::size_t> StripLinks::find (const LogicId& link) const
{
    const auto found = first.find (link);
    if (found == first.end())
        return std::nullopt;
    return found->second;
}

std::vector<std::size_t> instrumentTrackObjects (const std::vector<LogicBlock>& blocks)
{
    const StripLinks links (blocks, StripLinks::Place::shortForm);
    std::vector<std::pair<std::uint32_t, std::size_t>> found;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        if (blocks[i].tag != objectTag)
            continue;
        const auto link = objectLink (blocks[i]);
        const auto number = objectNumber (blocks[i]);
        if (! link || ! number)
            continue;
        const auto strip = links.find (*link);
        if (strip && stripKindIs (blocks[*strip], StripKind::instrument))
            found.emplace_back (*number, i);
    }
    // Pairs compare by object number first and block index second, which settles ties by block
    // order.
    std::sort (found.begin(), found.end());
    std::vector<std::size_t> indexes;
    for (const auto& [number, index] : found)
        indexes.push_back (index);
    return indexes;
}

std::optional<std::size_t> linkedStrip (const std::vector<LogicBlock>& blocks, const StripLinks& last, std::size_t object)
{
    // The object index is not checked, so it must be valid for these blocks, and the index passed
    // in must have been built from the same blocks.
    const auto link = objectLink (blocks[object]);
    if (! link)
        return std::nullopt;
    return last.find (*link);
}

bool isTrackRow (const LogicBlock& block)
{
    // An absent object number compares unequal to the constant, so a block without one is no row.
    return block.tag == trackTag && block.head.size() == logicHeadSize && block.payload.size() == rowPayloadSize && objectNumber (block) == trackRowObject;
}

bool isMixerRow (const LogicBlock& block)
{
    return block.tag == trackTag && block.head.size() == logicHeadSize && block.payload.size() == rowPayloadSize && objectNumber (block) == mixerRowObject;
}

std::optional<std::uint32_t> rowReference (const LogicBlock& row)
{
    return read32 (row.payload, 6);
}

std::vector<std::size_t> trackRows (const std::vector<LogicBlock>& blocks)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (isTrackRow (blocks[i]))
            rows.push_back (i);
    return rows;
}

std::optional<std::size_t> outputRow (const std::vector<LogicBlock>& blocks)
{
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (isTrackRow (blocks[i]) && rowReference (blocks[i]) == outputObject)
            return i;
    return std::nullopt;
}

std::optional<std::size_t> findObject (const std::vector<LogicBlock>& blocks, std::uint32_t number)
{
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (isObject (blocks[i], objectTag, number))
            return i;
    return std::nullopt;
}

std::vector<std::pair<std::uint32_t, std::size_t>> audioTracks (const std::vector<LogicBlock>& blocks)
{
    const StripLinks links (blocks, StripLinks::Place::last);
    std::vector<std::pair<std::uint32_t, std::size_t>> found;
    for (std::size_t i = 0; i < blocks.size(); ++i)
    {
        const auto& block = blocks[i];
        if (block.tag != objectTag || rawSize (block) < 196)
            continue;
        const auto number = objectNumber (block);
        // The mask admits only multiples of 0x40000: 0x5C0000 and 0x600000 pass, 0x5E0000 does
        // not.
        if (! number || *number < firstAudioObject || (*number & 0x3FFFFu) != 0)
            continue;
        // The number alone does not make an audio track; the kind of the linked strip decides.
        const auto strip = linkedStrip (blocks, links, i);
        if (strip && stripKindIs (blocks[*strip], StripKind::audio))
            found.emplace_back (*number, i);
    }
    std::sort (found.begin(), found.end());
    return found;
}

bool isFreeAudioStrip (const LogicBlock& block)
{
    if (block.tag != stripTag || block.payload.size() != shortStripSize || ! stripKindIs (block, StripKind::audio))
        return false;
    // Bytes 24 and 25 and the id are read unchecked, which relies on the exact size test above.
    return block.payload[24] == 0 && block.payload[25] == 0 && isZeroId (*lastId (block.payload));
}

bool isFreeInstrumentStrip (const LogicBlock& block)
{
    if (block.tag != stripTag || block.payload.size() < shortStripSize || ! stripKindIs (block, StripKind::instrument))
        return false;
    // Reads the id where instrumentTrackObjects looks for it, even in longer strips; the size test
    // above guarantees those bytes exist.
    return isZeroId (*readId (block.payload, shortFormLinkAt));
}
} // namespace tonvik::logic
