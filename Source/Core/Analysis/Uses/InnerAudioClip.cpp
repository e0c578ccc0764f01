/*
 * Flattens an outer clip around one inner audio clip into a single clip. hasSimpleShape admits the
 * nesting first, which lets the later steps take the one inner clip for granted; then the inner's
 * offset, play range and end are checked, and the outer's values are written over a copy of the
 * inner. Any check or conversion that fails gives nothing instead of a partly converted clip.
 */
#include "Core/Analysis/Uses/InnerAudioClip.h"

#include "Core/Bytes/NumberText.h"

#include <cmath>

namespace tonvik
{
namespace
{
    using Text = std::optional<std::string>;

    std::optional<double> numberOf (const Text& text)
    {
        // Absent and unreadable text look the same to callers: no number.
        return text ? readFiniteDouble (*text) : std::nullopt;
    }

    bool readsAsZero (const Text& text)
    {
        const auto v = numberOf (text);
        return v && *v == 0.0;
    }

    std::optional<double> sourceTimeToContentTime (const Text& text, const Text& fromUnit, const Text& toUnit, double bpm)
    {
        const auto v = numberOf (text);
        if (! v)
            return std::nullopt;
        // Equal units and zero are settled before the tempo is looked at, so such positions
        // translate even when bpm is unusable.
        if (fromUnit == toUnit)
            return v; // both absent, or equal texts
        if (*v == 0.0)
            return 0.0;
        if (! std::isfinite (bpm) || ! (bpm > 0.0) || ! fromUnit || ! toUnit)
            return std::nullopt;

        double result = 0.0;
        // At 120 bpm, 4 beats become 60 * 4 / 120 = 2 seconds, and 2 seconds become 120 * 2 / 60 =
        // 4 beats.
        if (*fromUnit == "beats" && *toUnit == "seconds")
            result = 60.0 * *v / bpm;
        else if (*fromUnit == "seconds" && *toUnit == "beats")
            result = bpm * *v / 60.0;
        else
            return std::nullopt;
        if (! std::isfinite (result))
            return std::nullopt;
        return result;
    }

    std::string exactText (double v)
    {
        return shortestNumberText (v, true).value_or ("nan");
    }

    bool innerOffsetInsideOuter (const Clip& outer)
    {
        const Clip& inner = outer.innerClips.front();
        // A shifted inner clip is accepted only if the outer neither trims nor loops it, since its
        // place is then found by adding the two times.
        if (outer.playStart || outer.playStop || outer.loopStart)
            return false;
        if (inner.timeUnit != outer.timeUnit)
            return false;
        const auto innerTime = numberOf (inner.time);
        const auto innerDuration = numberOf (inner.duration);
        const auto outerTime = numberOf (outer.time);
        const auto outerDuration = numberOf (outer.duration);
        if (! innerTime || ! innerDuration || ! outerTime || ! outerDuration)
            return false;
        // An inner clip at 1 lasting 2 needs an outer of at least 3; the 1e-9 absorbs rounding in
        // that sum.
        return *innerTime >= 0.0 && *innerDuration > 0.0 && *outerDuration + 1e-9 >= *innerTime + *innerDuration;
    }

    bool innerStopsAtSampleEnd (const Clip& inner)
    {
        // No stop counts as running to the end; a given one must match the sample's length, which
        // is only comparable in seconds.
        if (! inner.playStop)
            return true;
        if (inner.contentTimeUnit != "seconds" || inner.contents.size() != 1)
            return false;
        const auto stop = numberOf (inner.playStop);
        const auto duration = numberOf (inner.contents.front().audioDuration);
        return stop && duration && std::fabs (*stop - *duration) <= 1e-9;
    }

    bool hasSimpleShape (const Clip& outer)
    {
        if (! outer.contents.empty() || outer.innerClips.size() != 1)
            return false;
        const Clip& inner = outer.innerClips.front();
        // Requiring both loop ends or neither lets the resolver test loopStart alone.
        return inner.innerClips.empty() && inner.contents.size() == 1
            && inner.contents.front().kind == ContentKind::audio
            && outer.timeUnit && outer.duration && inner.contentTimeUnit
            && outer.loopStart.has_value() == outer.loopEnd.has_value();
    }
} // namespace

std::optional<Clip> resolveInnerAudioClip (const Clip& outer, double bpm)
{
    if (! hasSimpleShape (outer))
        return std::nullopt;
    const Clip& inner = outer.innerClips.front();

    // An inner time that is present but unreadable is not aligned, and innerOffsetInsideOuter then
    // refuses it.
    const bool aligned = (! inner.time || readsAsZero (inner.time)) && (! inner.playStart || readsAsZero (inner.playStart));
    if (! aligned && ! innerOffsetInsideOuter (outer))
        return std::nullopt;
    if (! innerStopsAtSampleEnd (inner) || inner.loopStart || inner.loopEnd)
        return std::nullopt;

    // Whatever is not overwritten below stays the inner's, including its content and content unit.
    Clip result = inner;
    result.time = outer.time;
    result.duration = outer.duration;
    result.timeUnit = outer.timeUnit;
    // An outer clip without a content unit measures its play range and loop in its time unit.
    const Text& fromUnit = outer.contentTimeUnit ? outer.contentTimeUnit : outer.timeUnit;
    const Text& toUnit = inner.contentTimeUnit;

    for (auto [from, to] : { std::pair { &outer.playStart, &result.playStart }, std::pair { &outer.playStop, &result.playStop } })
    {
        if (! *from)
            continue;
        const auto translated = sourceTimeToContentTime (*from, fromUnit, toUnit, bpm);
        if (! translated)
            return std::nullopt;
        *to = exactText (*translated);
    }

    if (! aligned)
    {
        const auto outerTime = numberOf (outer.time);
        const auto innerTime = inner.time ? numberOf (inner.time) : std::optional (0.0);
        if (! outerTime || ! innerTime)
            return std::nullopt;
        // Outer at 8 and inner at 1 give 9; the length is now the inner's, because the outer may
        // reach beyond it.
        result.time = exactText (*outerTime + *innerTime);
        result.duration = inner.duration;
    }

    // Without a setting on the outer clip, the inner's own stays.
    if (outer.enable)
        result.enable = outer.enable;

    if (outer.loopStart)
    {
        const auto loopStart = sourceTimeToContentTime (outer.loopStart, fromUnit, toUnit, bpm);
        const auto loopEnd = sourceTimeToContentTime (outer.loopEnd, fromUnit, toUnit, bpm);
        // An empty or backward loop is refused here, after conversion.
        if (! loopStart || ! loopEnd || ! (*loopEnd > *loopStart))
            return std::nullopt;
        // The stop may come from the outer or be the inner's own. With a loop end of 4, a stop at
        // 4 is dropped and one at 6 refuses the clip.
        if (result.playStop)
        {
            // A play stop at the loop's end says nothing more than the loop itself.
            const auto stop = numberOf (result.playStop);
            if (! stop || std::fabs (*stop - *loopEnd) > 1e-6)
                return std::nullopt;
            result.playStop.reset();
        }
        result.loopStart = exactText (*loopStart);
        result.loopEnd = exactText (*loopEnd);
    }
    return result;
}
} // namespace tonvik
