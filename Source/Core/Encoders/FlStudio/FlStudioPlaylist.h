#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"

#include <cstdint>
#include <string>
#include <vector>

/*  The playlist: 500 rows, each described by a template event 238 (66 bytes, optionally
    followed by a name event 239), and the items of event 233, 32 bytes each, as FL Studio 20
    writes them:

        0   u32 start in ticks (0 for the tempo clip)
        4   u16 0x5000
        6   u16 0x5000 + pattern number for a pattern use, else the channel number
        8   u32 length in ticks
       12   u16 499 - row
       14   u16 0
       16   78 00 40 00 40 64 80 80; bit 0x20 of byte 19 mutes the item
       24   pattern: FF FF FF FF FF FF FF FF; audio: the played part of the file as two floats
            of milliseconds; tempo clip: -1.0f twice */
namespace tonvikExport
{
inline constexpr std::size_t flPlaylistRecordSize = 32;

struct FlPlaylistLayout
{
    /** Per plan track; -1 for a track without a row. */
    std::vector<std::int32_t> rowOfTrack;

    /** Per row in row order: the track's name, and whether it sits inside a group. */
    std::vector<std::string> rowNames;
    std::vector<bool> rowGrouped;
};

/** Rows for the used tracks (those with a placed pattern or audio clip) and for the top group
    tracks above them, in plan order; nested groups fall under their top group. Tracks that
    would need row 500 or later keep -1: the builders that place items on them report it. */
FlPlaylistLayout layoutFlPlaylist (const Plan& plan, const std::vector<bool>& usedTracks, std::vector<Omitted>& omitted);

/** The 32 bytes of a pattern use. */
std::vector<std::uint8_t> makeFlPlaylistRecord (std::uint32_t start, std::uint32_t length, std::uint16_t pattern,
                                                std::uint16_t row, bool muted);

/** The fields in which the three kinds of item differ. */
struct FlPlaylistItem
{
    std::uint32_t start = 0;

    /** 0x5000 + pattern number, or a channel number. */
    std::uint32_t item = 0;

    std::uint32_t length = 0;

    /** 0 to 499. */
    int row = 0;

    bool muted = false;

    /** Bytes 24 to 31. */
    std::uint32_t word24 = 0xFFFFFFFF;
    std::uint32_t word28 = 0xFFFFFFFF;
};

std::vector<std::uint8_t> encodeFlPlaylistItem (const FlPlaylistItem& item);

/** Marks grouped rows (byte 46 of their event 238) and puts a name event 239 behind each row
    with a name, counting rows from the first event 233. */
void addFlPlaylistTrackNames (std::vector<FlEvent>& events, const std::vector<std::string>& rowNames,
                              const std::vector<bool>& rowGrouped);
} // namespace tonvikExport
