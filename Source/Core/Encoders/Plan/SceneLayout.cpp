/*
 * Rewrites a project's scene clips in place so that they follow the arrangement, and finds where
 * that arrangement ends. The layout groups the references by scene position and walks the scenes
 * with one beat cursor, adding it to each clip's scene-relative time. A clip without a length
 * passes through giveLengthFromNotes first, so that its notes can still count towards the scene's
 * length. Clips are never removed or reordered, because references and analyses find them by
 * index.
 */
#include "Core/Encoders/Plan/SceneLayout.h"

#include "Core/Encoders/Plan/ModelReading.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string_view>

namespace tonvikExport
{
namespace
{
    // Keeps a start that lies exactly on a bar line (up to rounding) on that line.
    constexpr double barLineSlack = 0.000000001;

    // The reason the sounding-note analysis gives a clip that has no length of its own.
    constexpr std::string_view noLengthReason = "nicht_unterstuetzt: Clip ohne duration und ohne playStop";

    // The slack is measured in bars, not beats. With 4-beat bars, 9 beats give 2.25 bars and round
    // up to 12, while 8.000000001 beats stay at 8 instead of jumping to 12.
    double roundedUpToBars (double beats, double barBeats)
    {
        // barBeatsOf answers 0 when the time signature is unusable; the value then stays unrounded
        // and nothing is divided by zero.
        if (barBeats <= 0)
            return beats;
        return std::ceil (beats / barBeats - barLineSlack) * barBeats;
    }

    /** A text that reads as a whole number from `low` to `high`. */
    std::optional<std::int32_t> wholeNumber (std::string_view text, int low, int high)
    {
        const auto value = tonvik::readFiniteDouble (text);
        if (! value.has_value() || *value != std::floor (*value) || *value < low || *value > high)
            return std::nullopt;
        return (std::int32_t) *value;
    }

    std::optional<std::int64_t> ticksAtLeastZero (std::string_view beats)
    {
        const auto ticks = tonvik::beatsToTicks (beats);
        if (! ticks.known || ticks.value < 0)
            return std::nullopt;
        return ticks.value;
    }

    double barBeatsOf (const tonvik::Project& project)
    {
        const auto numerator = numberOf (project.timeSigNum);
        const auto denominator = numberOf (project.timeSigDen);
        if (! numerator.has_value() || ! denominator.has_value() || *numerator <= 0 || *denominator <= 0)
            return 0;
        // Beats are quarter notes, so 6/8 gives 6 * 4 / 8 = 3 beats per bar.
        return *numerator * 4 / *denominator;
    }

