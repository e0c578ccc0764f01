#include "Core/Formats/Logic/LogicProjectParts.h"

#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicLevels.h"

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
constexpr std::uint8_t instrumentSlot = 2;
constexpr std::uint32_t instrumentType = 0x61756D75; // 'aumu'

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

std::optional<PluginSlot> readSlot (const LogicBlock& block, bool onInstrumentStrip)
{
    const auto& payload = block.payload;
    if (payload.size() < presetAt || block.head.size() < logicHeadSize)
        return std::nullopt;
    PluginSlot slot;
    slot.slot = block.head[18];
    slot.enabled = payload[slotOffAt] == 0;
    slot.name = zeroEnded (payload, slotNameAt, slotNameRoom);
    // Logic's own instruments keep settings blocks ("GAME") where an Audio Unit has its codes.
    slot.builtIn = std::string_view (reinterpret_cast<const char*> (payload.data() + 132), 4) == "GAME";
    if (! slot.builtIn)
    {
        slot.manufacturer = read32 (payload, 132).value_or (0);
        slot.type = read32 (payload, 136).value_or (0);
        slot.subtype = read32 (payload, 140).value_or (0);
        const auto room = read32 (payload, presetRoomAt).value_or (0);
        if (fits (payload, presetAt, room))
            slot.preset = zeroEnded (payload, presetAt, room);
    }
    slot.instrument = slot.builtIn ? onInstrumentStrip && slot.slot == instrumentSlot : slot.type == instrumentType;
    return slot;
}
} // namespace

void readTracks (const LogicFile& file, const BlockIndex& index, Document& document)
{
    const auto& blocks = file.blocks;
    const StripLinks links (blocks, StripLinks::Place::last);
    for (const auto row : trackRows (blocks))
    {
        const auto reference = rowReference (blocks[row]);
        if (! reference || *reference == outputObject)
            continue;
        const auto object = index.object (objectTag, *reference);
        const auto strip = object ? linkedStrip (blocks, links, *object) : std::nullopt;
        if (! strip)
        {
            ++document.tracksUnreadable;
            continue;
        }
        Track track;
        track.object = *reference;
        const auto& stripBlock = blocks[*strip];
        if (stripKindIs (stripBlock, StripKind::instrument))
            track.kind = TrackKind::instrument;
        else if (stripKindIs (stripBlock, StripKind::audio))
            track.kind = TrackKind::audio;
        else if (stripKindIs (stripBlock, StripKind::stack))
            track.kind = TrackKind::stack;
        else
        {
            ++document.tracksUnreadable;
            continue;
        }
        track.name = objectName (blocks[*object]);
        track.depth = blocks[row].payload[depthAt];
        if (const auto fine = read32 (stripBlock.payload, fineVolumeAt))
            track.volume = logicVolumeFromFine (*fine);
        if (const auto pan = byteAt (stripBlock.payload, panAt))
            track.pan = logicPanFromByte (*pan);

        // A strip's plug-ins are the slot blocks right behind it.
        for (auto b = *strip + 1; b < blocks.size() && blocks[b].tag == slotTag && sameOwner (blocks[b], stripBlock); ++b)
            if (auto slot = readSlot (blocks[b], track.kind == TrackKind::instrument))
                track.plugins.push_back (std::move (*slot));
        document.tracks.push_back (std::move (track));
    }
}
} // namespace tonvik::logic
