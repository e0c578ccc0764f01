/*
 * Runs one song of a C64 tune on an emulated machine and records its sound chip writes with the
 * start time of each frame. One runner calls the init routine and then the play routine once per
 * period, watching for a repeated machine state; the other steps the whole machine and lets its
 * timers and interrupts drive the music. Both build the same Machine, write into the trace of the
 * run they return, and deduct the cycles used from a budget shared through the caller. Each run
 * ends with a stop reason and an end time, except that a failed or zero-length play-routine run
 * keeps the default end time.
 */
#include "Core/Formats/C64/SidRun.h"

#include "Core/Formats/C64/Cpu6502.h"

#include <algorithm>
#include <memory>
#include <new>

namespace tonvik
{
namespace
{
// Absorbs rounding in the summed frame times; without it a sum a hair short of the limit would buy
// one more play call.
constexpr double timeSlack = 1e-12;
/** Two cycles per possible write keep a play call's record below its maximum. */
constexpr std::uint64_t callWriteAllowance = 2 * sidMaxWrites - 8;

/** One song's machine: memory with its record, chips and processor, owned by the run. */
struct Machine
{
    // Memory records straight into trace.writes and holds a pointer to io, so the trace must
    // outlive the machine and the machine must stay where it was built.
    Machine (const PsidFile& file, SidTrace& trace)
        : model (file.clockKind == 2 ? ntscModel : palModel),
          io (model.frameCycles, model.linesPerFrame, model.cyclesPerLine),
          memory (trace.writes),
          cpu (memory)
    {
        trace.clock = model.clock;
        memory.attachIo (&io);
        memory.load (file.loadAddress, file.data);
        for (const auto address : file.extraSidAddresses)
            memory.ignoreChipAt (address);
        // The KERNAL's PAL flag, which tunes may read to pick their tempo. It is set after loading
        // so that the file's data cannot overwrite it.
        memory.write (0x02A6, isPal() ? 1 : 0);
    }

    bool isPal() const noexcept { return model.clock == palModel.clock; }

    /** The interrupt source of the song, written to the chips directly, not into RAM. */
    void startTimer (bool ciaTimer)
    {
        if (ciaTimer)
        {
            // Timer A of CIA 1: the latch bytes come first, then the interrupt enable, then the
            // control write that loads the latch and starts counting. The PAL value 0x4025 is
            // 16421 cycles, about 60 interrupts a second at 985248 Hz.
            io.write (0xDC04, isPal() ? 0x25 : 0x95);
            io.write (0xDC05, isPal() ? 0x40 : 0x42);
            io.write (0xDC0D, 0x81);
            io.write (0xDC0E, 0x11);
        }
        else
        {
            io.write (0xD012, 0x00);
            io.write (0xD01A, 0x01);
        }
    }

    // Has to equal the latch bytes that startTimer writes.
    std::uint16_t defaultLatch() const noexcept { return isPal() ? 0x4025 : 0x4295; }

