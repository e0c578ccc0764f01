#pragma once

#include "Core/Formats/FlStudio/FlEventStream.h"
#include "Core/Formats/FlStudio/FlFields.h"
#include "Core/Formats/FlStudio/FlGathered.h"
#include "Core/Findings/ImportFinding.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

/*  Event data read here (offsets within the data, little-endian):

        224 notes, records of NoteLayout::size: +0 u32 position, +4 u16 flags, +6 u16 channel,
            +8 u32 length, +12 u8 key, velocity and release bytes where the layout says
        223 controller points, 12 bytes each: +0 u32 position, +4 kind, +5 mode, +6 channel,
            +7 flags, +8 i32 value
        233 playlist items: +0 u32 position, +4 u16 base, +6 u16 item, +8 u32 length, +19 bit 5
            muted, two f32 offsets at +20 (28-byte records) or +24; the old form (base 0) keeps
            the pattern in +12 and a high byte at +14 (28-byte records) or +13
        129 a playlist item of FL 1 to 3 as the event's value: the bar in the low word, the
            pattern in the high word; a bar is event 17's pattern length in sixteenths */
namespace tonvik::flstudio
{
/** Where the velocity and release of a note record are. */
struct NoteLayout
{
    std::uint32_t size = 0;
    std::uint32_t velocityOffset = 0;

    /** 0 when the records carry no release. */
    std::uint32_t releaseOffset = 0;
};

NoteLayout noteLayoutFor (const FlVersion& version);

/** Walks the events once, keeping the channel, pattern and marker they belong to, and fills
    `gathered` (expected empty) with channels, patterns, playlist items, markers, tempo, time
    signature, step notes and the mixer; what it cannot take over becomes findings. Returns
    the reason it refuses the document (no version, or an event outside `length` bytes), else
    an empty text. `bytes` are those the document was read from. */
std::string gatherFlStudio (const FlDocument& document, const std::uint8_t* bytes, std::size_t length,
                            FlGathered& gathered, std::vector<ImportFinding>& findings);

/** Appends the complete note records of one event's data; flag words other than 0x4000 and
    0x4008 are counted by their decimal value, the note is kept. */
void readNotes (const std::uint8_t* bytes, std::size_t length, const NoteLayout& layout, FlPattern& pattern, Tally& flagTally);

/** Appends the complete 12-byte controller points of one event's data. */
void readControllers (const std::uint8_t* bytes, std::size_t length, FlPattern& pattern);

/** Appends the complete playlist records of one event's data as pattern or channel clips;
    items it cannot place are counted in `entryTally`. */
void readPlaylist (const std::uint8_t* bytes, std::size_t length, std::uint32_t recordSize, FlGathered& gathered,
                   Tally& entryTally);
} // namespace tonvik::flstudio
