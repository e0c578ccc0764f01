#include "Core/Music/TempoMap.h"

#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace tonvik
{
namespace
{
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    constexpr double sameTempo = 1e-12;

    bool isRamp (const TempoMap::Point& p) { return p.form == "ramp"; }
    bool isReaper (const TempoMap::Point& p) { return p.origin == "reaper"; }

    double segmentSeconds (const TempoMap::Point& p, const TempoMap::Point& q)
    {
        const double beats = q.beat - p.beat;
        const double h = q.arrivalBpm;
        if (! isRamp (p) || std::fabs (h - p.bpm) < sameTempo)
            return 60.0 * beats / p.bpm;
        if (isReaper (p))
            return 120.0 * beats / (h + p.bpm);
        return 60.0 * beats * std::log (h / p.bpm) / (h - p.bpm);
    }

    // Seconds from p to beat c (p.beat < c <= q.beat).
    double secondsInto (const TempoMap::Point& p, const TempoMap::Point& q, double c)
    {
        const double b = p.beat, e = p.bpm, f = q.beat, h = q.arrivalBpm;
        const double d = c - b;

        if (! isRamp (p))
            return d * 60.0 / e;

        if (isReaper (p))
        {
            const double whole = (f - b) * 120.0 / (h + e);
            const double discriminant = (h - e) / whole * 120.0 * d + e * e;
            if (discriminant < 0.0)
                return nan;
            return 120.0 * d / (e + std::sqrt (discriminant));
        }

        const double m = (h - e) * d / (f - b) + e;
        if (std::fabs (m - e) < sameTempo)
            return 60.0 * d / e;
        return std::log (m / e) * 60.0 * d / (m - e);
    }

    // Beat reached t seconds after p, with t inside the segment p..q of the given duration.
    double beatInto (const TempoMap::Point& p, const TempoMap::Point& q, double duration, double t)
    {
        const double d = p.beat, c = p.bpm, a = q.beat, f = q.arrivalBpm;

        if (isRamp (p) && std::fabs (f - c) >= sameTempo)
        {
            if (isReaper (p))
                return ((f - c) / duration * 0.5 * t * t + c * t) / 60.0 + d;

            const double k = (f - c) / (a - d);
            return c * std::expm1 (t * k / 60.0) / k + d;
        }

        return c * t / 60.0 + d;
    }
} // namespace

TempoMap::TempoMap (double baseBpm, const std::vector<TempoChange>& changes)
{
    if (! std::isfinite (baseBpm) || baseBpm <= 0.0)
        return;

    // Room for them all at once: a long course grown point by point is moved many times.
    std::vector<Point> points;
    points.reserve (changes.size() + 1);
    points.push_back ({ 0.0, baseBpm, "jump", {}, baseBpm });

    for (const auto& change : changes)
    {
        if (change.kind != "tempo")
            continue;
        if (! change.time || ! change.tempo)
            return;

        const auto beat = readFiniteDouble (*change.time);
        const auto bpm = readFiniteDouble (*change.tempo);
        if (! beat || ! bpm || *beat < 0.0 || *bpm <= 0.0)
            return;

        points.push_back ({ *beat, *bpm, change.form.value_or ("jump"), change.origin, *bpm });
    }

    // A later change at the beat of an earlier point overwrites that point; a stable sort
    // keeps input order within one beat, so the last of each run wins, and the first keeps
    // the tempo a ramp arrives at.
    std::stable_sort (points.begin(), points.end(),
                      [] (const Point& a, const Point& b) { return a.beat < b.beat; });

    tempoPoints.reserve (points.size());
    for (std::size_t i = 0; i < points.size();)
    {
        auto j = i;
        while (j + 1 < points.size() && points[j + 1].beat == points[i].beat)
            ++j;

        Point merged = std::move (points[j]);
        merged.beat = points[i].beat;
        merged.arrivalBpm = points[i].bpm;
        tempoPoints.push_back (std::move (merged));
        i = j + 1;
    }

    // Summed from the start in point order, so that every answer is the sum a walk over the
    // points gives, to the last bit.
    secondsAtPoint.reserve (tempoPoints.size());
    secondsAtPoint.push_back (0.0);
    for (std::size_t i = 0; i + 1 < tempoPoints.size(); ++i)
        secondsAtPoint.push_back (secondsAtPoint[i] + secondsInto (tempoPoints[i], tempoPoints[i + 1], tempoPoints[i + 1].beat));

    isValid = true;
}

double TempoMap::secondsAtBeat (double x) const noexcept
{
    if (! isValid || ! std::isfinite (x) || x < 0.0)
        return nan;

    // The first point at or after x closes the segment x lies in.
    const auto after = std::lower_bound (tempoPoints.begin(), tempoPoints.end(), x,
                                         [] (const Point& p, double beat) { return p.beat < beat; });
    if (after == tempoPoints.begin())
        return 0.0;
    const auto i = (std::size_t) (after - tempoPoints.begin()) - 1;
    const auto& p = tempoPoints[i];
    if (after == tempoPoints.end())
        return secondsAtPoint[i] + (x - p.beat) * 60.0 / p.bpm;
    return secondsAtPoint[i] + secondsInto (p, *after, x);
}

double TempoMap::beatAtSeconds (double s) const noexcept
{
    if (! isValid || ! std::isfinite (s) || s < 0.0)
        return nan;

    double total = 0.0;
    for (std::size_t i = 0; i + 1 < tempoPoints.size(); ++i)
    {
        const auto& p = tempoPoints[i];
        const auto& q = tempoPoints[i + 1];
        const double duration = segmentSeconds (p, q);
        if (s <= total + duration)
            return beatInto (p, q, duration, s - total);
        total += duration;
    }

    const auto& last = tempoPoints.back();
    return last.bpm * (s - total) / 60.0 + last.beat;
}

std::vector<double> TempoMap::changesBetween (double fromBeat, double toBeat) const
{
    std::vector<double> beats;
    if (! isValid)
        return beats;

    for (std::size_t i = 0; i < tempoPoints.size(); ++i)
    {
        const auto& p = tempoPoints[i];
        if (fromBeat < p.beat && p.beat < toBeat)
            beats.push_back (p.beat);

        if (i + 1 < tempoPoints.size() && isRamp (p))
        {
            const double end = std::min (tempoPoints[i + 1].beat, toBeat);
            // Past 2^53 adding 1 no longer moves a double, so the walk also ends when it stalls.
            for (double beat = std::floor (std::max (p.beat, fromBeat)) + 1.0;
                 beat < end && beats.size() < maxChanges; )
            {
                beats.push_back (beat);
                const double next = beat + 1.0;
                if (next == beat)
                    break;
                beat = next;
            }
        }

        if (beats.size() >= maxChanges)
            break;
    }

    std::sort (beats.begin(), beats.end());
    beats.erase (std::unique (beats.begin(), beats.end()), beats.end());
    return beats;
}
} // namespace tonvik
