/*
 * Turns the arrangement's MIDI region events into regions with notes. sequencesOf first sorts the
 * song's other sequences into those with notes and those that hold region events themselves, the
 * folders of takes. readOlderRegions then looks up each arrangement event's sequence number, among
 * the notes first and then among the folders, and addRegion builds the region. A region that
 * cannot be resolved or has no length is left out and counted in the document.
 */
#include "Core/Formats/Logic/LogicOlderParts.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Bytes/Utf8Sequence.h"

#include <map>
#include <optional>

namespace tonvik::logic
{
namespace
{
// Offsets from the record's start, not the file's; field32 gives 0 for one that a shorter record
// does not reach.
constexpr std::size_t nameAt = 16;
constexpr std::size_t nameRoom = 494;
constexpr std::size_t lengthAt = 596;
constexpr std::size_t numberAt = 708;
constexpr std::size_t ownerAt = 752;

struct RegionEvent
{
    // Both terms are widened to signed 64 bits before the subtraction, so an event before the
    // origin gets a negative position instead of wrapping.
    std::int64_t position = 0;
    // Stored as 16 bits in the event, but held as 32 to compare with the 32-bit numbers in the
    // records.
    std::uint32_t trackObject = 0, sequence = 0;
    std::uint8_t flags = 0;
    std::optional<std::uint32_t> loop;
};

std::vector<RegionEvent> regionEvents (const EventBytes& events, std::int64_t& notRead)
{
    std::vector<RegionEvent> regions;
    walkEvents (events, notRead, [&] (std::size_t at) -> std::size_t {
        // This test has to come first: the reads below dereference their results unchecked.
        if (! fits (events, at, logicRegionEventSize) || events[at + 1] != 0)
            return 0;
        // Audio regions are read with their files.
        if (events[at] == logicAudioRegionEvent)
            return logicRegionEventSize;
        if (events[at] != logicMidiRegionEvent)
            return 0;
        // Older songs already keep their region events in the current layout.
        regions.push_back ({ std::int64_t { *read32 (events, at + logicRegionPositionAt) } - std::int64_t { logicRegionOrigin },
                             *read16 (events, at + logicRegionTrackAt), *read16 (events, at + logicRegionSequenceAt), events[at + logicRegionFlagsAt],
                             regionLoop (events, at) });
        return logicRegionEventSize;
    });
    return regions;
}

struct Sequences
{
    /** Sequences of notes by their number, the first of each. */
    std::map<std::uint32_t, const OlderRecord*> notes;

    /** Folders of takes by the number their takes name as their owner, with their regions. */
    std::map<std::uint32_t, std::vector<RegionEvent>> folders;
};

Sequences sequencesOf (const OlderSong& song, const OlderRecord& arrangement)
{
    Sequences found;
    // Held back until every sequence is sorted, since the take that tells a folder's number may
    // lie behind the folder. If a folder's first region names sequence 12 and record 12 holds 7 at
    // 752, the folder is filed under 7.
    std::vector<std::vector<RegionEvent>> holders;
    for (const auto& record : song.records)
    {
        // Compares addresses, so `arrangement` must be the element of song.records itself, not a
        // copy.
        if (! record.isSequence() || &record == &arrangement)
            continue;
        // Note sequences are walked here too, so what this walk cannot read must not reach the
        // document's count; addRegion counts when it reads the notes.
        std::int64_t ignored = 0;
        // Whatever gives no MIDI region counts as notes, even a sequence that holds audio regions
        // only.
        if (auto regions = regionEvents (song.events (record), ignored); ! regions.empty())
            holders.push_back (std::move (regions));
        else
            found.notes.try_emplace (song.field32 (record, numberAt), &record);
    }
    // A folder has no number of its own in its record; its takes name it as their owner.
    for (auto& regions : holders)
        if (const auto take = found.notes.find (regions.front().sequence); take != found.notes.end())
            found.folders.try_emplace (song.field32 (*take->second, ownerAt), std::move (regions));
    return found;
}

void addRegion (const OlderSong& song, const OlderRecord& sequence, std::int64_t position, std::uint32_t trackObject,
                std::optional<std::uint32_t> loop, Document& document)
{
    MidiRegion region;
    region.trackObject = trackObject;
    region.position = position;
    region.loop = loop;
    const auto name = song.text (sequence, nameAt, nameRoom);
    region.name = isValidUtf8 (name) ? name : escapeInvalidUtf8 (name);
    region.length = song.field32 (sequence, lengthAt);
    // Tested before the notes are read, so a dropped region adds nothing to the counts of unread
    // notes and events.
    if (region.length == 0)
    {
        ++document.regionsWithoutLength;
        return;
    }
    region.notes = readNoteEvents (song.events (sequence), document.notesUnreadable, document.eventsNotRead);
    document.midiRegions.push_back (std::move (region));
}
} // namespace

void readOlderRegions (const OlderSong& song, const OlderRecord& arrangement, Document& document)
{
    const auto sequences = sequencesOf (song, arrangement);
    for (const auto& region : regionEvents (song.events (arrangement), document.eventsNotRead))
    {
        if (const auto notes = sequences.notes.find (region.sequence); notes != sequences.notes.end())
        {
            addRegion (song, *notes->second, region.position, region.trackObject, region.loop, document);
            continue;
        }
        const auto folder = sequences.folders.find (region.sequence);
        if (folder == sequences.folders.end())
        {
            ++document.regionsWithoutData;
            continue;
        }
        // The folder's own loop is only counted; its takes are still read, each with its own loop.
        if (region.loop)
            ++document.folderLoopsNotRead;
        // Take positions count from the folder's: a folder at 3840 with a take at 960 gives a
        // region at 4800. The track comes from the folder's event, not the take's. Silent takes
        // are passed over uncounted, and a take is looked up among the notes only, so folders do
        // not nest.
        for (const auto& take : folder->second)
            if ((take.flags & logicRegionSilentTake) == 0)
            {
                if (const auto notes = sequences.notes.find (take.sequence); notes != sequences.notes.end())
                    addRegion (song, *notes->second, region.position + take.position, region.trackObject, take.loop, document);
                else
                    ++document.regionsWithoutData;
            }
    }
}
} // namespace tonvik::logic
