#include "Core/Formats/Reaper/ReaperTempo.h"

#include <algorithm>
#include <cstddef>

namespace tonvik::reaper
{
namespace
{
std::string lineText (const Token& token)
{
    return "line " + std::to_string (token.line) + ": ";
}

/** The ramp's tempo at `seconds` when point `k` starts a real ramp toward the next point
    and `seconds` lies before that next point; otherwise point k's own tempo. */
double tempoFrom (const std::vector<TempoPoint>& points, std::size_t k, double seconds) noexcept
{
    const auto& point = points[k];
    if (point.shape != 0 || k + 1 >= points.size() || ! (points[k + 1].time > seconds))
        return point.bpm;
    const auto& next = points[k + 1];
    return point.bpm + (seconds - point.time) * (next.bpm - point.bpm) / (next.time - point.time);
}

/** Reads one "PT" line; false with the error text when it is unusable. */
bool readPoint (const Token& line, TempoPoint& point, std::string& error)
{
    double values[3] {};
    for (std::size_t i = 0; i < 3; ++i)
    {
        values[i] = number (line, i, error);
        if (! error.empty())
            return false;
    }
    const auto [time, bpm, shape] = values;
    const auto shapeWhole = truncatedInt32 (shape);
    if (time < 0.0 || ! (bpm > 0.0) || (shapeWhole != 0 && shapeWhole != 1))
    {
        error = lineText (line) + "tempo point is invalid";
        return false;
    }
    point = { time, bpm, shapeWhole, 0, 0 };
    if (line.values.size() > 3)
    {
        const auto signature = truncatedInt64 (number (line, 3, error));
        if (! error.empty())
            return false;
        // The signature packs the numerator into bits 0 to 15 and the denominator into 16 to 31.
        const auto low = static_cast<std::uint32_t> (static_cast<std::uint64_t> (signature));
        if (low != 0)
        {
            point.numerator = static_cast<std::int32_t> (low & 0xFFFFu);
            point.denominator = static_cast<std::int32_t> (low >> 16);
            point.statesSignature = true;
        }
    }
    return true;
}

/** Quarter notes from point k to `seconds` (after it), up to the next point at most. */
double quarterNotesFrom (const std::vector<TempoPoint>& points, std::size_t k, double seconds) noexcept
{
    const auto& point = points[k];
    const bool last = k + 1 == points.size();
    const double end = last ? seconds : std::min (seconds, points[k + 1].time);
    const double f = end - point.time;
    const double d = point.bpm;
    double e = d;
    // A point with another at its own time spans nothing, ramp or not.
    if (point.shape == 0 && ! last && points[k + 1].time > point.time)
        e = d + (points[k + 1].bpm - d) * f / (points[k + 1].time - point.time);
    return (d + e) * f / 120.0;
}

/** REAPER keeps a switched-off tempo envelope with its points and plays the project tempo:
    "ACT 0" (its first value) is off, and an envelope without the line is on. */
bool switchedOff (const Token& envelope)
{
    const auto* active = entry (envelope, "ACT");
    if (active == nullptr || active->values.empty())
        return false;
    std::string unread;
    const double value = number (*active, 0, unread);
    return unread.empty() && truncatedInt32 (value) == 0;
}
} // namespace

double TempoMap::qn (double seconds) const noexcept
{
    if (pointQn.size() == points.size() && ! points.empty())
    {
        if (! (seconds > points.front().time))
            return 0.0;
        // The last point before the time; the sums run in the walk's order, so both agree to the bit.
        const auto after = std::lower_bound (points.begin(), points.end(), seconds,
                                             [] (const TempoPoint& point, double x) { return point.time < x; });
        const auto k = static_cast<std::size_t> (after - points.begin()) - 1;
        return pointQn[k] + quarterNotesFrom (points, k, seconds);
    }

    double total = 0.0;
    for (std::size_t k = 0; k < points.size() && seconds > points[k].time; ++k)
        total += quarterNotesFrom (points, k, seconds);
    return total;
}

void TempoMap::sumPointQn()
{
    pointQn.assign (points.size(), 0.0);
    for (std::size_t k = 1; k < points.size(); ++k)
        pointQn[k] = pointQn[k - 1] + quarterNotesFrom (points, k - 1, points[k].time);
}

double TempoMap::bpmAt (double seconds) const noexcept
{
    if (points.empty())
        return 0.0;
    if (seconds < points.front().time)
        return points.front().bpm;
    // The last point at or before the time.
    const auto after = std::upper_bound (points.begin(), points.end(), seconds,
                                         [] (double x, const TempoPoint& point) { return x < point.time; });
    return tempoFrom (points, static_cast<std::size_t> (after - points.begin()) - 1, seconds);
}

bool TempoMap::fixed (double from, double to) const noexcept
{
    if (from < 0.0 || from > to)
        return false;
    if (points.empty())
        return true;
    const double start = bpmAt (from);
    // Only the point in force at `from` and those before `to` can break the range.
    const auto earlier = [] (double x, const TempoPoint& point) { return x < point.time; };
    const auto later = [] (const TempoPoint& point, double x) { return point.time < x; };
    const auto afterFrom = std::upper_bound (points.begin(), points.end(), from, earlier);
    const auto first = afterFrom == points.begin() ? std::size_t { 0 } : static_cast<std::size_t> (afterFrom - points.begin()) - 1;
    const auto end = static_cast<std::size_t> (std::lower_bound (points.begin(), points.end(), to, later) - points.begin());
    for (std::size_t k = first; k < end; ++k)
    {
        const auto& point = points[k];
        if (from < point.time && point.time < to && point.bpm != start)
            return false;
        if (point.shape == 0 && point.time < to && k + 1 < points.size() && points[k + 1].time > from
            && point.bpm != points[k + 1].bpm)
            return false;
    }
    return true;
}

bool TempoMap::changingTempo() const noexcept
{
    return points.size() >= 2
        && std::any_of (points.begin() + 1, points.end(), [this] (const TempoPoint& p) { return p.bpm != points.front().bpm; });
}

bool TempoMap::changingSignature() const noexcept
{
    const auto differs = [this] (const TempoPoint& p)
    {
        return p.numerator != points.front().numerator || p.denominator != points.front().denominator;
    };
    return points.size() >= 2 && std::any_of (points.begin() + 1, points.end(), differs);
}

bool readTempo (const Token& root, TempoMap& map, std::string& error)
{
    const auto* tempoLine = entry (root, "TEMPO");
    if (tempoLine == nullptr)
        return true;

    const double bpm = number (*tempoLine, 0, error);
    if (! error.empty())
        return false;
    if (! (bpm > 0.0))
    {
        error = lineText (*tempoLine) + "tempo is invalid";
        return false;
    }
    std::int32_t numerator = 0, denominator = 0;
    if (tempoLine->values.size() >= 3)
    {
        numerator = truncatedInt32 (number (*tempoLine, 1, error));
        if (! error.empty())
            return false;
        denominator = truncatedInt32 (number (*tempoLine, 2, error));
        if (! error.empty())
            return false;
    }
    map.points = { { 0.0, bpm, 1, numerator, denominator, true } };

    const auto* envelope = entry (root, "TEMPOENVEX");
    if (envelope == nullptr || switchedOff (*envelope))
    {
        map.sumPointQn();
        return true;
    }

    for (const auto* line : entries (*envelope, "PT"))
    {
        TempoPoint point;
        if (! readPoint (*line, point, error))
            return false;
        if (point.time != 0.0)
        {
            map.points.push_back (point);
            continue;
        }
        // A point at 0 takes the place of the tempo line but keeps its signature unless it sets one.
        auto& start = map.points.front();
        start.time = point.time;
        start.bpm = point.bpm;
        start.shape = point.shape;
        start.numerator = point.numerator != 0 ? point.numerator : numerator;
        start.denominator = point.denominator != 0 ? point.denominator : denominator;
    }

    // REAPER writes a step as two points at one time, in file order: the first is where a ramp
    // into that time ends, the last holds from there. The stable sort keeps them so.
    std::stable_sort (map.points.begin(), map.points.end(),
                      [] (const TempoPoint& a, const TempoPoint& b) { return a.time < b.time; });
    for (std::size_t k = 1; k < map.points.size(); ++k)
    {
        auto& point = map.points[k];
        auto& previous = map.points[k - 1];
        // A ramp from a point to one at its own time runs over no time: it holds.
        if (point.time == previous.time)
            previous.shape = 1;
        if (point.numerator == 0)
            point.numerator = previous.numerator;
        if (point.denominator == 0)
            point.denominator = previous.denominator;
    }
    map.sumPointQn();
    return true;
}
} // namespace tonvik::reaper
