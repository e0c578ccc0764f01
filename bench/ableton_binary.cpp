// A generated old binary Live set of about 5 MB (100 player tracks of 12 key tracks with 170
// notes each) read by readAbletonBinary, against a bare walk over the same records that reads
// the build plans and steps over every value without building an element or a text. The reader
// should stay within 3 times the walk: building the tree must cost little more than looking at
// the bytes. "bytes_per_second" counts the stream.
#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Bytes/LittleEndian.h"

#include "../tests/Support/LiveBinaryWriter.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <map>
#include <stdexcept>
#include <string>

namespace
{
using tonvik::test::livebinary::Bytes;

constexpr int reads = 20;

const Bytes& stream()
{
    static const Bytes bytes = tonvik::test::livebinary::midiSong (false, 100, 12, 170);
    return bytes;
}

/** Steps over a little-endian stream's records, checking each length, and counts the values. */
struct Walk
{
    struct Plan
    {
        std::int32_t kind = 0;
        std::vector<std::pair<std::uint8_t, std::string>> fields;
    };

    const Bytes& bytes;
    std::size_t pos = 0;
    std::map<std::string, Plan, std::less<>> plans {};
    std::size_t values = 0;

    void need (std::size_t n) const
    {
        if (bytes.size() - pos < n)
            throw std::runtime_error ("short");
    }
    std::uint32_t u32()
    {
        need (4);
        pos += 4;
        return tonvik::readLe32 (bytes.data() + pos - 4);
    }
    void skip (std::size_t n)
    {
        need (n);
        pos += n;
    }
    /** A class reference; a field's class comes without the leading 00. */
    std::string_view name (bool lead = true)
    {
        skip (lead ? 2 : 1);
        need (1);
        const auto length = bytes[pos++];
        skip (length);
        return { reinterpret_cast<const char*> (bytes.data() + pos - length), length };
    }

    std::size_t run()
    {
        pos = 9;
        name();
        for (auto count = u32(); count > 0; --count)
        {
            auto& plan = plans[std::string (name())];
            plan.kind = static_cast<std::int32_t> (u32());
            for (std::int32_t f = 0; f < plan.kind; ++f)
            {
                skip (2 * std::size_t { u32() });
                need (1);
                const auto marker = bytes[pos++];
                plan.fields.push_back ({ marker, marker == 0 ? std::string (name (false)) : std::string() });
            }
        }
        object (plans.at ("LiveDocument"));
        return values;
    }

    void object (const Plan& plan)
    {
        for (const auto& [marker, className] : plan.fields)
        {
            ++values;
            switch (marker)
            {
                case 0: objectOf (plans.find (className)->second); break;
                case 16: skip (1); break;
                case 17: case 18: skip (4); break;
                case 20: skip (2 * std::size_t { u32() }); break;
                case 22: skip (16); break;
                case 23: case 24: skip (8); break;
                case 32: name(); break;
                default: skip (u32()); break;
            }
        }
    }

    void objectOf (const Plan& plan)
    {
        if (plan.kind >= 0)
            return object (plan);
        const auto count = u32();
        if (plan.kind == -3)
        {
            const auto& entry = plans.find (name())->second;
            for (std::uint32_t i = 0; i < count; ++i)
                object (entry);
        }
        else if (plan.kind == -1)
        {
            for (auto entry = name(); ! entry.empty(); entry = name())
            {
                u32();
                object (plans.find (entry)->second);
            }
        }
    }
};

void countBytes (benchmark::State& state)
{
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * stream().size()));
}

void bareWalk (benchmark::State& state)
{
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        Walk walk { stream() };
        benchmark::DoNotOptimize (walk.run());
    }
    tonvik::bench::remember ("walk", tonvik::bench::msPerIteration (started, state.iterations()));
    countBytes (state);
}

void readAbletonBinary (benchmark::State& state)
{
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        auto result = tonvik::readAbletonBinary (stream().data(), stream().size());
        if (! result.error.empty())
            state.SkipWithError (result.error.c_str());
        benchmark::DoNotOptimize (result);
    }
    if (const auto walk = tonvik::bench::recalled ("walk"))
        tonvik::bench::reportAtMost ("5 MB old binary Live set", tonvik::bench::msPerIteration (started, state.iterations()) / *walk, 3.0, "x",
                                     "bare walk of its records");
    countBytes (state);
}
} // namespace

BENCHMARK (bareWalk)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readAbletonBinary)->Unit (benchmark::kMillisecond)->Iterations (reads);
