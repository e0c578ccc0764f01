/*
 * Runs tiny hand-assembled 6502 programs through the two ways of playing a SID song and checks the
 * resulting trace of frame times and register writes, the stop reason and the cycles spent. The
 * SidRun tests use runSidSong, which calls init once and then the play routine once per period.
 * The SidMachineRun tests use runSidMachineSong, where the tune's own interrupt handler does the
 * work. In both, frame 0 comes before playback and frame 1 starts at time zero. The cycle budget
 * is passed by reference and counted down, so tests that check the remainder keep their own
 * variable.
 */
#include "Core/Formats/C64/SidRun.h"
#include "Core/Formats/C64/SidTunes.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::sid;
using tonvik::SidStopReason;
using tonvik::SidWrite;

constexpr double pal = 985248.0;

tonvik::PsidFile fileOf (const Tune& tune)
{
    const auto bytes = tuneBytes (tune);
    // A failed read is reported without ending the test, which then goes on with an empty file
    // instead of reading a missing value.
    auto read = tonvik::readPsid (bytes.data(), bytes.size());
    EXPECT_EQ (read.error, "");
    return read.file.value_or (tonvik::PsidFile {});
}

tonvik::SidSongRun run (const Tune& tune, double seconds = 300.0, std::uint64_t budget = 2000000000)
{
    // The budget is this function's own copy, so callers of this helper can't see what was spent.
    return tonvik::runSidSong (fileOf (tune), 0, { seconds, 2000000, 200000 }, budget);
}

// LDA #$0F, STA $D418, RTS. It changes no RAM, so a second call finds and leaves the same state as
// the first.
const Bytes volumePlay = code ({ { 0xA9, 0x0F }, { 0x8D, 0x18, 0xD4 }, { 0x60 } });

TEST (SidRun, ARepeatingPlayCallIsALoop)
{
    // Two calls are enough to see the repeat: they start at 0.0 and 0.02, and the trace ends after
    // the second one's period, at 0.04. The first 0.0 belongs to the init frame.
    const auto result = run (playTune (volumePlay));
    EXPECT_EQ (result.stopReason, SidStopReason::loopFound);
    EXPECT_EQ (result.trace.frameTimes, (std::vector<double> { 0.0, 0.0, 0.02 }));
    EXPECT_DOUBLE_EQ (result.trace.endTime, 0.04);
    EXPECT_EQ (result.trace.writes, (std::vector<SidWrite> { { 1, 0x18, 0x0F }, { 2, 0x18, 0x0F } }));
    EXPECT_EQ (result.trace.clock, pal);
    EXPECT_EQ (result.chipReads, 0u);
}

TEST (SidRun, APlayRoutineWithACounterRunsItsLength)
{
    // INC $2000 gives each call a different RAM state. The byte wraps only after 256 calls, 5.12
    // s, so nothing repeats within this one second of 50 calls.
    const auto result = run (playTune (code ({ { 0xEE, 0x00, 0x20 } , { 0xA9, 0x0F }, { 0x8D, 0x18, 0xD4 }, { 0x60 } })), 1.0);
    EXPECT_EQ (result.stopReason, SidStopReason::timeReached);
    ASSERT_EQ (result.trace.frameTimes.size(), 51u);
    for (std::size_t k = 1; k <= 50; ++k)
        EXPECT_NEAR (result.trace.frameTimes[k], static_cast<double> (k - 1) * 0.02, 1e-9) << k;
    EXPECT_NEAR (result.trace.endTime, 1.0, 1e-9);
    EXPECT_EQ (result.trace.writes.size(), 50u);
    EXPECT_EQ (result.trace.writes.back().frame, 50u);
}

