// The analysis of what every clip really plays, over a project of 100,000 one-note clips on one
// track: each use used to be looked up and checked against the whole clip list, so the time grew
// with the square of the clips.
#include "Core/Analysis/Uses/ClipUses.h"
#include "Core/Analysis/Notes/UsedNotes.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Data/XmlReader.h"
#include "Core/DawTree/DawProjectCheck.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <string>

namespace
{
constexpr int clips = 100000;

std::string projectXml()
{
    std::string t = "<Project version=\"1.0\"><Application name=\"Bench\" version=\"1\"/>"
                    "<Transport><Tempo id=\"tempo\" unit=\"bpm\" value=\"120\"/></Transport>"
                    "<Structure><Track contentType=\"notes\" id=\"t\" name=\"Track\">"
                    "<Channel id=\"c\" role=\"regular\"/></Track></Structure>"
                    "<Arrangement id=\"a\"><Lanes timeUnit=\"beats\" id=\"l\"><Lanes track=\"t\"><Clips>";
    for (int clip = 0; clip < clips; ++clip)
        t += "<Clip time=\"" + std::to_string (clip) + "\" duration=\"1\"><Notes><Note time=\"0\" duration=\"0.5\" key=\""
           + std::to_string (36 + clip % 48) + "\" vel=\"0.8\"/></Notes></Clip>";
    return t + "</Clips></Lanes></Lanes></Arrangement></Project>";
}

const tonvik::DawNode& checkedProject()
{
    static const auto checked = []
    {
        const auto xml = tonvik::readXml (projectXml());
        return tonvik::readDawProject (*xml.root);
    }();
    return *checked.project;
}

double secondsSince (std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** Every use evaluated, as the model conversion does. */
void usedNotesOfEveryClip (benchmark::State& state)
{
    const auto& root = checkedProject();
    const auto uses = tonvik::listUses (root);
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
    {
        const tonvik::TreeUses tree (root);
        std::size_t notes = 0;
        for (const auto& use : uses)
        {
            const auto used = tree.usedNotes (use.location);
            notes += used.known ? used.value.notes.size() : 0;
        }
        if (notes != (std::size_t) clips)
            state.SkipWithError ("not every clip gave its note");
        benchmark::DoNotOptimize (notes);
    }
    const auto seconds = secondsSince (started) / (double) state.iterations();
    tonvik::bench::reportAtMost ("used notes of 100,000 one-note clips on one track", seconds, 1.0, "s");
}

/** The whole model step, analysis included, for the same project. */
void modelOfManyClips (benchmark::State& state)
{
    const auto& root = checkedProject();
    const auto started = std::chrono::steady_clock::now();
    for (auto _ : state)
        benchmark::DoNotOptimize (tonvik::toProjectModel (root, nullptr, {}));
    const auto seconds = secondsSince (started) / (double) state.iterations();
    tonvik::bench::reportFigure ("model of 100,000 one-note clips on one track", seconds, "s");
}
} // namespace

BENCHMARK (usedNotesOfEveryClip)->Unit (benchmark::kMillisecond)->Iterations (1);
BENCHMARK (modelOfManyClips)->Unit (benchmark::kMillisecond)->Iterations (1);
