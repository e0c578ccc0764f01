#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioInstrumentChannels.h"
#include "Core/Encoders/FlStudio/FlStudioPlaylist.h"
#include "Core/Encoders/FlStudio/FlStudioWriteResult.h"

#include <cstdint>
#include <string>
#include <vector>

/*  Notes live in patterns, 24 bytes a note in the pattern's event 224:

        0   u32 position in ticks from the pattern start
        4   u16 0x4000
        6   u16 channel that plays the note
        8   u32 length in ticks
       12   u16 key 0 to 127
       14   u16 0
       16   78 00 40 00 40 (release velocity 64 at byte 18)
       21   velocity 0 to 127
       22   80 80 */
namespace tonvikExport
{
inline constexpr std::size_t flNoteRecordSize = 24;

struct FlNoteRecord
{
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    std::uint16_t channel = 0;
    std::uint16_t key = 0;
    std::uint8_t velocity = 0;
};

/** One note group: the notes of one MIDI section of a track, or the track's notes outside
    sections. Each group becomes one pattern use on the playlist. */
struct FlTrackData
{
    std::int32_t track = 0;

    /** -1 for the notes outside sections. */
    std::int32_t section = -1;

    /** In ticks; 0 for the notes outside sections. */
    std::uint32_t start = 0;
    std::uint32_t length = 0;

    /** The length comes from the section; otherwise it grows with the notes. */
    bool fixedLength = false;

    bool muted = false;

    /** The section's name and colour text, or the track's for the notes outside sections. */
    std::string name;
    std::string color;

    /** The encoded note records, in plan order. */
    std::vector<std::uint8_t> notes;
};

struct FlPatternBuild
{
    /** Per new pattern: event 65 (its number) and 224 (its notes), for behind event 216. */
    std::vector<FlEvent> noteEvents;

    /** Per new pattern: events 65, 193 (name), 150 (colour), 157, 158 and 164, for behind the
        first channel block. */
    std::vector<FlEvent> detailEvents;

    /** The playlist items of the pattern uses. */
    std::vector<std::uint8_t> playlist;

    FlPlaylistLayout layout;
};

std::vector<std::uint8_t> makeFlNoteRecord (const FlNoteRecord& record);

/** Checks and encodes the plan's notes into groups, counting them in `result.noteCount`; every
    note, section or track that cannot be written goes to `result.omitted`. */
std::vector<FlTrackData> collectFlTrackNotes (const Plan& plan, int ticksPerQuarter,
                                              const std::vector<FlInstrumentChannel>& channels, FlWriteResult& result);

/** Numbers the groups' patterns (equal groups of one track share one), lays out the playlist
    rows and places one item per group. `audioTrackIndices` are the tracks of the audio clips,
    which need rows too; `barTicks` is at least 1. Notes that end up on no item are taken off
    `result.noteCount`. */
FlPatternBuild buildFlPatterns (const Plan& plan, const std::vector<FlTrackData>& groups,
                                const std::vector<std::int32_t>& audioTrackIndices, std::uint64_t barTicks,
                                FlWriteResult& result);
} // namespace tonvikExport