TEST (SidRun, CiaTimedSongsTakeTheirPeriodFromTheLatch)
{
    auto tune = playTune (volumePlay);
    tune.speed = 1;
    tune.program[0] = 0x60;
    // init: LDA #$C0; STA $DC04; LDA #$4C; STA $DC05; RTS, placed behind the play routine.
    tune.init = 0x1020;
    // The play code ends well before offset 0x20, so padding to that size puts the init code
    // exactly at $1020. The padding has to come before the insert.
    tune.program.resize (0x20, 0xEA);
    const auto init = code ({ { 0xA9, 0xC0 }, { 0x8D, 0x04, 0xDC }, { 0xA9, 0x4C }, { 0x8D, 0x05, 0xDC }, { 0xEE, 0x00, 0x20 }, { 0x60 } });
    tune.program.insert (tune.program.end(), init.begin(), init.end());
    auto result = run (tune, 0.1);
    ASSERT_GE (result.trace.frameTimes.size(), 3u);
    // Entry 2 is the second play call, so its time is one period: 0x4CC0 is 19648 cycles, about
    // 19.94 ms.
    EXPECT_NEAR (result.trace.frameTimes[2], 0x4CC0 / pal, 1e-12);

    const auto counting = code ({ { 0xEE, 0x00, 0x20 }, { 0x60 } });
    auto plain = playTune (counting);
    plain.speed = 1;
    result = run (plain, 0.1);
    ASSERT_GE (result.trace.frameTimes.size(), 3u);
    // This init leaves the timer alone, so the preset latch counts: 0x4025 is 16421 cycles, about
    // 1/60 s.
    EXPECT_NEAR (result.trace.frameTimes[2], 0x4025 / pal, 1e-12);

    plain.flags = 0x08; // NTSC, frame timed
    plain.speed = 0;
    result = run (plain, 0.1);
    EXPECT_EQ (result.trace.clock, 1022727.0);
    EXPECT_NEAR (result.trace.frameTimes[2], 1.0 / 60.0, 1e-12);
}

TEST (SidRun, InitFailuresEndTheRunWithoutWrites)
{
    struct Case
    {
        const char* what;
        Bytes init;
        std::uint64_t budget;
        SidStopReason reason;
        std::uint64_t budgetLeft;
    };
    // Limits are checked between instructions. STA takes 4 cycles and each JMP to itself 3, so the
    // first case passes 2000000 at 4 + 666666 * 3 = 2000002. With a budget of 1000, 4 + 332 * 3
    // uses it up exactly. BRK is not charged, and the JSR costs 6.
    const Case cases[] {
        { "endless", code ({ { 0x8D, 0x18, 0xD4 }, { 0x4C, 0x03, 0x10 } }), 2000000000, SidStopReason::callLimit, 2000000000 - 2000002 },
        { "endless on a small budget", code ({ { 0x8D, 0x18, 0xD4 }, { 0x4C, 0x03, 0x10 } }), 1000, SidStopReason::budgetSpent, 0 },
        { "BRK", code ({ { 0x8D, 0x18, 0xD4 }, { 0x00 } }), 1000, SidStopReason::processorStopped, 1000 - 4 },
        { "KERNAL call", code ({ { 0x20, 0xD2, 0xFF } }), 1000, SidStopReason::leftRam, 1000 - 6 },
    };
    for (const auto& c : cases)
    {
        Tune tune;
        tune.program = c.init;
        auto budget = c.budget;
        const auto result = tonvik::runSidSong (fileOf (tune), 0, {}, budget);
        EXPECT_EQ (result.stopReason, c.reason) << c.what;
        // Although three of the cases write the volume before they fail, a failed init leaves no
        // trace.
        EXPECT_TRUE (result.trace.writes.empty()) << c.what;
        EXPECT_TRUE (result.trace.frameTimes.empty()) << c.what;
        EXPECT_EQ (result.trace.endTime, 0.0) << c.what;
        EXPECT_EQ (budget, c.budgetLeft) << c.what;
    }
}

TEST (SidRun, PlayCallsThatDoNotReturn)
{
    struct Case
    {
        const char* what;
        Bytes play;
        std::uint64_t budget;
        SidStopReason reason;
    };
    // Play code starts at $1003 behind the init, so after the three-byte STA the JMP $1006 jumps
    // to itself.
    const Case cases[] {
        { "endless", code ({ { 0x8D, 0x18, 0xD4 }, { 0x4C, 0x06, 0x10 } }), 2000000000, SidStopReason::callLimit },
        { "budget runs out", code ({ { 0x8D, 0x18, 0xD4 }, { 0x4C, 0x06, 0x10 } }), 100000, SidStopReason::budgetSpent },
        { "BRK", code ({ { 0x8D, 0x18, 0xD4 }, { 0x00 } }), 100000, SidStopReason::processorStopped },
        // The chips are detached during play calls, so the KERNAL's exit is not there.
        { "JMP $EA31", code ({ { 0x8D, 0x18, 0xD4 }, { 0x4C, 0x31, 0xEA } }), 100000, SidStopReason::leftRam },
    };
    for (const auto& c : cases)
    {
        auto budget = c.budget;
        const auto result = tonvik::runSidSong (fileOf (playTune (c.play)), 0, {}, budget);
        EXPECT_EQ (result.stopReason, c.reason) << c.what;
        EXPECT_EQ (result.trace.writes.size(), 1u) << c.what << ": the call's writes stay";
        EXPECT_EQ (result.trace.frameTimes, (std::vector<double> { 0.0, 0.0, 0.02 })) << c.what;
        // The failed first call still fills its frame, so the trace closes one period later, not
        // at 0.04 as with two calls.
        EXPECT_DOUBLE_EQ (result.trace.endTime, 0.02) << c.what;
        if (c.reason == SidStopReason::budgetSpent)
        {
            EXPECT_EQ (budget, 0u);
        }
    }
}

