// The export plan of a generated project with 200 tracks, 2,000 arrangement clips and 200,000
// sounding notes (the first clip of every tenth track with a linear controller curve over its
// 16 beats, every fiftieth track an audio track with a plain audio clip per slot):
//   - buildArrangementPlan with the export run's switches: goal at most 200 ms;
//   - one clip whose linear curve of N points is far over the event budget: its cost grows
//     with N, not with the events it would make (the complexity row should read O(N)).
#include "Core/Encoders/Plan/ArrangementPlan.h"

#include <benchmark/benchmark.h>

#include <string>

namespace
{
// Builds projects in memory and times buildArrangementPlan on them with the same switches. One
// benchmark takes a broad project, generated once and kept for the whole run; the other takes a
// single clip whose curve length is the benchmark argument. Both publish how much the plan
// omitted, so a run shows whether content was left out as well as how long planning took. The code
// enforces no limit itself: the goals are read off the printed times and the complexity row.
constexpr int trackCount = 200;
constexpr int clipsPerTrack = 10;
constexpr int notesPerClip = 100;

tonvik::Content audioContent (int i)
{
    tonvik::Content content;
    content.kind = tonvik::ContentKind::audio;
    // Callers pass the clip slot, 0 to 9, so the audio tracks share the same ten paths.
    content.audioPath = "/samples/loop" + std::to_string (i % 40) + ".wav";
    content.audioExternal = "true";
    content.audioDuration = "2";
    return content;
}

tonvik::UsedClipCurve modWheel (std::int64_t points, std::int64_t step)
{
    tonvik::UsedClipCurve curve;
    curve.expression = "channelController";
    curve.controller = "1";
    curve.channel = "0";
    curve.points.reserve ((std::size_t) points);
    // Values alternate, so no segment is flat. Times are 64-bit because the largest curve here,
    // 1,048,576 points a million ticks apart, ends past 10^12.
    for (std::int64_t p = 0; p < points; ++p)
        curve.points.push_back ({ p * step, p % 2 == 0 ? "0.2" : "0.8", "linear" });
    return curve;
}

const tonvik::Project& largeProject()
{
    // The lambda runs on the first call only, which planOfLargeProject makes before its timed
    // loop.
    static const tonvik::Project generated = [] {
        tonvik::Project project;
        project.tempo = "124";
        project.timeSigNum = "4";
        project.timeSigDen = "4";
        for (int t = 0; t < trackCount; ++t)
        {
            tonvik::Track track;
            track.dawId = "t" + std::to_string (t);
            track.name = "Track " + std::to_string (t);
            // Picks tracks 49, 99, 149 and 199. The other 196 tracks carry the notes, 196 * 10 *
            // 100 = 196,000 in all.
            if (t % 50 == 49)
                track.contentType = "audio";
            // Groups tracks by twenty under the first of each group: track 47 gets parent "t40",
            // and track 40 gets none. A parent is therefore always listed before its children, and
            // it holds clips of its own.
            if (t % 20 != 0)
                track.parentDawId = "t" + std::to_string (t - t % 20);
            project.tracks.push_back (std::move (track));
        }

        for (int t = 0; t < trackCount; ++t)
            for (int c = 0; c < clipsPerTrack; ++c)
            {
                tonvik::Clip clip;
                clip.trackDawId = "t" + std::to_string (t);
                clip.name = "Clip " + std::to_string (c);
                // Clips lie end to end: clip 3 covers beats 48 to 64, and a track is 160 beats
                // long.
                clip.time = std::to_string (c * 16);
                clip.duration = "16";
                clip.timeUnit = "beats";

                tonvik::ClipAnalysis analysis;
                if (project.tracks[(std::size_t) t].contentType == "audio")
                {
                    clip.contentTimeUnit = "seconds";
                    clip.contents = { audioContent (c) };
                    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({}, tonvik::Origin::computed);
                }
                else
                {
                    std::vector<tonvik::UsedNote> notes;
                    notes.reserve (notesPerClip);
                    for (int n = 0; n < notesPerClip; ++n)
                    {
                        tonvik::UsedNote note;
                        // Notes start every 144 ticks and last 120, so they never overlap. The
                        // last ends at 99 * 144 + 120 = 14,376, inside the 15,360 ticks that the
                        // curve below spans.
                        note.time = n * 144;
                        note.duration = 120;
                        // Keys stay within 36 to 83: note 10 of track 5 gets 36 + 75 % 48 = 63.
                        note.key = 36 + (n * 7 + t) % 48;
                        note.vel = "0.75";
                        note.channel = 0;
                        notes.push_back (std::move (note));
                    }
                    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (notes), tonvik::Origin::computed);
                }
                // Gives 20 clips a curve. An audio track number ends in 9, so none of these clips
                // is audio. Nine points 1,920 ticks apart make eight segments, the last point at
                // 15,360.
                if (t % 10 == 0 && c == 0)
                {
                    tonvik::UsedExpressions expressions;
                    expressions.curves = { modWheel (9, 1920) };
                    analysis.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of (std::move (expressions));
                }
                // The two lists run in parallel. The analysis is given no clip id here, so its
                // position is what ties it to its clip, and both must be appended together.
                project.clips.push_back (std::move (clip));
                project.clipAnalyses.push_back (std::move (analysis));
            }
        return project;
    }();
    return generated;
}