    void dropTime (tonvik::Clip& clip)
    {
        clip.time.reset();
        clip.placement = tonvik::Placement::arrangement;
    }
} // namespace

std::optional<double> arrangementEndInBeats (const tonvik::Project& project)
{
    const auto tempo = numberOf (project.tempo);
    double end = 0;

    for (const auto& clip : project.clips)
    {
        const auto time = numberOf (clip.time);
        if (! time.has_value() || *time < 0 || ! clip.timeUnit.has_value())
            continue;

        double factor = 1;
        if (*clip.timeUnit == "seconds")
        {
            // One factor can only convert seconds at a single fixed tempo; otherwise the clip is
            // passed over and the end stays known.
            if (! tempo.has_value() || *tempo <= 0 || project.tempoAutomated)
                continue;
            // At tempo 120 the factor is 2, so a clip at 3 seconds lasting 2 seconds ends at beat
            // 10.
            factor = *tempo / 60;
        }
        else if (*clip.timeUnit != "beats")
        {
            continue;
        }

        // A clip that runs on without a length leaves the end unknown.
        if (! clip.duration.has_value())
            return std::nullopt;
        const auto duration = tonvik::readFiniteDouble (*clip.duration);
        if (! duration.has_value() || *duration <= 0)
            continue;

        const double clipEnd = (*time + *duration) * factor;
        if (! std::isfinite (clipEnd))
            return std::nullopt;
        end = std::max (end, clipEnd);
    }
    return end;
}

void layoutScenesInSequence (tonvik::Project& project, const std::vector<SceneClipRef>& scenes, double startBeat)
{
    // The ordered map yields the ascending scene order, and each list keeps the order in which the
    // references came.
    std::map<std::int64_t, std::vector<const SceneClipRef*>> byScene;
    for (const auto& ref : scenes)
        if (ref.clipIndex < project.clips.size())
            byScene[ref.scenePosition].push_back (&ref);

    const double barBeats = barBeatsOf (project);
    double cursor = roundedUpToBars (startBeat, barBeats);

    for (const auto& [position, refs] : byScene)
    {
        const auto startText = tonvik::plainNumberText (cursor);
        if (! startText.has_value())
        {
            // The cursor does not move here, so the scenes that follow meet the same unwritable
            // start and lose their times too.
            for (const auto* ref : refs)
                dropTime (project.clips[ref->clipIndex]);
            continue;
        }

        std::optional<double> length;
        for (const auto* ref : refs)
        {
            auto& clip = project.clips[ref->clipIndex];
            const auto time = numberOf (clip.time);
            std::optional<std::string> newTime;
            if (time.has_value() && *time >= 0)
                newTime = tonvik::plainNumberText (cursor + *time);

            // A clip dropped here adds nothing to the scene's length.
            if (! isBeats (clip.timeUnit) || ! newTime.has_value())
            {
                dropTime (clip);
                continue;
            }

            clip.time = std::move (newTime);
            clip.placement = tonvik::Placement::arrangement;
            // This has to come before the duration is read below, or a length taken from the notes
            // would not push the next scene back.
            if (giveLengthFromNotes (project, ref->clipIndex, barBeats))
                project.sceneLengthsFromNotes = true;

            const auto& placed = project.clips[ref->clipIndex];
            // Measured from the scene's start: a clip at 2 lasting 3 makes the scene 5 beats long,
            // which moves the cursor 8 beats in 4/4.
            if (const auto duration = numberOf (placed.duration); duration.has_value() && *duration > 0)
                length = std::max (length.value_or (0), *time + *duration);
        }

        // Without a length there is no marker and the cursor stays, so the next scene starts at
        // the same beat.
        if (! length.has_value())
            continue;

        tonvik::Marker marker;
        marker.time = *startText;
        marker.name = refs.front()->sceneName;
        project.markers.push_back (std::move (marker));
        cursor += roundedUpToBars (*length, barBeats);
    }
}

bool giveLengthFromNotes (tonvik::Project& project, std::size_t clipIndex, double barBeats)
{
    if (clipIndex >= project.clips.size() || clipIndex >= project.clipAnalyses.size())
        return false;

    auto& clip = project.clips[clipIndex];
    auto& analysis = project.clipAnalyses[clipIndex];
    if (clip.duration || clip.playStart || clip.playStop || clip.loopStart || clip.loopEnd || ! clip.innerClips.empty())
        return false;
    if (! isBeats (clip.timeUnit) || (clip.contentTimeUnit.has_value() && ! isBeats (clip.contentTimeUnit)))
        return false;
    // Only a refusal for the missing length may be overturned; notes refused for another reason
    // stay refused.
    if (analysis.usedNotes.known || ! analysis.usedNotes.reason.starts_with (noLengthReason))
        return false;
    if (clip.contents.size() != 1 || clip.contents.front().kind != tonvik::ContentKind::notes)
        return false;

    std::vector<tonvik::UsedNote> sounding;
    sounding.reserve (clip.contents.front().notes.size());
    std::int64_t end = 0;
    for (const auto& note : clip.contents.front().notes)
    {
        const auto time = ticksAtLeastZero (note.time.text());
        const auto duration = ticksAtLeastZero (note.duration.text());
        const auto key = wholeNumber (note.key.text(), 0, 127);
        // One unreadable note, or one with expressions, turns down the whole clip. Results gather
        // in locals until then, so the project is still unchanged.
        if (! time || ! duration || ! key || ! note.expressions.empty())
            return false;

        tonvik::UsedNote used;
        used.time = *time;
        used.duration = *duration;
        used.key = *key;
        if (note.channel.has_value())
        {
            const auto channel = wholeNumber (note.channel->text(), 0, 15);
            if (! channel.has_value())
                return false;
            used.channel = *channel;
        }
        used.vel = note.vel;
        used.rel = note.rel;
        end = std::max (end, *time + *duration);
        sounding.push_back (std::move (used));
    }

    // No notes, or only notes of zero length at the clip's start, give nothing to derive a length
    // from.
    if (end <= 0)
        return false;

    const double bar = barBeats > 0 ? barBeats : 4;
    const double beats = (double) end / (double) tonvik::ticksPerBeat;
    // With 4-beat bars, a last note end at beat 5 gives a duration of 8.
    auto durationText = tonvik::plainNumberText (std::ceil (beats / bar - barLineSlack) * bar);
    if (! durationText.has_value())
        return false;

    // Both writes come after the last way to fail, so duration and sounding notes change together
    // or not at all.
    clip.duration = std::move (durationText);
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (std::move (sounding), tonvik::Origin::computed);
    return true;
}
} // namespace tonvikExport