TEST (SidRun, TimingReadsTurnLoopDetectionOff)
{
    // Apart from the read of $D012 this is the looping routine from above. The raster line depends
    // on time, so equal RAM no longer proves a repeat, and all 25 calls of the half second run.
    const auto result = run (playTune (code ({ { 0xAD, 0x12, 0xD0 }, { 0xA9, 0x0F }, { 0x8D, 0x18, 0xD4 }, { 0x60 } })), 0.5);
    EXPECT_EQ (result.stopReason, SidStopReason::timeReached);
    EXPECT_EQ (result.chipReads, 25u);
    EXPECT_EQ (result.trace.writes.size(), 25u);

    // The init call's own timing reads are answered by the chips and not counted.
    auto tune = playTune (volumePlay);
    tune.program[0] = 0xEA;
    tune.init = 0x1020;
    tune.program.resize (0x20, 0xEA);
    const auto init = code ({ { 0xAD, 0x12, 0xD0 }, { 0x60 } });
    tune.program.insert (tune.program.end(), init.begin(), init.end());
    EXPECT_EQ (run (tune).chipReads, 0u);
}

TEST (SidRun, NoBudgetLeftForThePlayCalls)
{
    std::uint64_t budget = 6; // the init's RTS
    const auto result = tonvik::runSidSong (fileOf (playTune (volumePlay)), 0, {}, budget);
    EXPECT_EQ (result.stopReason, SidStopReason::budgetSpent);
    EXPECT_EQ (result.trace.endTime, 0.0);
    EXPECT_TRUE (result.trace.writes.empty());

    // With cycles to spare but no playing time, the time limit is the reason given.
    EXPECT_EQ (run (playTune (volumePlay), 0.0).stopReason, SidStopReason::timeReached);
}

TEST (SidRun, ExtraChipsAreNotTraced)
{
    // Chip byte 0x42 puts the second chip at $D420, so $D438 is its volume register. Each of the
    // five calls writes both chips, and the INC keeps the run from ending as a loop after two.
    auto tune = playTune (code ({ { 0xA9, 0x0F }, { 0x8D, 0x38, 0xD4 }, { 0x8D, 0x18, 0xD4 }, { 0xEE, 0x00, 0x20 }, { 0x60 } }));
    tune.version = 3;
    tune.chipByte2 = 0x42;
    const auto result = run (tune, 0.1);
    EXPECT_EQ (result.trace.writes.size(), 5u);
}

/** An RSID tune whose init installs an IRQ handler at $0314 that writes the volume. */
Tune irqTune (bool returns)
{
    Tune tune;
    tune.magic = "RSID";
    tune.play = 0;
    tune.flags = 0;
    // SEI keeps an interrupt from jumping through a half-written vector. Without the return, JMP
    // $100C loops on itself and the handler has to interrupt it. After an RTS the two address
    // bytes are never reached, so both variants have the same length.
    tune.program = code ({
        { 0x78 },                     // $1000 SEI
        { 0xA9, 0x20 },               // LDA #<$1020
        { 0x8D, 0x14, 0x03 },         // STA $0314
        { 0xA9, 0x10 },               // LDA #>$1020
        { 0x8D, 0x15, 0x03 },         // STA $0315
        { 0x58 },                     // CLI
        { returns ? 0x60 : 0x4C, 0x0C, 0x10 }, // RTS, or JMP $100C
    });
    tune.program.resize (0x20, 0xEA);
    const auto handler = code ({ { 0xA9, 0x0F }, { 0x8D, 0x18, 0xD4 }, { 0x4C, 0x31, 0xEA } });
    tune.program.insert (tune.program.end(), handler.begin(), handler.end());
    return tune;
}

