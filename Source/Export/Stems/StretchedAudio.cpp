/*
 * Replaces each audio section that would need stretching with a WAV rendered at the base tempo,
 * changing the plan in place. A first pass counts these sections for the progress total. The
 * second renders each one through writeAudioStems, as a plan of its own in a scratch folder, and
 * moves the WAV into "Samples". Sections that fit pass through unchanged, and failed ones go to
 * plan.omitted. Replaced samples are deleted only after the last track, when the plan shows which
 * files it still names.
 */
#include "Export/Stems/StretchedAudio.h"

#include "Core/Bytes/SafeFileName.h"
#include "Export/Stems/AudioStems.h"
#include "Library/Database/QueryHelpers.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace tonvik
{
namespace
{
// Timeline length in seconds, with start and end in beats: 8 beats at 120 bpm give 4 seconds. The
// base tempo must not be 0.
double beatSeconds (const tonvikExport::Plan& plan, const tonvikExport::AudioSection& section)
{
    return (section.end - section.start) * 60.0 / plan.baseTempo;
}

// Only lengths are compared: 4 beats at 120 bpm fit a source span of 2.0 seconds, but not one of
// 1.9.
bool fitsItsSource (const tonvikExport::Plan& plan, const tonvikExport::AudioSection& section)
{
    return std::abs (beatSeconds (plan, section) - (section.sampleEnd - section.sampleStart)) <= stretchTolerance;
}

/** The one-section plan the render plays at the base tempo from beat 0. */
tonvikExport::Plan stretchPlan (const tonvikExport::Plan& plan, const tonvikExport::AudioSection& section)
{
    tonvikExport::Plan single;
    single.complete = true;
    single.baseTempo = plan.baseTempo;
    single.numerator = plan.numerator;
    single.denominator = plan.denominator;
    auto& track = single.tracks.emplace_back();
    // The caller looks for the render as "stretched.wav", so the two names must change together.
    track.name = "stretched";
    auto& moved = track.audioSections.emplace_back (section);
    // From beat 0, so the file begins with the section and not with the silence before it.
    moved.start = 0;
    moved.end = section.end - section.start;
    // For the render only; the section put back into the plan keeps its own flag.
    moved.muted = false;
    return single;
}

bool stillUsed (const tonvikExport::Plan& plan, const juce::File& file)
{
    for (const auto& track : plan.tracks)
    {
        for (const auto& section : track.audioSections)
            if (juce::File (QueryHelpers::utf8 (section.samplePath)) == file
                || (! section.keptPath.empty() && juce::File (QueryHelpers::utf8 (section.keptPath)) == file))
                return true;
        for (const auto& sample : track.instrumentSamples)
            if (juce::File (QueryHelpers::utf8 (sample.path)) == file)
                return true;
    }
    return false;
}
} // namespace

StretchedAudioResult renderStretchedAudio (tonvikExport::Plan& plan, const juce::File& exportFolder,
                                           const juce::File& projectFile, const StopCheck& stopCheck,
                                           const StretchProgress& progress)
{
    StretchedAudioResult result;
    std::int32_t total = 0;
    // Uses the same test as the loop below, so `done` ends at `total` when nothing stops the run.
    for (const auto& track : plan.tracks)
        total += (std::int32_t) std::count_if (track.audioSections.begin(), track.audioSections.end(),
                                               [&] (const tonvikExport::AudioSection& s) { return ! fitsItsSource (plan, s); });
    if (progress)
        progress (0, total);

    const auto samplesFolder = exportFolder.getChildFile ("Samples");
    std::vector<juce::File> replacedSamples;
    std::int32_t done = 0;
    for (auto& track : plan.tracks)
    {
        // Collected apart because the loop is still walking the track's own list, which is
        // replaced once the track is finished.
        std::vector<tonvikExport::AudioSection> kept;
        for (const auto& section : track.audioSections)
        {
            if (stopRequested (stopCheck))
            {
                result.cancelled = true;
                return result;
            }
            if (fitsItsSource (plan, section))
            {
                kept.push_back (section);
                continue;
            }

            const double length = beatSeconds (plan, section);
            juce::String error, firstProblem;
            std::int32_t files = 0;
            const auto work = exportFolder.getNonexistentChildFile ("stretch", "", false);
            if (! work.createDirectory().wasOk())
            {
                error = TRANS ("The target folder could not be created");
            }
            else
            {
                const auto render = writeAudioStems (stretchPlan (plan, section), work, projectFile, stopCheck, {});
                error = render.error;
                firstProblem = render.problems[0];
                files = render.files;
            }
            // Asked before the result is judged, so that a render cut short by the stop is not
            // listed as omitted.
            if (stopRequested (stopCheck))
            {
                work.deleteRecursively();
                result.cancelled = true;
                return result;
            }

            const auto name = QueryHelpers::utf8 (safeFileName (juce::File (QueryHelpers::utf8 (section.samplePath)).getFileNameWithoutExtension().toStdString(),
                                                         "sample"))
                            + " stretched";
            const auto target = samplesFolder.getNonexistentChildFile (name, ".wav", true);
            const auto rendered = work.getChildFile ("Audio tracks").getChildFile ("stretched.wav");
            // Evaluated from left to right: "Samples" is created only when there is a rendered
            // file to move into it.
            const bool moved = files == 1 && rendered.existsAsFile() && samplesFolder.createDirectory().wasOk()
                            && rendered.moveFileTo (target);
            // Must follow the move, since the rendered file lies inside this folder.
            work.deleteRecursively();

            if (moved)
            {
                replacedSamples.push_back (juce::File (QueryHelpers::utf8 (section.samplePath)));
                auto& placed = kept.emplace_back (section);
                placed.samplePath = target.getFullPathName().toStdString();
                placed.sampleStart = 0;
                // Exactly the timeline length, so fitsItsSource now holds and a second run would
                // leave the section alone.
                placed.sampleEnd = length;
                ++result.rendered;
            }
            else
            {
                const auto reason = error.isNotEmpty() ? error : firstProblem.isNotEmpty() ? firstProblem
                                                                                         : TRANS ("Stretched audio could not be rendered");
                plan.omitted.push_back ({ section.samplePath, reason.toStdString(), {} });
            }
            ++done;
            if (progress)
                progress (done, total);
        }
        track.audioSections = std::move (kept);
    }

    for (const auto& sample : replacedSamples)
        if (sample.isAChildOf (samplesFolder) && ! stillUsed (plan, sample))
            sample.deleteFile();
    return result;
}
} // namespace tonvik
