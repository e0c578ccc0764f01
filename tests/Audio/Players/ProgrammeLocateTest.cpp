/*
 * Checks the steps that turn event times into frames and find what a player needs when it starts
 * in the middle of a programme. Seconds are rounded to frames first, and a block then picks events
 * by frame, so neighbouring blocks share no event and miss none. For a start at a later time, one
 * part gathers the latest controller values before it and another the notes still held there. Both
 * leave out events exactly at that time, which playback itself delivers.
 */
#include "Audio/Players/ProgrammeLocate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace tonvikAudio
{
namespace
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double inf = std::numeric_limits<double>::infinity();

    // Events are taken in the order given, so the tests list them by rising time, as the builder
    // does.
    ClipProgramme programmeOf (std::vector<PlayEvent> events)
    {
        ClipProgramme p;
        p.events = std::move (events);
        return p;
    }

    TEST (ProgrammeLocate, FramePositionsRoundHalfUpAndRefuseBadInput)
    {
        struct Case
        {
            double seconds;
            double rate;
            std::int64_t frame;
        };
        // The expected frames follow floor (seconds * rate + 0.5): -2.5 gives -2 and -3.5 gives
        // -3, so halves go up on both sides of zero and the spacing of frames does not change
        // there. Times or rates that are not finite, and rates of zero or less, give 0. Products
        // too large for 64 bits stop at the limits, because converting them directly would be
        // undefined.
        const Case cases[] = {
            { 1.0, 48000.0, 48000 },
            { 0.5 / 48000.0, 48000.0, 1 },
            { -2.5, 1.0, -2 },
            { -3.5, 1.0, -3 },
            { 2.5, 1.0, 3 },
            { inf, 48000.0, 0 },
            { -inf, 48000.0, 0 },
            { nan, 48000.0, 0 },
            { 1.0, 0.0, 0 },
            { 1.0, -1.0, 0 },
            { 1.0, nan, 0 },
            { 1.0, inf, 0 },
            { 1e300, 48000.0, std::numeric_limits<std::int64_t>::max() },
            { -1e300, 48000.0, std::numeric_limits<std::int64_t>::min() },
        };
        for (const auto& c : cases)
            EXPECT_EQ (samplePosition (c.seconds, c.rate), c.frame) << c.seconds << " s at " << c.rate;
    }

    TEST (ProgrammeLocate, BlockHoldsItsStartButNotItsEndAndOrdersByOffsetThenTrack)
    {
        ArrangementProgramme arrangement;
        arrangement.tracks.resize (2);
        // 100 frames at 100 Hz: the block [1 s, 2 s) runs from frame 100 to 199.
        arrangement.tracks[0].programme = programmeOf ({ { 1.0, 0x90, 60, 100 }, { 1.5, 0x80, 60, 0 }, { 2.0, 0x90, 61, 100 } });
        // The event at 0.99 s is frame 99, one before the block, and must not appear. The one at
        // 1.0 s shares offset 0 with an event of the first track and comes after it.
        arrangement.tracks[1].programme = programmeOf ({ { 0.99, 0x91, 40, 1 }, { 1.0, 0x91, 50, 100 }, { 1.2, 0x81, 50, 0 } });

        const auto located = eventsAtBlock (arrangement, 1.0, 100.0, 100);
        ASSERT_EQ (located.size(), 4u);
        EXPECT_EQ (located[0], (LocatedEvent { 0, { 1.0, 0x90, 60, 100 }, 0 }));
        EXPECT_EQ (located[1], (LocatedEvent { 1, { 1.0, 0x91, 50, 100 }, 0 }));
        EXPECT_EQ (located[2], (LocatedEvent { 1, { 1.2, 0x81, 50, 0 }, 20 }));
        EXPECT_EQ (located[3], (LocatedEvent { 0, { 1.5, 0x80, 60, 0 }, 50 }));

        // The event at 2.0 s is frame 200, which the first block left out. It comes here at offset
        // 0, so it sounds exactly once.
        const auto next = eventsAtBlock (arrangement, 2.0, 100.0, 100);
        ASSERT_EQ (next.size(), 1u);
        EXPECT_EQ (next[0].event.data1, 61);
        EXPECT_EQ (next[0].offset, 0);
    }

    TEST (ProgrammeLocate, BlockOfBadArgumentsOrOddEventTimes)
    {
        ArrangementProgramme arrangement;
        arrangement.tracks.resize (1);
        arrangement.tracks[0].programme = programmeOf ({ { nan, 0x90, 60, 100 }, { 1e300, 0x90, 61, 100 } });

        // A bad block start gives no events at all. Were it read as frame 0, like a bad event
        // time, the first event would sound in it.
        EXPECT_TRUE (eventsAtBlock (arrangement, nan, 100.0, 10).empty());
        EXPECT_TRUE (eventsAtBlock (arrangement, 0.0, 100.0, 0).empty());
        EXPECT_TRUE (eventsAtBlock (arrangement, 0.0, 0.0, 10).empty());

        // A time that is not finite sounds at frame 0; one beyond every frame never sounds.
        const auto located = eventsAtBlock (arrangement, 0.0, 100.0, 10);
        ASSERT_EQ (located.size(), 1u);
        EXPECT_EQ (located[0].event.data1, 60);
    }

    TEST (ProgrammeLocate, ControllerStateKeepsTheLatestOfEachKindBeforeTheTime)
    {
        // Controller 7 and the pitch bend occur twice, so only their latest value before the asked
        // time may survive. Controllers count as one kind per controller number, which keeps 7 and
        // 10 apart. The note-on must not show up in the state.
        const auto programme = programmeOf ({
            { 0.0, 0xC0, 5, 0 },
            { 0.5, 0x90, 60, 100 },
            { 1.0, 0xB0, 7, 10 },
            { 1.0, 0xB0, 10, 64 },
            { 1.1, 0xE0, 0, 70 },
            { 1.2, 0xE0, 0, 80 },
            { 2.0, 0xB0, 7, 20 },
        });

        struct Case
        {
            double at;
            std::vector<PlayEvent> state;
        };
        // The time itself is excluded: at 2.0 the volume is still 10, and just after it is 20. The
        // result is ordered by event time, so the newer volume moves from second place to the end.
        const Case cases[] = {
            { 0.0, {} },
            { 1.5, { { 0.0, 0xC0, 5, 0 }, { 1.0, 0xB0, 7, 10 }, { 1.0, 0xB0, 10, 64 }, { 1.2, 0xE0, 0, 80 } } },
            { 2.0, { { 0.0, 0xC0, 5, 0 }, { 1.0, 0xB0, 7, 10 }, { 1.0, 0xB0, 10, 64 }, { 1.2, 0xE0, 0, 80 } } },
            { 2.000001, { { 0.0, 0xC0, 5, 0 }, { 1.0, 0xB0, 10, 64 }, { 1.2, 0xE0, 0, 80 }, { 2.0, 0xB0, 7, 20 } } },
        };
        for (const auto& c : cases)
        {
            // Two functions answer the same question and have to agree, in order as well as in
            // content.
            EXPECT_EQ (controllerStateBefore (programme, c.at), c.state) << "before " << c.at;
            EXPECT_EQ (locateControllerState (programme, c.at), c.state) << "before " << c.at;
        }
    }

    TEST (ProgrammeLocate, HeldNotesAreStampedWithTheLocateTime)
    {
        const auto programme = programmeOf ({ { 0.0, 0x90, 60, 100 }, { 0.2, 0x91, 60, 90 }, { 1.0, 0x80, 60, 0 } });

        // A note that starts exactly at the asked time is not held yet; playback from there
        // strikes it, and listing it too would sound it twice.
        EXPECT_TRUE (heldMelodicNotes (programme, 0.0, false).empty());
        // The notes began at 0.0 and 0.2 but carry 0.5, the time at which they are struck again.
        // Channel and velocity stay.
        EXPECT_EQ (heldMelodicNotes (programme, 0.5, false),
                   (std::vector<PlayEvent> { { 0.5, 0x90, 60, 100 }, { 0.5, 0x91, 60, 90 } }));
        // The note-off ends channel 1's note only.
        EXPECT_EQ (heldMelodicNotes (programme, 1.5, false), (std::vector<PlayEvent> { { 1.5, 0x91, 60, 90 } }));
        // With the flag set, the same two held notes are not returned.
        EXPECT_TRUE (heldMelodicNotes (programme, 0.5, true).empty());
    }

    TEST (ProgrammeLocate, OneNoteOffEndsEveryStrikeOfThatNote)
    {
        // A note-on with velocity 0 is a note-off.
        const auto programme = programmeOf ({ { 0.0, 0x90, 60, 100 }, { 0.1, 0x90, 60, 80 }, { 0.2, 0x90, 60, 0 } });
        EXPECT_TRUE (heldMelodicNotes (programme, 0.5, false).empty());
        // Before the note-off at 0.2 both strikes are listed, not merged into one.
        EXPECT_EQ (heldMelodicNotes (programme, 0.15, false).size(), 2u);
    }
} // namespace
} // namespace tonvikAudio
