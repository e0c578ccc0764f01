#pragma once

#include "Core/Formats/C64/C64Memory.h"
#include "Core/Formats/C64/PsidFile.h"

#include <array>
#include <cstdint>
#include <map>
#include <vector>

namespace tonvik
{
struct SidLimits
{
    /** Length of song to record. */
    double seconds = 300.0;
    /** Cycle limit of the init call (play-routine runner). */
    std::uint64_t initCycles = 2000000;
    /** Cycle limit of each play call (play-routine runner). */
    std::uint64_t playCycles = 200000;
};

/** What one song run wrote to the traced sound chip and when. */
struct SidTrace
{
    /** Frame 0 is the init call, k >= 1 the k-th play call or video frame. */
    std::vector<SidWrite> writes;
    /** Start time in seconds of frame k at index k. */
    std::vector<double> frameTimes;
    double endTime = 0.0;
    double clock = 985248.0;
};

enum class SidStopReason : int
{
    timeReached = 0,
    loopFound = 1,
    callLimit = 2,
    processorStopped = 3,
    leftRam = 4,
    budgetSpent = 5,
    recordingLimit = 6
};

struct SidSongRun
{
    SidTrace trace;
    SidStopReason stopReason = SidStopReason::timeReached;
    /** Reads of timing registers answered from RAM. */
    std::uint64_t chipReads = 0;
    /** Reads of banked-in ROM other than the KERNAL stubs. */
    std::uint64_t romReads = 0;
};

/** Limits of the record of one song. */
inline constexpr std::size_t sidMaxWrites = 20000000;
inline constexpr std::uint32_t sidMaxFrames = 1000000;

/** What a whole-machine run did, for looking into a tune that traces badly. */
struct SidMachineDiagnostics
{
    std::map<std::uint16_t, std::uint64_t> executed;
    std::array<std::uint64_t, C64Memory::diagnosedArea> chipReads {};
    std::array<std::uint64_t, C64Memory::diagnosedArea> chipWrites {};
    std::array<std::uint8_t, C64Memory::diagnosedArea> chipLastWritten {};
    std::array<std::uint16_t, 64> lastAddresses {};
    std::size_t lastFill = 0;
    std::size_t lastNext = 0;
    std::uint16_t lastAddress = 0;
    std::uint64_t nmis = 0;
    std::uint64_t irqs = 0;
    std::uint16_t nmiVector = 0;
    std::uint8_t port = 0;
};

/** Finds a repeating machine state after play calls by Brent's cycle-finding method. */
class SidLoop
{
public:
    bool observe (const C64Memory& memory, std::uint8_t a, std::uint8_t x, std::uint8_t y, std::uint8_t sp, std::uint8_t p,
                  double period);

private:
    std::vector<std::uint8_t> ram;
    std::uint64_t hash = 0;
    std::array<std::uint8_t, 5> registers {};
    double savedPeriod = 0.0;
    std::uint64_t window = 1;
    std::uint64_t count = 0;
    bool saved = false;
};

/** Runs a 0-based song of a PSID tune with a play address: init once, then play calls, each one
    period apart. `budget` is the file's remaining cycles and loses those used. */
SidSongRun runSidSong (const PsidFile& file, int song, const SidLimits& limits, std::uint64_t& budget);

/** Runs a 0-based song on the whole machine, instruction by instruction with its timers and
    interrupts: for RSID tunes and PSID tunes without a play address. */
SidSongRun runSidMachineSong (const PsidFile& file, int song, const SidLimits& limits, std::uint64_t& budget,
                              SidMachineDiagnostics* diagnostics);
} // namespace tonvik
