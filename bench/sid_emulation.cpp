// Emulated C64 cycles per second of the SID tune reading: the runner, the trace to notes and the
// drum assignment, song by song as a scan reads a tune. Measured on a generated busy tune (a play
// routine of about 4,000 cycles with 200 sound-chip writes per call, never repeating) and on the
// shared fixture with the most songs, against a bare loop of the busy tune's instruction mix
// through a table-driven step on flat RAM without tracing. Goal: at least 100 M emulated cycles
// per second (a file's whole budget of 2,000,000,000 cycles in about 20 s), and at most 2 x the
// bare loop's time per cycle.
#include "Core/Formats/C64/PsidFile.h"
#include "Core/Formats/C64/SidDrums.h"
#include "Core/Formats/C64/SidNotes.h"
#include "Core/Formats/C64/SidRun.h"
#include "Core/Formats/C64/SidSongs.h"

#include "../tests/Core/Formats/C64/SidTunes.h"
#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test::sid;

constexpr double goalCyclesPerSecond = 100e6;
constexpr double goalRatio = 2.0;

/** The busy play routine, from $1003. */
Bytes busyPlay()
{
    return code ({
        { 0xA2, 0xC8 },             // LDX #200
        { 0xBD, 0x00, 0x21 },       // loop: LDA $2100,X
        { 0x69, 0x03 },             // ADC #3
        { 0x9D, 0x00, 0x21 },       // STA $2100,X
        { 0x8D, 0x01, 0xD4 },       // STA $D401
        { 0xCA },                   // DEX
        { 0xD0, 0xF2 },             // BNE loop
        { 0xEE, 0x00, 0x20 },       // INC $2000
        { 0xD0, 0x03 },             // BNE +3
        { 0xEE, 0x01, 0x20 },       // INC $2001
        { 0xAD, 0x00, 0x20 },       // LDA $2000
        { 0x4A },                   // LSR
        { 0x29, 0x01 },             // AND #1
        { 0x09, 0x10 },             // ORA #$10
        { 0x8D, 0x04, 0xD4 },       // STA $D404
        { 0x60 },                   // RTS
    });
}

const tonvik::PsidFile& busyTune()
{
    static const auto file = []
    {
        const auto bytes = tuneBytes (playTune (busyPlay()));
        return *tonvik::readPsid (bytes.data(), bytes.size()).file;
    }();
    return file;
}

fs::path fixturesFolder()
{
    if (const char* fromEnvironment = std::getenv ("TONVIK_FIXTURES"))
        return fromEnvironment;
    const auto root = fs::path (TONVIK_SOURCE_ROOT);
    for (const auto& guess : { root.parent_path() / "shared" / "fixtures", root.parent_path().parent_path() / "shared" / "fixtures" })
        if (fs::is_directory (guess))
            return guess;
    return {};
}

/** The SID fixture with the most songs, if the fixtures are here. */
const std::optional<tonvik::PsidFile>& mostSongs()
{
    static const auto file = []
    {
        std::optional<tonvik::PsidFile> best;
        const auto folder = fixturesFolder() / "sid";
        if (! fs::is_directory (folder))
            return best;
        for (const auto& entry : fs::directory_iterator (folder))
        {
            if (entry.path().extension() != ".sid")
                continue;
            std::ifstream in (entry.path(), std::ios::binary);
            const std::vector<std::uint8_t> bytes ((std::istreambuf_iterator<char> (in)), {});
            auto read = tonvik::readPsid (bytes.data(), bytes.size());
            if (read.file && (! best || read.file->songs > best->songs))
                best = std::move (read.file);
        }
        return best;
    }();
    return file;
}

/** Every song as a scan reads it; returns the cycles emulated. */
std::uint64_t readSongs (const tonvik::PsidFile& file, int songs)
{
    std::uint64_t budget = tonvik::sidFileCycleBudget;
    for (int s = 0; s < songs && budget > 0; ++s)
    {
        const auto run = file.isRsid || file.playAddress == 0 ? tonvik::runSidMachineSong (file, s, tonvik::sidSongLimits, budget, nullptr)
                                                               : tonvik::runSidSong (file, s, tonvik::sidSongLimits, budget);
        auto notes = tonvik::readSidNotes (run.trace);
        tonvik::assignSidDrums (notes);
        benchmark::DoNotOptimize (notes);
    }
    return tonvik::sidFileCycleBudget - budget;
}

/** The rate of the fastest iteration: the machine is shared, and the slower runs measure the
    other programs on it more than the emulation. */
class FastestRun
{
public:
    template <typename Run>
    void time (Run&& run)
    {
        const auto started = tonvik::bench::nowMs();
        const auto cycles = run();
        const auto seconds = (tonvik::bench::nowMs() - started) / 1000.0;
        best = std::max (best, static_cast<double> (cycles) / seconds);
    }

    double rate() const noexcept { return best; }

private:
    double best = 0.0;
};

void reportRate (benchmark::State& state, const std::string& name, double rate)
{
    state.counters["cycles/s"] = rate;
    tonvik::bench::remember (name, rate);
    tonvik::bench::reportAtLeast (name, rate / 1e6, goalCyclesPerSecond / 1e6, "M cycles/s");
}

void busyTuneSong (benchmark::State& state)
{
    FastestRun fastest;
    for (auto _ : state)
        fastest.time ([] { return readSongs (busyTune(), 1); });
    reportRate (state, "busy tune, one song of 300 s", fastest.rate());
}

