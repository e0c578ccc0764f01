/*
 * Places audio on a timeline whose tempo changes. A clip is first given one average tempo, at
 * which its sections are worked out elsewhere; each section is then put on the map, either whole,
 * when its content runs in seconds, or cut at the tempo changes, when it follows beats.
 */
#include "Audio/Arrangement/AudioOnTempoMap.h"

#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <string>

namespace tonvikAudio
{
namespace
{
    const std::string beats = "beats";
    const std::string seconds = "seconds";

    // The content's own unit wins over the clip's. The result refers into the clip, so it must not
    // outlive it.
    const std::optional<std::string>& contentUnitOf (const tonvik::Clip& clip)
    {
        return clip.contentTimeUnit ? clip.contentTimeUnit : clip.timeUnit;
    }
} // namespace

bool audioFollowsBeats (const tonvik::Clip& clip)
{
    const auto& unit = contentUnitOf (clip);
    return unit && *unit == beats;
}

std::optional<double> averageBpmOverClip (const tonvik::Clip& clip, double startBeat, const tonvik::TempoMap& tempoMap)
{
    std::optional<std::string> unit = clip.timeUnit;
    std::optional<double> length;
    if (clip.duration)
    {
        length = tonvik::readFiniteDouble (*clip.duration);
    }
    else if (clip.playStart && clip.playStop)
    {
        const auto start = tonvik::readFiniteDouble (*clip.playStart);
        const auto stop = tonvik::readFiniteDouble (*clip.playStop);
        if (start && stop)
            length = *stop - *start;
        // The play range is measured in the content's unit, not in the clip's time unit.
        unit = audioFollowsBeats (clip) ? beats : seconds;
    }

    const double t0 = tempoMap.secondsAtBeat (startBeat);
    // Written as a negated comparison so that a NaN length is refused as well.
    if (! length || ! (*length > 0.0) || ! std::isfinite (t0))
        return std::nullopt;

    double beatSpan = 0.0;
    double secondSpan = 0.0;
    if (unit == beats)
    {
        beatSpan = *length;
        secondSpan = tempoMap.secondsAtBeat (startBeat + *length) - t0;
    }
    else if (unit == seconds)
    {
        secondSpan = *length;
        beatSpan = tempoMap.beatAtSeconds (t0 + *length) - startBeat;
    }

    // 8 beats lasting 4 seconds give 120. With any other unit both spans are still 0, and the NaN
    // that follows is refused below.
    const double bpm = beatSpan * 60.0 / secondSpan;
    if (! std::isfinite (bpm) || ! (bpm > 0.0))
        return std::nullopt;
    return bpm;
}

void appendSectionOnTempoMap (std::vector<ArrangementAudioSection>& out, const ArrangementAudioSection& base,
                              const tonvik::AudioSection& section, bool followsBeats, double clipStartBeat, double bpm,
                              const tonvik::TempoMap& tempoMap)
{
    // Such audio keeps its speed through tempo changes, so only the clip's start goes through the
    // map.
    if (! followsBeats)
    {
        const double t0 = tempoMap.secondsAtBeat (clipStartBeat);
        auto piece = base;
        piece.start = t0 + section.timelineStart;
        piece.end = t0 + section.timelineEnd;
        piece.sourceStart = section.sourceStart;
        piece.sourceEnd = section.sourceEnd;
        out.push_back (std::move (piece));
        return;
    }

    // Undoes the average tempo: at 120, a section from 1 to 3 seconds in a clip at beat 8 covers
    // beats 10 to 14.
    const double b0 = clipStartBeat + bpm * section.timelineStart / 60.0;
    const double b1 = clipStartBeat + bpm * section.timelineEnd / 60.0;
    const double span = b1 - b0;
    if (! (span > 0.0))
        return;

    std::vector<double> points { b0 };
    for (const auto change : tempoMap.changesBetween (b0, b1))
        points.push_back (change);
    points.push_back (b1);

    const double sourceSpan = section.sourceEnd - section.sourceStart;
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
    {
        const double p = points[i];
        const double q = points[i + 1];
        auto piece = base;
        piece.start = tempoMap.secondsAtBeat (p);
        piece.end = tempoMap.secondsAtBeat (q);
        // Source time is shared out by beats: with a change at beat 12, 2 seconds of source split
        // into 1 and 1. Neighbouring pieces use the same formula at their common point, so they
        // meet without a gap.
        piece.sourceStart = (p - b0) * sourceSpan / span + section.sourceStart;
        piece.sourceEnd = (q - b0) * sourceSpan / span + section.sourceStart;
        out.push_back (std::move (piece));
    }
}
} // namespace tonvikAudio
