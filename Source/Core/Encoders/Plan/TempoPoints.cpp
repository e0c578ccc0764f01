#include "Core/Encoders/Plan/TempoPoints.h"

#include "Core/Encoders/Plan/ModelReading.h"

#include <algorithm>
#include <cmath>
#include <numeric>
#include <optional>

namespace tonvikExport
{
namespace
{
    enum class RampShape
    {
        overSeconds,
        overBeats,
        uncertain
    };

    bool isTempo (const tonvik::TempoChange& change)
    {
        return change.kind == "tempo";
    }

    bool isRamp (const tonvik::TempoChange& change)
    {
        return isTempo (change) && change.form == "ramp";
    }

    std::string text (double value)
    {
        return tonvik::plainNumberText (value).value_or (std::string());
    }

    double timeOf (const tonvik::TempoChange& change)
    {
        return numberOf (change.time).value_or (0);
    }

    /** The points with the time each sorts by, read once: the split steps' times are known
        as numbers, and reading tens of thousands of texts again costs more than making them. */
    struct SortedPoints
    {
        std::vector<tonvik::TempoChange>& points;
        std::vector<double> times;

        void keep (const tonvik::TempoChange& change, double time)
        {
            points.push_back (change);
            times.push_back (time);
        }

        void keep (const tonvik::TempoChange& change)
        {
            keep (change, timeOf (change));
        }

        void keepBetween (const std::vector<tonvik::TempoChange>& changes, std::size_t from, std::size_t to)
        {
            for (auto i = from + 1; i < to && i < changes.size(); ++i)
                keep (changes[i]);
        }

        void drop (std::size_t index)
        {
            points.erase (points.begin() + (std::ptrdiff_t) index);
            times.erase (times.begin() + (std::ptrdiff_t) index);
        }
    };

    /** The changes strictly between a split ramp's ends, each kept as soon as the steps reach
        its time: the order the final stable sort would give, without moving every step there. */
    struct ChangesBetween
    {
        const std::vector<tonvik::TempoChange>& changes;
        std::size_t next;
        std::size_t end;

        void keepBefore (double time, SortedPoints& kept)
        {
            for (; next < end; ++next)
            {
                const auto at = timeOf (changes[next]);
                if (! (at < time))
                    return;
                kept.keep (changes[next], at);
            }
        }

        void keepRest (SortedPoints& kept)
        {
            for (; next < end; ++next)
                kept.keep (changes[next]);
        }
    };

    RampShape shapeOf (const tonvik::TempoChange& start, const tonvik::TempoChange& end)
    {
        if (start.origin.empty() || start.origin != end.origin)
            return RampShape::uncertain;
        if (start.origin == "reaper")
            return RampShape::overSeconds;
        if (start.origin == "ableton" || start.origin == "dawproject" || start.origin == "bitwig")
            return RampShape::overBeats;
        return RampShape::uncertain;
    }

