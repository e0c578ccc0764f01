#include "Core/Formats/Logic/LogicProjectParts.h"

#include "Core/Formats/Logic/LogicAudioFile.h"
#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicObjects.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicEventRead.h"

#include <algorithm>
#include <map>
#include <set>
#include <utility>

namespace tonvik::logic
{
namespace
{

// A folder of takes may hold a comp whose sections are folders again; deeper nesting is not
// Logic's. Each folder opens once in a read, so that no loop of sequences and no folder named
// over and over makes the regions multiply.
constexpr int deepestFolder = 4;

// Region sequence ("qeSM"): the name at payload 16; behind its padded end the length (60 bytes
// on) and, on an alias, the index of the region whose notes it plays (112 bytes on).
constexpr std::size_t sequenceNameAt = 16;
constexpr std::size_t lengthBehindName = 60;
constexpr std::size_t originalBehindName = 112;

// Audio region ("gRuA"), payload offsets.
constexpr std::size_t regionStartAt = 6;
constexpr std::size_t regionLengthAt = 22;
constexpr std::size_t regionNameAt = 74;

/** A u16 length and that many bytes, when wholly inside; the end is the padded end. */
std::optional<std::string> paddedName (const Bytes& bytes, std::size_t at, std::size_t& end)
{
    const auto length = read16 (bytes, at);
    if (! length || ! fits (bytes, at + 2, *length))
        return std::nullopt;
    end = at + 2 + *length + (*length & 1u);
    const auto first = bytes.begin() + static_cast<std::ptrdiff_t> (at + 2);
    return std::string (first, first + *length);
}

/** The arrangement: the last event sequence of the main sequence's object that is not the
    marker sequence, which shares its object number. */
const LogicBlock* arrangementSequence (const LogicFile& file)
{
    for (auto b = file.blocks.rbegin(); b != file.blocks.rend(); ++b)
        if (b->tag == eventsTag && objectNumber (*b) == trackRowObject && blockGroup (*b) != logicMarkerGroup)
            return &*b;
    return nullptr;
}

/** Logic keeps all regions of one audio file under the file's number, told apart by their
    owner (head bytes 14 to 17), which the region event names at its byte 40. */
using RegionsOfFiles = std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t>;

RegionsOfFiles regionsOfFiles (const LogicFile& file)
{
    RegionsOfFiles regions;
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
        if (const auto& block = file.blocks[i]; block.tag == audioRegionTag && fits (block.head, 14, 4))
            if (const auto number = objectNumber (block))
                regions.try_emplace (std::pair { *number, *read32 (block.head, 14) }, i);
    return regions;
}

/** The kind of the region event at `at`, or 0 for another event. Logic keeps a fine offset of
    an audio region in bytes 2 and 3; GarageBand writes other events of the same first byte with
    byte 1 set, which belong to no track. */
std::uint8_t regionEventKind (const Bytes& events, std::size_t at)
{
    if (! fits (events, at, logicRegionEventSize) || events[at + 1] != 0)
        return 0;
    return events[at] == logicMidiRegionEvent || events[at] == logicAudioRegionEvent ? events[at] : 0;
}

/** A folder's sequence holds regions, another region's its notes and other events. */
bool holdsRegionEvents (const Bytes& events)
{
    const auto first = firstEvent (events);
    return first && regionEventKind (events, *first) != 0;
}

/** Where the regions of one event sequence go: the arrangement's at their own places, those of
    a folder of takes at the folder's place, on its track, up to its end. */
struct Placement
{
    std::int64_t offset = 0;
    std::optional<std::uint32_t> trackObject;
    std::optional<std::int64_t> end;
    bool muted = false;
    int depth = 0;

    bool inFolder() const { return depth > 0; }
};

class RegionReader
{
public:
    RegionReader (const LogicFile& f, const BlockIndex& i, Document& d) : file (f), index (i), regions (regionsOfFiles (f)), document (d) {}

    void readEvents (const Bytes& events, const Placement& place)
    {
        walkEvents (events, document.eventsNotRead, [&] (std::size_t at) -> std::size_t {
            const auto kind = regionEventKind (events, at);
            if (kind == 0)
                return 0;
            if (place.inFolder() && (events[at + logicRegionFlagsAt] & logicRegionSilentTake) != 0)
                ++(kind == logicMidiRegionEvent ? document.midiTakesSilent : document.audioTakesSilent);
            else if (kind == logicMidiRegionEvent)
                addMidiRegion (events, at, place);
            else
                addAudioRegion (events, at, place);
            return logicRegionEventSize;
        }, &document.unitsZeroed);
    }

private:
    std::int64_t positionOf (const Bytes& event, std::size_t at, const Placement& place) const
    {
        return place.offset + std::int64_t { read32OrZero (event, at + logicRegionPositionAt) } - std::int64_t { logicRegionOrigin };
    }

