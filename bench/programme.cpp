// What building an arrangement's play programme costs, on generated arrangements:
//   - 100 tracks of 10,000 notes (ten clips of 1,000 each, each clip with a stepped volume curve):
//     goal at most 3 s and at most 500 MB of memory beyond the input, and per note at most
//     twice the time of 100 tracks of 100 notes;
//   - an arrangement whose estimate passes 2^24 events: refused within 2 s.
// The build runs on the preparation thread in the program; here it runs on the bench thread.

#include "Audio/Arrangement/ArrangementProgrammeBuild.h"

#include "ProcessMemory.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <chrono>
#include <fstream>
#include <string>

namespace
{
using namespace tonvikAudio;

// Upper limit for one clip, not a fixed size: a track of 10,000 notes becomes ten clips of 1,000,
// while a track of 100 notes becomes one clip of 100.
constexpr int notesPerClip = 1000;

// Fills clips until the track has its notes, the last one taking what is left. Everything follows
// from the indices, so two calls with the same sizes give the same input.
ArrangementInput arrangementOf (int tracks, int notesPerTrack)
{
    ArrangementInput input;
    input.tempo = "124";
    for (int t = 0; t < tracks; ++t)
    {
        ArrangementTrackInput track;
        track.name = "Track " + std::to_string (t);
        track.instrument = { 0, 0, 2, t % 128 };
        for (int placed = 0, clip = 0; placed < notesPerTrack; ++clip)
        {
            const int count = std::min (notesPerClip, notesPerTrack - placed);
            ArrangementClipInput c;
            // Unique while a track has fewer than 1,000 clips: clip 2 of track 3 gets 3002.
            c.clipId = t * 1000 + clip;
            // With 1,000 notes a clip the starts are 0, 500, 1000 beats and so on. The formula
            // uses this clip's own count, so it relies on the clips of a track being equally long,
            // as they are for 10,000 and for 100 notes.
            c.time = std::to_string (clip * count / 2);
            c.timeUnit = "beats";
            c.lengthTicks = static_cast<std::int64_t> (count) * 480;
            // The second value stays within 36 to 83: note 10 of track 3 gives 36 + 73 % 48 = 61.
            // Every third note carries "0.8" and the others leave that field empty, so both cases
            // are built.
            for (int n = 0; n < count; ++n)
                c.notes.push_back ({ static_cast<std::int64_t> (n) * 480, 36 + (n * 7 + t) % 48, 400, std::nullopt,
                                     n % 3 == 0 ? std::optional<std::string> ("0.8") : std::nullopt, std::nullopt, {} });
            tonvik::UsedClipCurve volume;
            volume.expression = "channelController";
            volume.channel = "0";
            volume.controller = "7";
            // Sixteen steps of count * 30 ticks span the clip's count * 480: at 1,000 notes the
            // points lie at 0, 30,000 and so on up to 450,000 of 480,000.
            for (int p = 0; p < 16; ++p)
                volume.points.push_back ({ static_cast<std::int64_t> (p) * count * 30, p % 2 == 0 ? "0.5" : "1", "hold" });
            c.curves.push_back (std::move (volume));
            track.clips.push_back (std::move (c));
            placed += count;
        }
        input.tracks.push_back (std::move (track));
    }
    return input;
}

// On Linux, writing 5 here sets the process's peak (VmHWM) back to its present resident size.
// Without it the peak of the warm-up or of an earlier iteration would be counted again.
void resetPeakMemory()
{
    std::ofstream ("/proc/self/clear_refs") << "5";
}

double secondsToBuild (const ArrangementInput& input, std::size_t& events)
{
    const auto start = std::chrono::steady_clock::now();
    const auto programme = buildArrangementProgramme (input);
    // The clock stops before the events are counted and before the programme is freed, so neither
    // enters the time.
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    events = 0;
    for (const auto& track : programme.tracks)
        events += track.programme.events.size();
    benchmark::DoNotOptimize (programme);
    return took.count();
}

void BM_LargeArrangement (benchmark::State& state)
{
    const auto large = arrangementOf (100, 10000);
    const auto small = arrangementOf (100, 100);

    // Once before timing, so that neither size pays for the first touch of its memory.
    std::size_t warmEvents = 0;
    secondsToBuild (large, warmEvents);
    secondsToBuild (small, warmEvents);

    for (auto _ : state)
    {
        std::size_t events = 0;
        resetPeakMemory();
        // Read after the input exists, so the input is not counted. The programme is gone once
        // secondsToBuild returns, which is why the difference is taken from the peak and not from
        // a second VmRSS.
        const long before = statusKb ("VmRSS");
        const double seconds = secondsToBuild (large, events);
        const double extraMb = static_cast<double> (statusKb ("VmHWM") - before) / 1024.0;
        state.SetIterationTime (seconds);

        // The small build is repeated until it takes long enough to time per note.
        double smallSeconds = 0.0;
        int rounds = 0;
        std::size_t smallEvents = 0;
        // At 3 ms a build this makes 67 rounds.
        while (smallSeconds < 0.2)
        {
            smallSeconds += secondsToBuild (small, smallEvents);
            ++rounds;
        }

        // The divisors are the note totals, 100 x 10,000 and 100 x 100, and must change with the
        // sizes above. A large build of 0.5 s is 500 ns per note; 67 small rounds in 0.201 s are
        // 300 ns, a ratio of 1.67.
        const double perNote = seconds / 1e6;
        const double smallPerNote = smallSeconds / (rounds * 1e4);
        state.counters["events"] = static_cast<double> (events);
        state.counters["extraMB"] = extraMb;
        state.counters["nsPerNote"] = perNote * 1e9;
        state.counters["smallNsPerNote"] = smallPerNote * 1e9;
        state.counters["perNoteRatio"] = perNote / smallPerNote;
        tonvik::bench::reportAtMost ("100 tracks of 10,000 notes", seconds, 3.0, "s");
        tonvik::bench::reportAtMost ("100 tracks of 10,000 notes, memory", extraMb, 500.0, "MB");
        tonvik::bench::reportAtMost ("100 tracks of 10,000 notes, per note", perNote / smallPerNote, 2.0, "x", "100 notes");

        if (seconds > 3.0)
            state.SkipWithError ("100 x 10,000 notes took more than 3 s");
        else if (extraMb > 500.0)
            state.SkipWithError ("100 x 10,000 notes needed more than 500 MB");
        else if (perNote > 2.0 * smallPerNote)
            state.SkipWithError ("time per note more than twice that of 100 x 100 notes");
    }
}

void BM_RefusedOverBudget (benchmark::State& state)
{
    ArrangementInput input;
    input.tempo = "120";
    ArrangementTrackInput track;
    ArrangementClipInput clip;
    clip.time = "0";
    clip.timeUnit = "beats";
    // At two events per note, half the budget plus one note lands just beyond it: 8,388,609 notes
    // make 16,777,218 events against 16,777,216.
    clip.notes.assign (static_cast<std::size_t> (arrangementEventBudget / 2 + 1), { 0, 60, 1, std::nullopt, "0.5", std::nullopt, {} });
    track.clips.push_back (std::move (clip));
    input.tracks.push_back (std::move (track));

    for (auto _ : state)
    {
        std::size_t events = 0;
        const double seconds = secondsToBuild (input, events);
        state.SetIterationTime (seconds);
        // A refusal is recognised by a programme without events. Otherwise NaN stands in for the
        // time, since NaN <= 2.0 is false and a quick build cannot pass as a quick refusal.
        tonvik::bench::reportAtMost ("beyond the event budget, refused", events == 0 ? seconds : std::nan (""), 2.0, "s");
        if (seconds > 2.0 || events != 0)
            state.SkipWithError ("an arrangement beyond the event budget was not refused within 2 s");
    }
}
} // namespace

// Manual time makes the large build alone the reported time, leaving out the small rounds inside
// the same iteration.
BENCHMARK (BM_LargeArrangement)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK (BM_RefusedOverBudget)->UseManualTime()->Unit (benchmark::kMillisecond)->Iterations (3);