TEST (SidMachineRun, TimerInterruptRunsTheTunesHandler)
{
    for (const bool returns : { false, true })
    {
        std::uint64_t budget = 2000000000;
        tonvik::SidMachineDiagnostics diagnostics;
        const auto result = tonvik::runSidMachineSong (fileOf (irqTune (returns)), 0, { 1.0, 0, 0 }, budget, &diagnostics);
        EXPECT_EQ (result.stopReason, SidStopReason::timeReached);
        // One handler run per timer period of $4025 + 1 cycles.
        const auto runs = static_cast<std::size_t> (985248 / 0x4026);
        // 0x4026 is 16422 cycles, which gives 59 runs: the 60th underflow would come at cycle
        // 985320, 72 cycles after the end.
        EXPECT_EQ (diagnostics.irqs, runs);
        EXPECT_EQ (diagnostics.executed[0x1020], runs);
        ASSERT_EQ (result.trace.writes.size(), runs);
        for (std::size_t k = 0; k < runs; ++k)
        {
            // Each write lands within a hundred cycles of its timer underflow.
            const auto earliest = (k + 1) * 0x4026 / 19656 + 1;
            const auto latest = ((k + 1) * 0x4026 + 100) / 19656 + 1;
            // A frame has 19656 cycles. The first underflow at 16422 lands in frame 1, the second
            // at 32844 in frame 2. If a frame boundary falls within the hundred cycles, either
            // frame would be right and the write is not checked.
            if (earliest == latest)
            {
                EXPECT_EQ (result.trace.writes[k].frame, earliest) << k;
            }
        }
        EXPECT_NEAR (result.trace.endTime, 1.0, 1e-5);
        // Fifty whole frames fit and a 51st is begun; frame 0 makes 52.
        EXPECT_EQ (result.trace.frameTimes.size(), 985248 / 19656 + 2);
        EXPECT_DOUBLE_EQ (result.trace.frameTimes[2], 19656 / pal);
        // The subtraction is unsigned, so a run that spent too few cycles wraps to a huge number
        // and fails too.
        EXPECT_LE (2000000000 - budget - 985248, 3u) << "the length, and at most the rest of the last instruction";
        EXPECT_EQ (diagnostics.nmiVector, 0xFEBC);
        EXPECT_EQ (diagnostics.port, 0x37);
        EXPECT_EQ (result.romReads, 0u);
    }
}

TEST (SidMachineRun, HeldInterruptsIdleToTheEnd)
{
    Tune tune;
    tune.magic = "RSID";
    tune.play = 0;
    tune.flags = 0;
    tune.program = { 0x60 }; // returns with I still set
    std::uint64_t budget = 2000000000;
    auto result = tonvik::runSidMachineSong (fileOf (tune), 0, { 2.0, 0, 0 }, budget, nullptr);
    EXPECT_EQ (result.stopReason, SidStopReason::timeReached);
    EXPECT_NEAR (result.trace.endTime, 2.0, 1e-5);
    EXPECT_TRUE (result.trace.writes.empty());

    // Idle time is charged as well: 500000 cycles end the run after about 0.51 s.
    budget = 500000;
    result = tonvik::runSidMachineSong (fileOf (tune), 0, { 2.0, 0, 0 }, budget, nullptr);
    EXPECT_EQ (result.stopReason, SidStopReason::budgetSpent);
    EXPECT_EQ (budget, 0u);
    EXPECT_NEAR (result.trace.endTime, 500000 / pal, 1e-9);
}

TEST (SidMachineRun, EndlessAndStoppedCode)
{
    Tune tune;
    tune.magic = "RSID";
    tune.play = 0;
    tune.flags = 0;
    tune.program = code ({ { 0x4C, 0x00, 0x10 } });
    std::uint64_t budget = 2000000000;
    auto result = tonvik::runSidMachineSong (fileOf (tune), 0, { 300.0, 0, 0 }, budget, nullptr);
    EXPECT_EQ (result.stopReason, SidStopReason::timeReached);
    // No call limit stops the endless init here. The length is 295574400 cycles, a multiple of the
    // JMP's 3, so the run ends without overshoot.
    EXPECT_EQ (budget, 2000000000 - static_cast<std::uint64_t> (300.0 * pal));

    tune.program = code ({ { 0x8D, 0x18, 0xD4 }, { 0x02 } });
    budget = 2000000000;
    result = tonvik::runSidMachineSong (fileOf (tune), 0, { 1.0, 0, 0 }, budget, nullptr);
    EXPECT_EQ (result.stopReason, SidStopReason::processorStopped);
    // Unlike in runSidSong, writes made by init are traced, in frame 1. The value is 0 because A
    // holds the song index on entry.
    EXPECT_EQ (result.trace.writes, (std::vector<SidWrite> { { 1, 0x18, 0 } }));
}
} // namespace