void planOfLargeProject (benchmark::State& state)
{
    const auto& project = largeProject();
    std::size_t notes = 0, omitted = 0;
    for (auto _ : state)
    {
        const auto plan = tonvikExport::buildArrangementPlan (project, tonvikExport::exportRunSwitches (true));
        // Reset in each round, so that the counter shows the notes of one plan and not the sum
        // over all rounds.
        notes = 0;
        for (const auto& track : plan.tracks)
            notes += track.notes.size();
        omitted = plan.omitted.size();
        benchmark::DoNotOptimize (plan);
    }
    state.counters["notes"] = static_cast<double> (notes);
    state.counters["omitted"] = static_cast<double> (omitted);
}

void overBudgetCurveClip (benchmark::State& state)
{
    tonvik::Project project;
    project.tempo = "120";
    project.timeSigNum = "4";
    project.timeSigDen = "4";
    tonvik::Track track;
    track.dawId = "t1";
    project.tracks = { track };
    tonvik::Clip clip;
    clip.trackDawId = "t1";
    clip.time = "0";
    clip.duration = "4";
    clip.timeUnit = "beats";
    tonvik::ClipAnalysis analysis;
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of ({}, tonvik::Origin::computed);
    tonvik::UsedExpressions expressions;
    // Points a million ticks apart: every segment alone would make 100,000 events.
    expressions.curves = { modWheel (state.range (0), 1000000) };
    analysis.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::of (std::move (expressions));
    project.clips = { clip };
    project.clipAnalyses = { std::move (analysis) };

    std::size_t omitted = 0;
    for (auto _ : state)
    {
        const auto plan = tonvikExport::buildArrangementPlan (project, tonvikExport::exportRunSwitches (true));
        omitted = plan.omitted.size();
        benchmark::DoNotOptimize (plan);
    }
    state.counters["omitted"] = static_cast<double> (omitted);
    // Pairs the measured time with the number of points, which the complexity fit needs.
    state.SetComplexityN (state.range (0));
}
} // namespace

BENCHMARK (planOfLargeProject)->Unit (benchmark::kMillisecond)->Iterations (10);
// Runs five sizes, from 4,096 to 1,048,576 points, each four times the last. With linear cost the
// time also grows about fourfold per step.
BENCHMARK (overBudgetCurveClip)->Unit (benchmark::kMillisecond)->RangeMultiplier (4)->Range (1 << 12, 1 << 20)->Complexity (benchmark::oN);
