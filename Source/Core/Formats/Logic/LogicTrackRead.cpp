#include "Core/Formats/Logic/LogicProjectParts.h"

#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicPluginSlot.h"
#include "Core/Formats/Logic/LogicStripClass.h"
#include "Core/Formats/Logic/LogicStripLevels.h"
#include "Core/Formats/Logic/LogicStripsInUse.h"

#include <algorithm>
#include <map>
#include <set>

namespace tonvik::logic
{
namespace
{
constexpr std::size_t nameLengthAt = 158;
constexpr std::size_t depthAt = 14;

// Logic writes its track rows with 48 bytes (10.0) or 56, our export with 57. The row's first
// byte marks the output row Logic lists last (3) and the lanes of an open take folder (7).
constexpr std::size_t shortestRow = 48;
constexpr std::uint8_t outputRowKind = 3, takeLaneRowKind = 7;

// Logic's channel strip objects carry 0x11 here; the number behind their name names their
// strip. Other objects (a multi-instrument's channels among them) keep other values there.
constexpr std::size_t objectClassAt = 81;
constexpr std::uint8_t stripObjectClass = 0x11;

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

bool isStripObject (const LogicBlock& object)
{
    return byteAt (object.payload, objectClassAt) == stripObjectClass;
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

/** The rows other than the output's and the take lanes. Our export links object and strip by
    an id, Logic by the strip number behind the object's name, which GarageBand 10.0 gives
    otherwise. */
std::vector<RowLinks> rowLinks (const LogicFile& file, const BlockIndex& index, Document& document)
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
        if (blocks[row].payload[0] == takeLaneRowKind)
        {
            ++document.takeLanes;
            continue;
        }
        RowLinks linked { row, *reference, index.object (objectTag, *reference), std::nullopt };
        if (linked.object)
            linked.strip = linkedStrip (blocks, links, *linked.object);
        if (linked.object && ! linked.strip && isStripObject (blocks[*linked.object]))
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

/** Logic's name for an object that takes its name from where it is used, such as the channels
    of a multi-instrument: "@ (=Context Name)", in the language Logic ran in. */
bool isContextName (const std::string& name)
{
    return name.starts_with ("@ (=") && name.ends_with (")");
}

std::optional<TrackKind> trackKindOf (StripClass strip)
{
    switch (strip)
    {
        case StripClass::instrument: return TrackKind::instrument;
        case StripClass::audio: return TrackKind::audio;
        case StripClass::stack: return TrackKind::stack;
        case StripClass::mixerChannel:
        case StripClass::output:
        case StripClass::unknown: break;
    }
    return std::nullopt;
}
} // namespace

void readTracks (const LogicFile& file, const BlockIndex& index, Document& document)
{
    const auto& blocks = file.blocks;
    const auto rows = rowLinks (file, index, document);
    for (std::size_t r = 0; r < rows.size(); ++r)
    {
        const auto& [row, reference, object, strip] = rows[r];
        if (! object)
        {
            ++document.tracksUnreadable;
            continue;
        }
        Track track;
        track.object = reference;
        track.name = objectName (blocks[*object]);
        track.depth = blocks[row].payload[depthAt];
        const auto inStack = track.depth > 0 || (r + 1 < rows.size() && blocks[rows[r + 1].row].payload[depthAt] > track.depth);
        const auto strips = strip ? stripClass (blocks[*strip]) : StripClass::unknown;
        if (strips == StripClass::output)
            continue;
        // Logic counts an aux among its tracks where it sums a stack or plays inside one (as the
        // outputs of a multi-output instrument do), not where it stands alone in the track list.
        if (strips == StripClass::mixerChannel && ! inStack)
            continue;
        if (strips == StripClass::mixerChannel)
        {
            // The aux that sums a stack also passes on the notes of its regions to the stack's
            // instruments.
            track.kind = TrackKind::audio;
            track.kindByRegions = true;
        }
        else if (const auto kind = trackKindOf (strips))
            track.kind = *kind;
        else
        {
            track.kind = TrackKind::midi;
            track.kindByRegions = true;
            if (strip)
                track.unknownKind = "Kanalzug " + stripClassBytes (blocks[*strip]);
            else if (isStripObject (blocks[*object]))
                track.unknownKind = "Kanalzug fehlt";
        }
        if (strip)
        {
            const auto& stripBlock = blocks[*strip];
            readStripLevels (stripBlock.payload, track);
            // A strip's plug-ins are the slot blocks right behind it.
            for (auto b = *strip + 1; b < blocks.size() && blocks[b].tag == slotTag && sameOwner (blocks[b], stripBlock); ++b)
                if (blocks[b].head.size() >= logicHeadSize)
                    addPluginSlot (track.plugins, blocks[b].payload, blocks[b].head[18], track.kind == TrackKind::instrument);
        }
        document.tracks.push_back (std::move (track));
    }
}

void settleTracks (Document& document)
{
    std::set<std::uint32_t> playsAudio, playsNotes;
    std::map<std::uint32_t, const MidiRegion*> firstRegion;
    for (const auto& region : document.audioRegions)
        playsAudio.insert (region.trackObject);
    for (const auto& region : document.midiRegions)
    {
        playsNotes.insert (region.trackObject);
        if (auto& first = firstRegion[region.trackObject]; first == nullptr || region.position < first->position)
            first = &region;
    }
    for (auto& track : document.tracks)
    {
        if (track.kindByRegions && playsNotes.count (track.object) != 0)
            track.kind = TrackKind::midi;
        else if (track.kindByRegions && playsAudio.count (track.object) != 0)
            track.kind = TrackKind::audio;
        if (const auto first = firstRegion.find (track.object); first != firstRegion.end() && isContextName (track.name) && ! first->second->name.empty())
            track.name = first->second->name;
    }
}
} // namespace tonvik::logic