    C64Model model;
    C64Io io;
    C64Memory memory;
    Cpu6502 cpu;
};

/** Room for the writes of a whole song, judged by its first play call: a busy song's record
    grows to megabytes, and growing it by doubling copies it again and again and leaves the
    last, largest block half unused. */
void reserveForSong (std::vector<SidWrite>& writes, std::size_t beforeFirstCall, double period, double seconds)
{
    const auto perCall = writes.size() - beforeFirstCall;
    if (perCall == 0 || ! (period > 0.0) || ! (seconds > 0.0))
        return;
    // For 25 writes in the first call, 300 seconds at a 0.02 second period count as 15001 calls,
    // so room is made for 375025 further writes. The limits are applied to doubles, before the
    // conversion to an integer.
    const auto calls = std::min (seconds / period + 1.0, static_cast<double> (sidMaxFrames));
    const auto expected = static_cast<double> (writes.size()) + static_cast<double> (perCall) * calls;
    try
    {
        writes.reserve (static_cast<std::size_t> (std::min (expected, static_cast<double> (sidMaxWrites))));
    }
    catch (const std::bad_alloc&)
    {
        // The room is only a saving: without it the record grows as it would have.
    }
}

// Stops at zero, since plain subtraction would wrap the unsigned budget to a huge value when a
// call uses more than is left.
void spend (std::uint64_t& budget, std::uint64_t cycles) noexcept
{
    budget = cycles >= budget ? 0 : budget - cycles;
}
} // namespace

bool SidLoop::observe (const C64Memory& memory, std::uint8_t a, std::uint8_t x, std::uint8_t y, std::uint8_t sp, std::uint8_t p,
                       double period)
{
    const std::array<std::uint8_t, 5> now { a, x, y, sp, p };
    const auto save = [&]
    {
        ram = memory.ramCopy();
        hash = memory.stateHash();
        registers = now;
        savedPeriod = period;
        saved = true;
    };
    if (! saved)
    {
        save();
        return false;
    }
    // The hash rejects most states cheaply; the full RAM comparison comes last and keeps a hash
    // collision from being taken for a loop. The period is part of the state because equal RAM
    // played at another tempo is no repeat.
    if (memory.stateHash() == hash && registers == now && period == savedPeriod && memory.sameRam (ram))
        return true;
    // Snapshots fall on calls 1, 2, 4, 8 and so on. A state that repeats every five calls from the
    // start is missed from snapshot 4, which is replaced at call 8, and found at call 13.
    if (++count == window)
    {
        save();
        window *= 2;
        count = 0;
    }
    return false;
}

SidSongRun runSidSong (const PsidFile& file, int song, const SidLimits& limits, std::uint64_t& budget)
{
    SidSongRun run;
    auto& trace = run.trace;
    auto machine = std::make_unique<Machine> (file, trace);
    auto& memory = machine->memory;
    auto& cpu = machine->cpu;
    const bool ciaTimer = file.usesCiaTimer (song);
    machine->startTimer (ciaTimer);

    // Interrupts are never delivered here: during init the chips only answer register accesses.
    memory.beginCall (0);
    memory.setBankFor (file.initAddress);
    const auto budgetBefore = budget;
    const auto initResult = cpu.call (file.initAddress, static_cast<std::uint8_t> (song), std::min (budget, limits.initCycles));
    spend (budget, cpu.cycles);
    run.romReads = memory.romReads();
    if (initResult != Cpu6502::returned)
    {
        // A failed init leaves no writes and no frame times, so readSidNotes returns an empty
        // result for it.
        trace.writes.clear();
        trace.writes.shrink_to_fit();
        run.chipReads = 0;
        if (initResult == Cpu6502::limitReached)
        {
            // The call ran under the smaller of the two limits, so a budget above initCycles means
            // the call limit was the one hit.
            run.stopReason = budgetBefore > limits.initCycles ? SidStopReason::callLimit : SidStopReason::budgetSpent;
            if (run.stopReason == SidStopReason::budgetSpent)
                budget = 0;
        }
        else
            run.stopReason = initResult == Cpu6502::stopped ? SidStopReason::processorStopped : SidStopReason::leftRam;
        return run;
    }

    // Play calls see RAM under the I/O area; their reads of timing registers are counted.
    memory.attachIo (nullptr);
    // Taken as a baseline, so that chipReads covers the play calls alone.
    const auto initChipReads = memory.timeDependentReads();
    // Init takes no song time: frame 1, the first play call, starts at 0.0 as well.
    trace.frameTimes.push_back (0.0);
    if (limits.seconds - timeSlack <= 0.0)
        return run;

    const double clock = machine->model.clock;
    const double framePeriod = machine->isPal() ? 0.02 : 1.0 / 60.0;
    SidLoop loop;
    bool watchLoop = true;
    double period = 0.0;
    double t = 0.0;
    for (std::uint32_t k = 1;; ++k)
    {
        const auto writes = trace.writes.size();
        // Keeps the allowance below positive: five writes of room give 2 cycles, four would give
        // none.
        if (k > sidMaxFrames || sidMaxWrites - writes <= 4)
        {
            run.stopReason = SidStopReason::recordingLimit;
            trace.endTime = t;
            return run;
        }
        if (ciaTimer)
        {
            // Read before every call because a tune may change its tempo. A zero latch keeps the
            // last period, or takes the default on the first call.
            const auto latch = static_cast<std::uint16_t> (memory.peek (0xDC04) | (memory.peek (0xDC05) << 8));
            if (latch != 0)
                period = latch / clock;
            else if (k == 1)
                period = machine->defaultLatch() / clock;
        }
        else
            period = framePeriod;

        trace.frameTimes.push_back (t);
        memory.beginCall (k);
        memory.setBankFor (file.playAddress);
        if (budget == 0)
        {
            run.stopReason = SidStopReason::budgetSpent;
            trace.endTime = t;
            return run;
        }

        const std::uint64_t allowance = callWriteAllowance - 2 * writes;
        const auto before = budget;
        const auto result = cpu.call (file.playAddress, 0, std::min ({ budget, allowance, limits.playCycles }));
        spend (budget, cpu.cycles);
        run.chipReads = memory.timeDependentReads() - initChipReads;
        run.romReads = memory.romReads();

        if (result != Cpu6502::returned)
        {
            if (result == Cpu6502::limitReached)
            {
                // Finds which of the three limits was the smallest. On a tie the budget goes
                // before the allowance, and the allowance before the call limit.
                if (allowance < before && allowance <= limits.playCycles)
                    run.stopReason = SidStopReason::recordingLimit;
                else if (before <= allowance && before <= limits.playCycles)
                {
                    run.stopReason = SidStopReason::budgetSpent;
                    budget = 0;
                }
                else
                    run.stopReason = SidStopReason::callLimit;
            }
            else
                run.stopReason = result == Cpu6502::stopped ? SidStopReason::processorStopped : SidStopReason::leftRam;
            // The interrupted call still counts as a full period, and the extra entry marks where
            // it ends.
            trace.frameTimes.push_back (t + period);
            trace.endTime = t + period;
            return run;
        }

        trace.endTime = t + period;
        if (k == 1)
            reserveForSong (trace.writes, writes, period, limits.seconds);
        // Once a play call has read a timing register, equal RAM and registers no longer prove
        // that the song repeats, so the watch stays off for the rest of the run.
        if (run.chipReads != 0)
            watchLoop = false;
        if (watchLoop && loop.observe (memory, cpu.a, cpu.x, cpu.y, cpu.sp, cpu.p, period))
        {
            run.stopReason = SidStopReason::loopFound;
            return run;
        }
        // With 0.04 seconds and a period of 0.02, calls run at 0.0 and 0.02; the second one
        // reaches the limit and ends the run.
        if (limits.seconds - timeSlack > t + period)
            t += period;
        else
        {
            run.stopReason = SidStopReason::timeReached;
            return run;
        }
    }
}

SidSongRun runSidMachineSong (const PsidFile& file, int song, const SidLimits& limits, std::uint64_t& budget,
                              SidMachineDiagnostics* diagnostics)
{
    SidSongRun run;
    auto& trace = run.trace;
    auto machine = std::make_unique<Machine> (file, trace);
    auto& memory = machine->memory;
    auto& cpu = machine->cpu;
    auto& io = machine->io;

    // Sets the bank port and the KERNAL's RAM vectors for IRQ (0xEA31) and NMI (0xFEBC), low byte
    // first. This happens before init, so a tune that installs its own handlers replaces them.
    memory.write (0x0001, 0x37);
    memory.write (0x0314, 0x31);
    memory.write (0x0315, 0xEA);
    memory.write (0x0318, 0xBC);
    memory.write (0x0319, 0xFE);
    machine->startTimer (file.isRsid || file.usesCiaTimer (song));
    if (diagnostics != nullptr)
        memory.setDiagnostics ({ &diagnostics->chipReads, &diagnostics->chipWrites, &diagnostics->chipLastWritten });

    cpu.start (file.initAddress, static_cast<std::uint8_t> (song));
    trace.frameTimes.push_back (0.0);
    const double clock = machine->model.clock;
    const std::uint64_t frameCycles = machine->model.frameCycles;
    const double framePeriod = static_cast<double> (frameCycles) / clock;
    // Recording is held to 300 seconds even if the limits ask for more, and a negative length
    // becomes 0.
    const auto length = static_cast<std::uint64_t> (std::min (300.0, std::max (0.0, limits.seconds)) * clock);
    // Long waits can skip whole frames, so the gaps are filled to keep an entry for every frame
    // number. Frame 1 starts at 0.0 and frame 2 one framePeriod later.
    const auto fillFrames = [&] (std::uint64_t frame)
    {
        while (trace.frameTimes.size() <= frame)
            trace.frameTimes.push_back (static_cast<double> (trace.frameTimes.size() - 1) * framePeriod);
    };
    // Delivers at most one interrupt, NMI first. Entering a handler costs cycles, so the memory's
    // clock is brought up to date afterwards.
    const auto deliverPending = [&]
    {
        if (io.nmiPending())
        {
            io.markNmiDelivered();
            cpu.nonMaskableInterrupt();
            memory.setCycle (cpu.cycles);
            if (diagnostics != nullptr)
                ++diagnostics->nmis;
        }
        else if (io.irqPending() && cpu.interrupt (0xFFFE))
        {
            memory.setCycle (cpu.cycles);
            if (diagnostics != nullptr)
                ++diagnostics->irqs;
        }
    };

    bool returned = false;
    bool reasoned = false;
    const auto stop = [&] (SidStopReason reason)
    {
        run.stopReason = reason;
        reasoned = true;
    };
    while (cpu.cycles < length && cpu.cycles < budget)
    {
        if (returned && cpu.pc == 0xFFFF)
        {
            // The init routine has returned and no interrupt is running: the machine waits.
            const bool irqHeld = io.irqPending() && (cpu.p & Cpu6502::flagI) != 0;
            // A masked IRQ is left out here: it could not be delivered, and the loop would go
            // round without any cycle passing.
            if (io.nmiPending() || (io.irqPending() && ! irqHeld))
            {
                deliverPending();
                continue;
            }
            const auto wait = std::min (io.cyclesUntilInterrupt(), io.cyclesUntilNmi());
            const auto remaining = std::min (budget, length) - cpu.cycles;
            // Nothing will wake the processor, so the rest of the song passes in one step.
            if (wait == C64Io::never || irqHeld)
            {
                cpu.advanceIdleCycles (remaining);
                break;
            }
            // The wait is cut to what remains, so idling does not run past the song length or the
            // budget.
            cpu.advanceIdleCycles (std::min (wait, remaining));
            deliverPending();
            continue;
        }

        if (trace.writes.size() >= sidMaxWrites)
            break;
        // Numbering starts at 1 and frame 0 stays empty. Gates that init sets therefore count as
        // attacks in readSidNotes, unlike those from runSidSong, where init is frame 0.
        const auto frame = cpu.cycles / frameCycles + 1;
        if (frame > sidMaxFrames)
        {
            stop (SidStopReason::recordingLimit);
            break;
        }
        fillFrames (frame);
        if (diagnostics != nullptr)
        {
            ++diagnostics->executed[cpu.pc];
            diagnostics->lastAddress = cpu.pc;
            diagnostics->lastAddresses[diagnostics->lastNext] = cpu.pc;
            diagnostics->lastNext = (diagnostics->lastNext + 1) % diagnostics->lastAddresses.size();
            diagnostics->lastFill = std::min (diagnostics->lastFill + 1, diagnostics->lastAddresses.size());
        }
        memory.beginCall (static_cast<std::uint32_t> (frame));
        const auto result = cpu.step();
        if (result == Cpu6502::stopped)
        {
            stop (SidStopReason::processorStopped);
            break;
        }
        if (result == Cpu6502::leftRam)
        {
            stop (SidStopReason::leftRam);
            break;
        }
        memory.setCycle (cpu.cycles);
        // Read before interrupts are delivered, because a handler moves pc away from 0xFFFF and
        // the return of init would go unnoticed.
        const bool atEnd = cpu.pc == 0xFFFF;
        deliverPending();
        if (trace.writes.size() >= sidMaxWrites)
        {
            stop (SidStopReason::recordingLimit);
            break;
        }
        if (atEnd)
            returned = true;
        if (cpu.cycles >= budget)
        {
            stop (SidStopReason::budgetSpent);
            break;
        }
    }

    // The loop can also end by its own condition or by idling to the end; the cycle count then
    // tells which bound was met.
    if (! reasoned)
        run.stopReason = cpu.cycles >= budget ? SidStopReason::budgetSpent : SidStopReason::timeReached;
    spend (budget, cpu.cycles);
    trace.endTime = static_cast<double> (cpu.cycles) / clock;
    // Makes sure the frame containing the end time has an entry, even after a long idle stretch.
    fillFrames (cpu.cycles / frameCycles + 1);
    run.chipReads = memory.timeDependentReads();
    run.romReads = memory.romReads();
    if (diagnostics != nullptr)
    {
        // Read at the end to show the vector and bank port as the tune left them.
        diagnostics->nmiVector = static_cast<std::uint16_t> (memory.peek (0x0318) | (memory.peek (0x0319) << 8));
        diagnostics->port = memory.peek (0x0001);
    }
    return run;
}
} // namespace tonvik