    std::uint32_t trackOf (const Bytes& event, std::size_t at, const Placement& place) const
    {
        return place.trackObject.value_or (std::uint32_t { read16OrZero (event, at + logicRegionTrackAt) } << 16);
    }

    /** The events that a region's sequence plays: its own, or an alias's original's. */
    const Bytes& eventsOf (std::size_t notes, const Bytes& sequence, std::size_t nameEnd) const
    {
        const auto& own = file.blocks[notes].payload;
        if (firstEvent (own))
            return own;
        const auto original = nameEnd > 0 ? read32OrZero (sequence, nameEnd + originalBehindName) : 0;
        if (original == 0 || original > 0xFFFF)
            return own;
        const auto played = index.object (eventsTag, original << 16);
        return played ? file.blocks[*played].payload : own;
    }

    void addMidiRegion (const Bytes& event, std::size_t at, const Placement& place)
    {
        const std::uint32_t object = std::uint32_t { read16OrZero (event, at + logicRegionSequenceAt) } << 16;
        const auto sequence = index.object (sequenceTag, object);
        const auto notes = index.object (eventsTag, object);
        if (! sequence || ! notes)
        {
            ++document.regionsWithoutData;
            return;
        }
        MidiRegion region;
        region.trackObject = trackOf (event, at, place);
        region.position = positionOf (event, at, place);
        region.folderEnd = place.end;
        std::size_t nameEnd = 0;
        const auto& head = file.blocks[*sequence].payload;
        if (auto name = paddedName (head, sequenceNameAt, nameEnd))
            region.name = std::move (*name);
        region.length = nameEnd > 0 ? read32OrZero (head, nameEnd + lengthBehindName) : 0;
        if (region.length == 0)
        {
            ++document.regionsWithoutLength;
            return;
        }
        const auto& events = eventsOf (*notes, head, nameEnd);
        if (holdsRegionEvents (events))
        {
            if (place.depth >= deepestFolder || ! openedFolders.insert (object).second)
            {
                ++document.regionsWithoutData;
                return;
            }
            if (regionLoop (event, at))
                ++document.folderLoopsNotRead;
            const auto end = region.position + std::int64_t { region.length };
            readEvents (events, { region.position, region.trackObject, place.end ? std::min (*place.end, end) : end,
                                  place.muted || (event[at + logicRegionFlagsAt] & logicRegionMuted) != 0, place.depth + 1 });
            return;
        }
        region.notes = readNoteEvents (events, document.notesUnreadable, document.eventsNotRead, &document.unitsZeroed);
        region.loop = regionLoop (event, at);
        document.midiRegions.push_back (std::move (region));
    }

    void addAudioRegion (const Bytes& event, std::size_t at, const Placement& place)
    {
        const std::uint32_t object = read32OrZero (event, at + logicRegionFileAt) << 16;
        const auto owned = regions.find ({ object, read32OrZero (event, at + logicRegionPartAt) });
        // Our export gives each region a number of its own.
        const auto regionBlock = owned != regions.end() ? std::optional<std::size_t> (owned->second) : index.object (audioRegionTag, object);
        if (! regionBlock)
        {
            ++document.regionsWithoutData;
            return;
        }
        const auto& payload = file.blocks[*regionBlock].payload;
        AudioRegion region;
        region.trackObject = trackOf (event, at, place);
        region.position = positionOf (event, at, place);
        region.muted = place.muted || (event[at + logicRegionFlagsAt] & logicRegionMuted) != 0;
        region.folderEnd = place.end;
        region.loop = regionLoop (event, at);
        region.sourceStart = read32OrZero (payload, regionStartAt);
        region.sourceLength = read32OrZero (payload, regionLengthAt);
        std::size_t nameEnd = 0;
        if (auto name = paddedName (payload, regionNameAt, nameEnd))
            region.name = std::move (*name);
        if (region.sourceLength == 0)
        {
            ++document.regionsWithoutLength;
            return;
        }
        if (const auto fileBlock = index.object (audioFileTag, object))
            region.file = readAudioFile (file.blocks[*fileBlock].payload);
        document.audioRegions.push_back (std::move (region));
    }

    const LogicFile& file;
    const BlockIndex& index;
    const RegionsOfFiles regions;
    Document& document;
    std::set<std::uint32_t> openedFolders;
};
} // namespace

void readRegions (const LogicFile& file, const BlockIndex& index, Document& document)
{
    if (const auto* arrangement = arrangementSequence (file))
        RegionReader (file, index, document).readEvents (arrangement->payload, {});
}
} // namespace tonvik::logic