void fixtureWithMostSongs (benchmark::State& state)
{
    const auto& file = mostSongs();
    if (! file)
    {
        state.SkipWithError ("the shared SID fixtures are not here");
        return;
    }
    FastestRun fastest;
    for (auto _ : state)
        fastest.time ([&] { return readSongs (*file, file->songs); });
    reportRate (state, "SID fixture with the most songs (" + std::to_string (file->songs) + ")", fastest.rate());
}

//==============================================================================
// The floor: the busy routine's instruction mix through a bare table-driven step on flat RAM.

enum class BareOp : std::uint8_t { none, lda, ldx, adc, sta, dex, bne, inc, lsr, and_, ora, rts };
enum class BareMode : std::uint8_t { implied, immediate, absolute, absoluteX, relative };

struct BareCode
{
    BareOp op = BareOp::none;
    BareMode mode = BareMode::implied;
    std::uint8_t cycles = 0;
};

constexpr std::array<BareCode, 256> bareTable()
{
    std::array<BareCode, 256> t {};
    t[0xA2] = { BareOp::ldx, BareMode::immediate, 2 };
    t[0xBD] = { BareOp::lda, BareMode::absoluteX, 4 };
    t[0xAD] = { BareOp::lda, BareMode::absolute, 4 };
    t[0x69] = { BareOp::adc, BareMode::immediate, 2 };
    t[0x9D] = { BareOp::sta, BareMode::absoluteX, 5 };
    t[0x8D] = { BareOp::sta, BareMode::absolute, 4 };
    t[0xCA] = { BareOp::dex, BareMode::implied, 2 };
    t[0xD0] = { BareOp::bne, BareMode::relative, 2 };
    t[0xEE] = { BareOp::inc, BareMode::absolute, 6 };
    t[0x4A] = { BareOp::lsr, BareMode::implied, 2 };
    t[0x29] = { BareOp::and_, BareMode::immediate, 2 };
    t[0x09] = { BareOp::ora, BareMode::immediate, 2 };
    t[0x60] = { BareOp::rts, BareMode::implied, 6 };
    return t;
}

struct BareMachine
{
    std::array<std::uint8_t, 65536> ram {};
    std::uint16_t pc = 0;
    std::uint8_t a = 0, x = 0;
    bool zero = false, carry = false;
    std::uint64_t cycles = 0;

    /** Runs the routine at `address` to its RTS. */
    void call (std::uint16_t address)
    {
        static constexpr auto table = bareTable();
        pc = address;
        for (;;)
        {
            const auto& code = table[ram[pc++]];
            std::uint16_t at = 0;
            std::uint8_t value = 0;
            switch (code.mode)
            {
                case BareMode::implied: break;
                case BareMode::immediate:
                case BareMode::relative: value = ram[pc++]; break;
                case BareMode::absolute:
                case BareMode::absoluteX:
                    at = static_cast<std::uint16_t> (ram[pc] | (ram[pc + 1] << 8));
                    pc = static_cast<std::uint16_t> (pc + 2);
                    if (code.mode == BareMode::absoluteX)
                        at = static_cast<std::uint16_t> (at + x);
                    if (code.op != BareOp::sta)
                        value = ram[at];
                    break;
            }
            cycles += code.cycles;
            switch (code.op)
            {
                case BareOp::none: return;
                case BareOp::rts: return;
                case BareOp::lda: a = value; zero = a == 0; break;
                case BareOp::ldx: x = value; zero = x == 0; break;
                case BareOp::adc:
                {
                    const unsigned sum = a + value + (carry ? 1 : 0);
                    carry = sum > 0xFF;
                    a = static_cast<std::uint8_t> (sum);
                    zero = a == 0;
                    break;
                }
                case BareOp::sta: ram[at] = a; break;
                case BareOp::dex: zero = --x == 0; break;
                case BareOp::bne:
                    if (! zero)
                    {
                        pc = static_cast<std::uint16_t> (pc + static_cast<std::int8_t> (value));
                        cycles += 1;
                    }
                    break;
                case BareOp::inc: ram[at] = static_cast<std::uint8_t> (value + 1); zero = ram[at] == 0; break;
                case BareOp::lsr: carry = (a & 1) != 0; a = static_cast<std::uint8_t> (a >> 1); zero = a == 0; break;
                case BareOp::and_: a &= value; zero = a == 0; break;
                case BareOp::ora: a |= value; zero = a == 0; break;
            }
        }
    }
};

void bareLoop (benchmark::State& state)
{
    const auto& file = busyTune();
    const auto calls = static_cast<int> (tonvik::sidSongLimits.seconds * 50);
    FastestRun fastest;
    for (auto _ : state)
        fastest.time ([&]
                      {
                          auto machine = std::make_unique<BareMachine>();
                          std::copy (file.data.begin(), file.data.end(), machine->ram.begin() + file.loadAddress);
                          for (int k = 0; k < calls; ++k)
                              machine->call (file.playAddress);
                          benchmark::DoNotOptimize (machine->ram);
                          return machine->cycles;
                      });
    const auto bare = fastest.rate();
    state.counters["cycles/s"] = bare;
    tonvik::bench::reportFigure ("bare table-driven step, busy tune's mix", bare / 1e6, "M cycles/s");
    if (const auto emulated = tonvik::bench::recalled ("busy tune, one song of 300 s"))
        tonvik::bench::reportAtMost ("busy tune against the bare step", bare / *emulated, goalRatio, "x", "the bare step's time per cycle");
}
} // namespace

BENCHMARK (busyTuneSong)->Unit (benchmark::kMillisecond)->Iterations (7);
BENCHMARK (fixtureWithMostSongs)->Unit (benchmark::kMillisecond)->Iterations (7);
BENCHMARK (bareLoop)->Unit (benchmark::kMillisecond)->Iterations (7);
