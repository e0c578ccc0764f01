// Note events as Logic writes them beyond the 32 bytes of the export's: notes kept ahead of their
// region, and long events whose further units begin like notes.
#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Formats/Logic/LogicEventRead.h"

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace tonvik::logic
{
// Failures name the notes rather than their bytes.
static void PrintTo (const Note& note, std::ostream* out)
{
    *out << "(" << note.position << ", pitch " << int { note.pitch } << ", velocity " << int { note.velocity } << ", " << note.length << ")";
}
} // namespace tonvik::logic

namespace
{
namespace logic = tonvik::logic;
using Bytes = std::vector<std::uint8_t>;

/** A note event of `units` 16-byte units at `stored` (ticks plus 38400). */
Bytes noteEvent (std::uint32_t stored, std::uint8_t pitch, std::uint8_t velocity, std::uint32_t length, std::size_t units = 2)
{
    Bytes event (units * 16, 0);
    event[0] = 0x90;
    logic::write32 (event, 4, stored);
    event[11] = velocity;
    event[12] = pitch;
    event[16] = 0x40;
    logic::write32 (event, 28, length);
    for (std::size_t unit = 1; unit < units; ++unit)
        event[unit * 16 + 7] |= 0x80;
    return event;
}

Bytes sequenceOf (const std::vector<Bytes>& events)
{
    Bytes bytes;
    for (const auto& event : events)
        bytes.insert (bytes.end(), event.begin(), event.end());
    bytes.insert (bytes.end(), tonvik::logicEndRecord.begin(), tonvik::logicEndRecord.end());
    return bytes;
}

struct Walked
{
    std::vector<logic::Note> notes;
    std::int64_t unreadable = 0, notRead = 0;
};

Walked walk (const Bytes& bytes)
{
    Walked walked;
    walked.notes = logic::readNoteEvents (bytes, walked.unreadable, walked.notRead);
    return walked;
}
} // namespace

TEST (LogicEventRead, NotesBeforeTheRegionStartKeepTheirTimeAndOnlyNotesWithoutAValueAreLeftOut)
{
    const auto walked = walk (sequenceOf ({
        noteEvent (38400 - 6, 36, 121, 240),   // Drummer's kick, 6 ticks ahead of the bar
        noteEvent (0, 49, 100, 240),           // as far back as the stored position reaches
        noteEvent (38400, 38, 100, 240),
        noteEvent (38400 - 3, 42, 0, 240),     // no velocity
        noteEvent (38400 + 480, 60, 90, 0),    // no length
    }));
    EXPECT_EQ (walked.notes, (std::vector<logic::Note> { { -6, 36, 121, 240 }, { -38400, 49, 100, 240 }, { 0, 38, 100, 240 } }));
    EXPECT_EQ (walked.unreadable, 2);
    EXPECT_EQ (walked.notRead, 0);
}

TEST (LogicEventRead, TheUnitsOfALongNoteEventAreNoNotesOfTheirOwn)
{
    // Logic writes some notes in 48 to 80 bytes. Their further units may begin with 0x9X; read
    // as leads they were false notes left out, or notes far behind the song.
    const struct
    {
        const char* what;
        std::uint8_t velocity;
        std::size_t units;
    } cases[] = {
        { "48 bytes", 100, 3 },
        { "64 bytes, a unit that reads as a note without velocity", 0, 4 },
        { "64 bytes, a unit that reads as a note millions of beats late", 100, 4 },
        { "80 bytes", 100, 5 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto event = noteEvent (38400 + 960, 64, 90, 480, c.units);
        for (std::size_t unit = 2; unit < c.units; ++unit)
        {
            auto* at = event.data() + unit * 16;
            at[0] = 0x93;
            at[11] = c.velocity;
            at[12] = 60;
        }
        // Each unit's length place is the next unit's first bytes.
        for (std::size_t unit = 3; unit < c.units; ++unit)
            event[unit * 16 + 12] = 0x10;
        const auto walked = walk (sequenceOf ({ noteEvent (38400, 60, 100, 240), event, noteEvent (38400 + 1920, 67, 80, 240) }));
        EXPECT_EQ (walked.notes, (std::vector<logic::Note> { { 0, 60, 100, 240 }, { 960, 64, 90, 480 }, { 1920, 67, 80, 240 } }));
        EXPECT_EQ (walked.unreadable, 0);
        EXPECT_EQ (walked.notRead, 0);
    }
}

TEST (LogicEventRead, ARegionEventSaysItsLoopLengthOrNone)
{
    Bytes event (tonvik::logicRegionEventSize, 0);
    event[0] = tonvik::logicMidiRegionEvent;
    const struct
    {
        std::uint32_t stored;
        std::optional<std::uint32_t> loop;
    } cases[] = { { 11520, 11520 }, { 1, 1 }, { tonvik::logicRegionUnlooped, std::nullopt }, { 0, std::nullopt } };
    for (const auto& c : cases)
    {
        logic::write32 (event, tonvik::logicRegionLoopAt, c.stored);
        EXPECT_EQ (logic::regionLoop (event, 0), c.loop) << c.stored;
    }
    EXPECT_EQ (logic::regionLoop (Bytes (event.begin(), event.begin() + 31), 0), std::nullopt) << "cut before the loop length";
}
