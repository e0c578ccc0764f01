// The FL Studio encoder on generated plans:
//   - writeFlProject of 100 tracks with 50,000 notes in 1,000 sections, every other section of a
//     track a repeat of the one before (so half the groups share a pattern): goal at most 300 ms;
//   - splitting and joining a file of about 190 KB (an export of 100 tracks of 50 notes each):
//     goal at most 5 ms.
#include "Core/Encoders/FlStudio/FlStudioEvents.h"
#include "Core/Encoders/FlStudio/FlStudioProject.h"
#include "FlStudioTemplateData.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
namespace ex = tonvikExport;

std::vector<std::uint8_t> embedded (const char* data, int size)
{
    return { reinterpret_cast<const std::uint8_t*> (data), reinterpret_cast<const std::uint8_t*> (data) + size };
}

const ex::FlTemplates& templates()
{
    static const ex::FlTemplates loaded {
        embedded (TonvikBinary::FlStudioEmpty_bin, TonvikBinary::FlStudioEmpty_binSize),
        embedded (TonvikBinary::FlStudioAudio_bin, TonvikBinary::FlStudioAudio_binSize),
        embedded (TonvikBinary::FlStudioSampler_bin, TonvikBinary::FlStudioSampler_binSize),
        embedded (TonvikBinary::FlStudioSynth_bin, TonvikBinary::FlStudioSynth_binSize),
        embedded (TonvikBinary::FlStudioTempo_bin, TonvikBinary::FlStudioTempo_binSize),
    };
    return loaded;
}

/** `tracks` tracks of `sections` four-bar sections with `notesPerSection` notes each. */
ex::Plan generatedPlan (int tracks, int sections, int notesPerSection)
{
    ex::Plan plan;
    plan.complete = true;
    plan.baseTempo = 124;
    plan.numerator = 4;
    plan.denominator = 4;
    for (int t = 0; t < tracks; ++t)
    {
        ex::Track track;
        track.id = track.name = "Track ";
        track.id += std::to_string (t);
        track.name += std::to_string (t);
        for (int s = 0; s < sections; ++s)
        {
            const double start = s * 16.0;
            track.midiSections.push_back ({ start, start + 16, "Section", "#336699", false });
            // Odd sections repeat the even section before them.
            const int variation = s - s % 2;
            for (int n = 0; n < notesPerSection; ++n)
            {
                ex::Note note;
                note.start = start + n * 16.0 / notesPerSection;
                note.length = 0.25;
                note.pitch = 36 + (n * 7 + t + variation) % 48;
                note.velocity = 100;
                note.section = s;
                track.notes.push_back (note);
            }
        }
        plan.tracks.push_back (std::move (track));
    }
    return plan;
}

void writeLargePlan (benchmark::State& state)
{
    const auto plan = generatedPlan (100, 10, 50);
    std::size_t bytes = 0;
    std::int32_t notes = 0;
    for (auto _ : state)
    {
        const auto result = ex::writeFlProject (plan, templates(), 45000);
        bytes = result.bytes.size();
        notes = result.noteCount;
        benchmark::DoNotOptimize (result);
    }
    state.counters["notes"] = notes;
    state.counters["bytes"] = static_cast<double> (bytes);
}

void splitAndJoin (benchmark::State& state)
{
    const auto file = ex::writeFlProject (generatedPlan (100, 1, 50), templates(), 45000).bytes;
    for (auto _ : state)
    {
        const auto split = ex::splitFlEvents (file);
        const auto joined = ex::joinFlEvents (file, split.events, 1);
        benchmark::DoNotOptimize (joined);
    }
    state.counters["bytes"] = static_cast<double> (file.size());
}
} // namespace

BENCHMARK (writeLargePlan)->Unit (benchmark::kMillisecond)->Iterations (10);
BENCHMARK (splitAndJoin)->Unit (benchmark::kMillisecond);
