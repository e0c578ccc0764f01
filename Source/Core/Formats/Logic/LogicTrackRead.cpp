#include "Core/Formats/Logic/LogicProjectParts.h"

#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicPluginSlot.h"
#include "Core/Formats/Logic/LogicStripLevels.h"
#include "Core/Formats/Logic/LogicStripsInUse.h"

#include <algorithm>
#include <map>

namespace tonvik::logic
{
namespace
{
constexpr std::size_t nameLengthAt = 158;
constexpr std::size_t depthAt = 14;

// Logic writes its track rows with 48 bytes (10.0) or 56, our export with 57; Logic marks the
// output row it lists last with 3 in the row's first byte.
constexpr std::size_t shortestRow = 48;
constexpr std::uint8_t outputRowKind = 3;

// The kind's first byte; its second holds flags that differ between Logic versions.
constexpr std::size_t stripKindAt = 76;
constexpr std::uint8_t instrumentStrip = 0x29, audioStrip = 0xAB, stackStrip = 0x89, outputStrip = 0x09;

std::string objectName (const LogicBlock& object)
{
    const auto length = read16 (object.payload, nameLengthAt);
    if (! length || ! fits (object.payload, nameLengthAt + 2, *length))
        return {};
    const auto first = object.payload.begin() + static_cast<std::ptrdiff_t> (nameLengthAt + 2);
    return { first, first + *length };
}

bool sameOwner (const LogicBlock& slot, const LogicBlock& strip)
{
    return fits (slot.head, 14, 4) && fits (strip.head, 14, 4) && read32 (slot.head, 14) == read32 (strip.head, 14);
}

std::optional<TrackKind> stripKind (const LogicBlock& strip)
{
    switch (byteAt (strip.payload, stripKindAt).value_or (0))
    {
        case instrumentStrip: return TrackKind::instrument;
        case audioStrip: return TrackKind::audio;
        case stackStrip: return TrackKind::stack;
        default: return std::nullopt;
    }
}

std::vector<std::size_t> listRows (const std::vector<LogicBlock>& blocks)
{
    std::vector<std::size_t> rows;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].tag == trackTag && blocks[i].head.size() == logicHeadSize && blocks[i].payload.size() >= shortestRow
            && objectNumber (blocks[i]) == trackRowObject)
            rows.push_back (i);
    return rows;
}

bool isOutputRow (const LogicBlock& row, std::uint32_t reference)
{
    return row.payload[0] == outputRowKind || (row.payload[0] == 0 && reference == outputObject);
}

/** The channel strips by the number they carry as their owner, the first of each that is long
    enough to hold levels. */
std::map<std::uint32_t, std::size_t> stripsByNumber (const std::vector<LogicBlock>& blocks)
{
    std::map<std::uint32_t, std::size_t> strips;
    for (std::size_t i = 0; i < blocks.size(); ++i)
        if (blocks[i].tag == stripTag && blocks[i].payload.size() >= shortStripSize && fits (blocks[i].head, 14, 4))
            strips.try_emplace (*read32 (blocks[i].head, 14), i);
    return strips;
}

/** The number behind an object's name, which names its strip: the strip's own number plus 1. */
std::optional<std::uint16_t> stripNumberOf (const LogicBlock& object)
{
    const auto at = objectStripNumberAt (object);
    const auto number = at ? read16 (object.payload, *at) : std::nullopt;
    return number && *number != 0 ? number : std::nullopt;
}

/** A row of the track list with its object and strip. */
struct RowLinks
{
    std::size_t row = 0;
    std::uint32_t reference = 0;
    std::optional<std::size_t> object, strip;
};

/** The rows other than the output's. Our export links object and strip by an id, Logic by the
    strip number behind the object's name, which GarageBand 10.0 gives otherwise. */
std::vector<RowLinks> rowLinks (const LogicFile& file, const BlockIndex& index)
{
    const auto& blocks = file.blocks;
    const StripLinks links (blocks, StripLinks::Place::last);
    const auto numbered = stripsByNumber (blocks);
    std::vector<RowLinks> rows;
    std::vector<StripChoice> choices;
    std::vector<std::size_t> chosenBy;
    for (const auto row : listRows (blocks))
    {
        const auto reference = rowReference (blocks[row]);
        if (! reference || isOutputRow (blocks[row], *reference))
            continue;
        RowLinks linked { row, *reference, index.object (objectTag, *reference), std::nullopt };
        if (linked.object)
            linked.strip = linkedStrip (blocks, links, *linked.object);
        if (linked.object && ! linked.strip)
            if (const auto number = stripNumberOf (blocks[*linked.object]))
                if (const auto found = numbered.find (*number - 1u); found != numbered.end())
                {
                    linked.strip = found->second;
                    choices.push_back ({ *number, found->second });
                    chosenBy.push_back (rows.size());
                }
        rows.push_back (linked);
    }
    chooseStripsInUse (blocks, choices);
    for (std::size_t i = 0; i < choices.size(); ++i)
        rows[chosenBy[i]].strip = choices[i].strip;
    return rows;
}
} // namespace

void readTracks (const LogicFile& file, const BlockIndex& index, Document& document)
{
    const auto& blocks = file.blocks;
    for (const auto& [row, reference, object, strip] : rowLinks (file, index))
    {
        // GarageBand for iOS lists its output as a plain row; its strip tells it apart.
        if (strip && byteAt (blocks[*strip].payload, stripKindAt) == outputStrip)
            continue;
        const auto kind = strip ? stripKind (blocks[*strip]) : std::nullopt;
        if (! kind)
        {
            ++document.tracksUnreadable;
            continue;
        }
        Track track;
        track.object = reference;
        track.kind = *kind;
        const auto& stripBlock = blocks[*strip];
        track.name = objectName (blocks[*object]);
        track.depth = blocks[row].payload[depthAt];
        readStripLevels (stripBlock.payload, track);

        // A strip's plug-ins are the slot blocks right behind it.
        for (auto b = *strip + 1; b < blocks.size() && blocks[b].tag == slotTag && sameOwner (blocks[b], stripBlock); ++b)
            if (blocks[b].head.size() >= logicHeadSize)
                addPluginSlot (track.plugins, blocks[b].payload, blocks[b].head[18], track.kind == TrackKind::instrument);
        document.tracks.push_back (std::move (track));
    }
}
} // namespace tonvik::logic
