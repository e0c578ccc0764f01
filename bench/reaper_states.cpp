// Reading the plugin settings of a generated REAPER project of 100 tracks, each with one VST3
// plugin whose state holds 1 MB, against the floor of any reader of them: base64-decoding the
// same lines with a bare loop. Goal: at most 3 times that floor. Each runs 5 times; the time is
// per read.
#include "BenchGoals.h"
#include "Core/Formats/Reaper/ReaperPluginStates.h"
#include "Core/Bytes/LittleEndian.h"
#include "Core/PluginStates/Base64Text.h"
#include "Core/PluginStates/ReaperPluginBlock.h"

#include <benchmark/benchmark.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace
{
constexpr int trackCount = 100, reads = 5;
// wrappedState() writes a length 16 above this one, which brings it to 1,000,000.
constexpr std::size_t componentBytes = 1000000 - 16;

/** REAPER's wrapping of one VST3 state: the head, two pin lists and the component. */
std::vector<std::uint8_t> wrappedState (int seed)
{
    // The fields around the component take 48 bytes up to the end of the pin lists, 20 more before
    // the component and 14 after it, so the whole block is 1,000,066 bytes.
    std::vector<std::uint8_t> out;
    tonvik::put32 (out, 0);
    tonvik::put32 (out, 0xFEED5EEE);
    for (int side = 0; side < 2; ++side)
    {
        tonvik::put32 (out, 2);
        tonvik::appendU64 (out, 1);
        tonvik::appendU64 (out, 2);
    }
    tonvik::put32 (out, static_cast<std::uint32_t> (componentBytes + 16));
    tonvik::put32 (out, 1);
    tonvik::put32 (out, 0);
    tonvik::put32 (out, static_cast<std::uint32_t> (componentBytes));
    tonvik::put32 (out, 1);
    // A xorshift generator: the same seed gives the same bytes in each run, and another seed gives
    // each track its own state. The start value must not be zero, because zero would stay zero;
    // seeds 0 to 99 keep it well away from that.
    std::uint32_t noise = 2463534242u + static_cast<std::uint32_t> (seed);
    for (std::size_t i = 0; i < componentBytes; ++i)
    {
        noise ^= noise << 13;
        noise ^= noise >> 17;
        noise ^= noise << 5;
        out.push_back (static_cast<std::uint8_t> (noise));
    }
    tonvik::put32 (out, 0);
    tonvik::put32 (out, 0);
    out.insert (out.end(), 6, 0);
    return out;
}

struct Generated
{
    Generated()
    {
        text = "<REAPER_PROJECT 0.1 \"7.0/linux-x86_64\" 1700000000\n  TEMPO 120 4 4\n";
        for (int t = 0; t < trackCount; ++t)
        {
            // 10 + t % 90 always has two digits, which fills the identifier up to 32 hex digits.
            // Tracks 0 and 90 share one.
            text += "  <TRACK\n    NAME \"Track " + std::to_string (t) + "\"\n    <FXCHAIN\n      BYPASS 0 0 0\n"
                  + "      <VST \"VST3: Verb (Maker)\" Verb.vst3 0 \"\" 0{0123456789ABCDEF0123456789ABCD" + std::to_string (10 + t % 90)
                  + "} \"\"\n";
            const auto lines = tonvik::makeBase64Lines (wrappedState (t));
            // Copies line by line to add the indentation. Each line, the last included, has to end
            // in a newline: without one, find returns npos, end + 1 wraps to 0 and the loop starts
            // over.
            for (std::size_t at = 0; at < lines.size();)
            {
                const auto end = lines.find ('\n', at);
                text += "        ";
                text.append (lines, at, end + 1 - at);
                at = end + 1;
            }
            text += "      >\n      FLOATPOS 0 0 0 0\n      FXID {X}\n      WAK 0 0\n    >\n  >\n";
        }
        text += ">\n";

        // The floor decodes exactly the state lines, found here once.
        std::string_view all = text;
        for (std::size_t at = 0; at < all.size();)
        {
            auto end = all.find ('\n', at);
            auto line = all.substr (at, end - at);
            at = end + 1;
            const auto start = line.find_first_not_of (' ');
            line.remove_prefix (start == std::string_view::npos ? line.size() : start);
            // The state lines are told apart by shape: no spaces and a length divisible by four.
            // "<FXCHAIN" has that shape too, with its 8 characters, and comes before the first
            // "<VST", when stateLines is still empty and back() would be invalid. The test for '<'
            // keeps it out.
            if (line.size() % 4 == 0 && ! line.empty() && line.find (' ') == std::string_view::npos && line.front() != '<')
                stateLines.back().push_back (line);
            else if (line.starts_with ("<VST"))
                stateLines.emplace_back();
        }
    }

    std::string text;
    // One list per plugin, holding views into text. The text must not change once they are taken,
    // and a copy of this struct would still point into the first one's text.
    std::vector<std::vector<std::string_view>> stateLines;
};

const Generated& generated()
{
    static const Generated project;
    return project;
}

void bareDecode (benchmark::State& state)
{
    static constexpr auto values = tonvik::base64ValuesOf (tonvik::standardBase64Alphabet);
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
        for (const auto& lines : generated().stateLines)
        {
            std::vector<std::uint8_t> out;
            // Room for the whole block of 1,000,066 bytes, so growing the vector does not add to
            // the floor.
            out.reserve (componentBytes + 100);
            for (const auto line : lines)
            {
                // Each line is decoded on its own, so the group and its count start afresh here.
                std::uint32_t group = 0;
                int held = 0;
                for (const char c : line)
                {
                    if (c == '=')
                        break;
                    // Four characters of six bits make three bytes: "TWFu" has the values 19, 22,
                    // 5 and 46, which give 77, 97 and 110. The group is not cleared afterwards,
                    // since older bits move above bit 23 and the casts to one byte drop them.
                    group = group << 6 | static_cast<std::uint32_t> (values[static_cast<unsigned char> (c)]);
                    if (++held == 4)
                    {
                        out.push_back (static_cast<std::uint8_t> (group >> 16));
                        out.push_back (static_cast<std::uint8_t> (group >> 8));
                        out.push_back (static_cast<std::uint8_t> (group));
                        held = 0;
                    }
                }
            }
            benchmark::DoNotOptimize (out.data());
        }
    // Kept for readReaperPluginStates, so this benchmark has to be registered first.
    tonvik::bench::remember ("floor", tonvik::bench::msPerIteration (started, state.iterations()));
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * generated().text.size()));
}

void readReaperPluginStates (benchmark::State& state)
{
    const auto& text = generated().text;
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        const auto states = tonvik::readReaperPluginStates (reinterpret_cast<const std::uint8_t*> (text.data()), text.size());
        // Too few states, or a reason given for the first one, means the time does not stand for a
        // full read.
        if (states.size() != trackCount || ! states.front().reason.empty())
            state.SkipWithError ("the states were not read");
        benchmark::DoNotOptimize (states);
    }
    // When the floor was not measured, as when a filter leaves bareDecode out, no ratio is
    // reported. A floor of 400 ms and a read of 1000 ms would give 2.5.
    if (const auto floor = tonvik::bench::recalled ("floor"))
        tonvik::bench::reportAtMost ("100 VST3 states of 1 MB", tonvik::bench::msPerIteration (started, state.iterations()) / *floor, 3.0, "x",
                                     "bare base64 decoding");
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations() * text.size()));
}
} // namespace

BENCHMARK (bareDecode)->Unit (benchmark::kMillisecond)->Iterations (reads);
BENCHMARK (readReaperPluginStates)->Unit (benchmark::kMillisecond)->Iterations (reads);
