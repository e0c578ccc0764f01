#include "Core/Formats/Logic/LogicProjectParts.h"

#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicLevels.h"

#include <algorithm>
#include <map>

namespace tonvik::logic
{
namespace
{
constexpr std::size_t nameLengthAt = 158;
constexpr std::size_t depthAt = 14;
constexpr std::size_t fineVolumeAt = 116;
constexpr std::size_t panAt = 89;

// Plug-in slot payload: switched off at 112, name at 120 (12 bytes), the Audio Unit codes at
// 132 (manufacturer), 136 (type) and 140 (subtype), the preset's room at 152 and the preset at 172.
constexpr std::size_t slotOffAt = 112;
constexpr std::size_t slotNameAt = 120;
constexpr std::size_t slotNameRoom = 12;
constexpr std::size_t presetRoomAt = 152;
constexpr std::size_t presetAt = 172;
constexpr std::size_t insertIndexAt = 6;
constexpr std::uint8_t instrumentSlot = 2;
constexpr std::uint32_t instrumentType = 0x61756D75; // 'aumu'

// Logic writes its track rows with 48 bytes (10.0) or 56, our export with 57; Logic marks the
// output row it lists last with 3 in the row's first byte.
constexpr std::size_t shortestRow = 48;
constexpr std::uint8_t outputRowKind = 3;

// The kind's first byte; its second holds flags that differ between Logic versions.
constexpr std::size_t stripKindAt = 76;
constexpr std::uint8_t instrumentStrip = 0x29, audioStrip = 0xAB, stackStrip = 0x89, outputStrip = 0x09;

std::string zeroEnded (const Bytes& bytes, std::size_t at, std::size_t room)
{
    std::string text;
    for (std::size_t i = at; i < bytes.size() && i < at + room && bytes[i] != 0; ++i)
        text += static_cast<char> (bytes[i]);
    return text;
}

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

bool isAudioUnitType (std::uint32_t type)
{
    for (const std::uint32_t known : { 0x61756D75u, 0x61756678u, 0x61756D66u, 0x61756D69u, 0x6175676Eu, 0x6175706Eu, 0x61756663u })
        if (type == known) // aumu, aufx, aumf, aumi, augn, aupn, aufc
            return true;
    return false;
}

bool printableName (const std::string& name)
{
    return ! name.empty() && std::all_of (name.begin(), name.end(), [] (char c) { return static_cast<unsigned char> (c) >= 0x20 && c != 0x7F; });
}

/** A strip's slot blocks also hold its patch, smart controls and empty places; a plug-in is a
    slot that names one of Logic's own ("GAME", "MELC" for its sampler) or an Audio Unit type. */
std::optional<PluginSlot> readSlot (const LogicBlock& block, bool onInstrumentStrip, bool instrumentTaken)
{
    const auto& payload = block.payload;
    if (payload.size() < presetAt || block.head.size() < logicHeadSize)
        return std::nullopt;
    PluginSlot slot;
    slot.slot = block.head[18];
    slot.enabled = payload[slotOffAt] == 0;
    slot.name = zeroEnded (payload, slotNameAt, slotNameRoom);
    const std::string_view code (reinterpret_cast<const char*> (payload.data() + 132), 4);
    slot.builtIn = code == "GAME" || code == "MELC";
    if (! printableName (slot.name) || (! slot.builtIn && ! isAudioUnitType (read32 (payload, 136).value_or (0))))
        return std::nullopt;
    if (! slot.builtIn)
    {
        slot.manufacturer = read32 (payload, 132).value_or (0);
        slot.type = read32 (payload, 136).value_or (0);
        slot.subtype = read32 (payload, 140).value_or (0);
        const auto room = read32 (payload, presetRoomAt).value_or (0);
        if (fits (payload, presetAt, room))
            slot.preset = zeroEnded (payload, presetAt, room);
    }
    // Our export puts the instrument in slot 2; Logic numbers it after its MIDI effects, as the
    // strip's first plug-in of insert place 0.
    const bool firstPlace = ! instrumentTaken && payload[insertIndexAt] == 0;
    slot.instrument = slot.builtIn ? onInstrumentStrip && (slot.slot == instrumentSlot || firstPlace) : slot.type == instrumentType;
    return slot;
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

/** Our export links object and strip by an id; Logic by the strip number behind the name. */
std::optional<std::size_t> stripOf (const std::vector<LogicBlock>& blocks, const StripLinks& links,
                                    const std::map<std::uint32_t, std::size_t>& numbered, std::size_t object)
{
    if (const auto linked = linkedStrip (blocks, links, object))
        return linked;
    const auto at = objectStripNumberAt (blocks[object]);
    const auto number = at ? read16 (blocks[object].payload, *at) : std::nullopt;
    if (! number || *number == 0)
        return std::nullopt;
    const auto found = numbered.find (*number - 1u);
    return found == numbered.end() ? std::nullopt : std::optional<std::size_t> (found->second);
}
} // namespace

void readTracks (const LogicFile& file, const BlockIndex& index, Document& document)
{
    const auto& blocks = file.blocks;
    const StripLinks links (blocks, StripLinks::Place::last);
    const auto numbered = stripsByNumber (blocks);
    for (const auto row : listRows (blocks))
    {
        const auto reference = rowReference (blocks[row]);
        if (! reference || isOutputRow (blocks[row], *reference))
            continue;
        const auto object = index.object (objectTag, *reference);
        const auto strip = object ? stripOf (blocks, links, numbered, *object) : std::nullopt;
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
        track.object = *reference;
        track.kind = *kind;
        const auto& stripBlock = blocks[*strip];
        track.name = objectName (blocks[*object]);
        track.depth = blocks[row].payload[depthAt];
        if (const auto fine = read32 (stripBlock.payload, fineVolumeAt))
            track.volume = logicVolumeFromFine (*fine);
        if (const auto pan = byteAt (stripBlock.payload, panAt))
            track.pan = logicPanFromByte (*pan);

        // A strip's plug-ins are the slot blocks right behind it.
        for (auto b = *strip + 1; b < blocks.size() && blocks[b].tag == slotTag && sameOwner (blocks[b], stripBlock); ++b)
        {
            const bool taken = std::any_of (track.plugins.begin(), track.plugins.end(), [] (const PluginSlot& p) { return p.instrument; });
            if (auto slot = readSlot (blocks[b], track.kind == TrackKind::instrument, taken))
                track.plugins.push_back (std::move (*slot));
        }
        document.tracks.push_back (std::move (track));
    }
}
} // namespace tonvik::logic