    void noteUncertain (const tonvik::TempoChange& start, const tonvik::TempoChange& end, std::vector<std::string>& origins)
    {
        std::vector<std::string> named;
        for (const auto* origin : { &start.origin, &end.origin })
            if (! origin->empty())
                named.push_back (*origin);
        std::sort (named.begin(), named.end());
        named.erase (std::unique (named.begin(), named.end()), named.end());
        if (named.empty())
            named.push_back ("unknown");
        origins.insert (origins.end(), named.begin(), named.end());
    }
} // namespace

TempoRampSplitResult tempoPointsForTarget (const std::vector<tonvik::TempoChange>& changes, double baseTempo,
                                           TempoRampTarget target)
{
    TempoRampSplitResult result;
    SortedPoints kept { result.points, {} };
    // Room for every ramp split: points are large, and moving them as the list grows costs more
    // than making them.
    const auto ramps = (std::size_t) std::count_if (changes.begin(), changes.end(), isRamp);
    const auto room = changes.size() + ramps * (tempoRampSteps - 1);
    kept.points.reserve (room);
    kept.times.reserve (room);
    std::optional<tonvik::TempoMap> map;

    for (std::size_t p = 0; p < changes.size();)
    {
        const auto& start = changes[p];
        if (! isRamp (start))
        {
            kept.keep (start);
            ++p;
            continue;
        }

        auto e = p + 1;
        while (e < changes.size() && ! isTempo (changes[e]))
            ++e;
        // The last tempo point of a course sets the tempo from there on, whatever its form.
        if (e == changes.size())
        {
            kept.keep (start);
            ++p;
            continue;
        }
        const auto& end = changes[e];

        const auto b0 = numberOf (start.time);
        const auto b1 = numberOf (end.time);
        const auto t0 = numberOf (start.tempo);
        const auto t1 = numberOf (end.tempo);
        if (! b0 || ! b1 || ! t0 || ! t1 || *b0 < 0 || ! (*b1 > *b0) || ! (*t0 > 0) || ! (*t1 > 0))
        {
            result.problems.push_back ("Tempo ramp has a missing or invalid endpoint");
            kept.keepBetween (changes, p, e);
            p = e;
            continue;
        }

        const auto shape = shapeOf (start, end);
        const bool fits = (shape == RampShape::overSeconds && target == TempoRampTarget::linearInTime)
                       || (shape == RampShape::overBeats && target == TempoRampTarget::linearInBeats);
        if (fits || shape == RampShape::uncertain)
        {
            kept.keep (start);
            if (shape == RampShape::uncertain)
                noteUncertain (start, end, result.uncertainOrigins);
            ++p;
            continue;
        }

        if (! map.has_value())
            map.emplace (baseTempo, changes);
        const double s0 = map->secondsAtBeat (*b0);
        const double s1 = map->secondsAtBeat (*b1);
        if (! std::isfinite (s0) || ! std::isfinite (s1) || ! (s1 > s0))
        {
            result.problems.push_back ("Tempo ramp timing is invalid");
            kept.keepBetween (changes, p, e);
            p = e;
            continue;
        }

        ChangesBetween between { changes, p + 1, e };
        auto lastOfRamp = kept.points.size();
        kept.keep (start, *b0);
        for (int l = 1; l < tempoRampSteps; ++l)
        {
            const double share = (double) l / tempoRampSteps;
            const double beat = *b0 + (*b1 - *b0) * share;
            const double tempo = shape == RampShape::overSeconds
                                     ? *t0 + (*t1 - *t0) * (map->secondsAtBeat (beat) - s0) / (s1 - s0)
                                     : *t0 + (*t1 - *t0) * share;
            if (! std::isfinite (beat) || ! std::isfinite (tempo) || ! (tempo > 0))
            {
                kept.drop (lastOfRamp);
                result.problems.push_back ("Tempo ramp contains an invalid split point");
                break;
            }
            between.keepBefore (beat, kept);
            lastOfRamp = kept.points.size();
            auto& step = kept.points.emplace_back();
            step.time = text (beat);
            step.kind = "tempo";
            step.tempo = text (tempo);
            step.form = "ramp";
            step.origin = start.origin;
            kept.times.push_back (beat);
        }
        result.splitOrigins.push_back (start.origin);
        between.keepRest (kept);
        p = e;
    }

    auto& points = kept.points;
    const auto& times = kept.times;
    if (! std::is_sorted (times.begin(), times.end()))
    {
        std::vector<std::size_t> order (points.size());
        std::iota (order.begin(), order.end(), std::size_t { 0 });
        std::stable_sort (order.begin(), order.end(), [&times] (std::size_t a, std::size_t b) { return times[a] < times[b]; });
        std::vector<tonvik::TempoChange> sorted;
        sorted.reserve (points.size());
        for (const auto i : order)
            sorted.push_back (std::move (points[i]));
        points = std::move (sorted);
    }
    return result;
}

double tempoSecondsAtBeat (const Plan& plan, double beat)
{
    return planTempoMap (plan).secondsAtBeat (beat);
}

tonvik::TempoMap planTempoMap (const Plan& plan)
{
    return { plan.baseTempo, plan.tempoChanges };
}
} // namespace tonvikExport
