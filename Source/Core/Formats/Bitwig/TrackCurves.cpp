/*
 * Merges the automation of each MIDI lane of a track, its own points and those in its clips, into
 * one curve. Clip points are moved to song time and take precedence over the lane's points inside
 * the clip's range; where a clip ends, a point may be added to bring the lane's value back. The
 * steps build on each other: ranges must be sorted and free of overlap, and lane points in time
 * order, before the binary searches run. A lane that fails a check is dropped whole and counted,
 * not written in part.
 */
#include "Core/Formats/Bitwig/TrackCurves.h"

#include "Core/Formats/Bitwig/AutomationCurves.h"
#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/ObjectNavigation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace tonvik::bitwig
{
namespace
{
// A clip's stretch of song time, with the start included and the end not, so that clips that touch
// do not overlap.
struct Range
{
    double start = 0.0;
    double end = 0.0;

    bool operator< (const Range& other) const noexcept
    {
        return start < other.start || (start == other.start && end < other.end);
    }
};

bool byTime (const CurvePoint& a, const CurvePoint& b) noexcept
{
    return a.time < b.time;
}

// The field may hold a list of containers or a single one. Entries of the list may be null, which
// readTrackCurves checks for.
std::vector<const BwObject*> laneContainers (const BwDocument& document, const BwObject& track)
{
    const auto* value = firstValue (document, track, key::automationHolders);

    if (value == nullptr)
        return {};

    if (value->kind == BwKind::objectList)
        return document.childList (track, key::automationHolders);

    if (value->kind == BwKind::object)
        if (const auto* container = document.object (value->integer()))
            return { container };

    return {};
}

/** Whether a clip's timing allows its curve to be taken over as it lies: it plays from its
    start and, when it loops, not before its end. */
bool timingTakesOver (const BwDocument& document, const BwObject& entry, double length)
{
    const auto* timing = childWithClass (document, &entry, cls::timing);

    if (! hasFields (document, timing))
        return true;

    if (const auto* playStart = childWithClass (document, timing, cls::playStart))
    {
        // A missing position is an empty optional, which is unequal to 0.0, so it refuses the clip
        // just like a start other than 0.
        if (! hasFields (document, playStart) || numberOf (document, *playStart, key::position) != 0.0)
            return false;
    }

    const auto loopSwitch = integerOf (document, *timing, key::loopSwitch);

    if (! loopSwitch || *loopSwitch == 0)
        return true;

    const auto* region = childWithClass (document, timing, cls::loopRegion);

    if (! hasFields (document, region))
        return false;

    const auto loopStart = numberOf (document, *region, key::position);
    const auto loopLength = numberOf (document, *region, key::length);
    // With a length of 4, a loop from 0 over 4 passes, as its end is not reached early. A loop
    // from 0 over 2 would repeat inside the clip and is refused.
    return loopStart && loopLength && *loopStart + *loopLength >= length;
}

/** Appends one clip entry's points, moved to its start, and its range; false when the entry
    keeps the lane's curve from being taken over. */
bool addClipEntry (const BwDocument& document, const BwObject& entry, bool pitchBend, std::vector<CurvePoint>& out,
                   std::vector<Range>& ranges)
{
    const auto start = numberOf (document, entry, key::position);
    const auto length = numberOf (document, entry, key::length);
    const auto flag = integerOf (document, entry, key::muted);

    // Written as a negated comparison so that a NaN length is refused too. A clip with its muted
    // flag set also refuses the lane.
    if (! start || ! length || ! (*length > 0.0) || (flag && *flag != 0))
        return false;

    // A start that is no number would leave the ranges without an order; such a lane could
    // never be written anyway.
    if (std::isnan (*start + *length))
        return false;

    if (! timingTakesOver (document, entry, *length))
        return false;

    const auto* content = childWithClass (document, &entry, cls::channelCurve);

    // The curve may lie directly in the entry or one wrapper deeper. The inner look-up may give
    // nullptr, which the outer one accepts.
    if (content == nullptr)
        content = childWithClass (document, childWithClass (document, &entry, cls::curveContentWrapper), cls::channelCurve);

    if (! hasFields (document, content))
        return false;

    const auto* curve = childWithClass (document, content, cls::pointHolder);

    if (curve == nullptr)
        return false;

    const auto points = curvePoints (document, *curve, pitchBend);

    // A first point at exactly 0 gives the clip a value from its start on. As the length is above
    // 0, it also ensures that the loop below stores a point before it uses out.back().
    if (! points || points->empty() || points->front().time != 0.0)
        return false;

    for (std::size_t i = 1; i < points->size(); ++i)
        if ((*points)[i].time < (*points)[i - 1].time)
            return false;

    for (const auto& point : *points)
    {
        if (point.time >= *length)
        {
            // A ramp cut off at the clip's end would need a value the clip does not store.
            if (! out.back().hold)
                return false;

            break;
        }

        // Points may already be in the list when a later one makes the function return false;
        // laneCurve then gives up the lane and its lists with it.
        out.push_back ({ point.time + *start, point.value, point.hold });
    }

    // The last value stands until the clip ends and does not ramp towards whatever follows the
    // clip.
    out.back().hold = true;
    ranges.push_back ({ *start, *start + *length });
    return true;
}

/** The range that holds the time (at or after its start, before its end), or nullptr; the
    ranges are sorted and do not overlap. */
const Range* rangeAt (const std::vector<Range>& ranges, double time) noexcept
{
    // Finds the first range that starts after the time, so only the one before it can hold the
    // time. With ranges 0 to 4 and 4 to 8, time 4 falls in the second.
    auto after = std::upper_bound (ranges.begin(), ranges.end(), time,
                                   [] (double t, const Range& range) { return t < range.start; });

    if (after == ranges.begin())
        return nullptr;

    const auto& range = *(after - 1);
    return time < range.end ? &range : nullptr;
}

/** Whether a range starts after `from` and at or before `to`. */
bool rangeStartsWithin (const std::vector<Range>& ranges, double from, double to) noexcept
{
    auto after = std::upper_bound (ranges.begin(), ranges.end(), from,
                                   [] (double t, const Range& range) { return t < range.start; });
    return after != ranges.end() && after->start <= to;
}

/** One MIDI lane's merged curve, or nothing when it cannot be carried over whole. */
std::optional<XmlNode> laneCurve (const BwDocument& document, const BwObject& lane, const BwObject& source)
{
    const auto* head = childWithClass (document, &source, cls::curveHead);
    auto target = head != nullptr ? curveTarget (document, *head) : std::nullopt;
    const auto* clipHolder = childWithClass (document, &lane, cls::curveClipHolder);

    if (! target || clipHolder == nullptr)
        return std::nullopt;

    const auto* expression = target->findAttribute ("expression");
    // Read before target is moved at the end, since the expression pointer refers into it. The
    // flag tells curvePoints how to read both clip and lane values.
    const bool pitchBend = expression != nullptr && *expression == "pitchBend";

    std::vector<CurvePoint> clipPoints;
    std::vector<Range> ranges;

    for (const auto* entry : listOfClass (document, *clipHolder, key::items, cls::curveClip))
        if (! addClipEntry (document, *entry, pitchBend, clipPoints, ranges))
            return std::nullopt;

    std::sort (ranges.begin(), ranges.end());

    // Comparing neighbours is enough once the ranges are sorted. Ranges 0 to 4 and 4 to 8 pass; 0
    // to 4 and 3 to 8 drop the lane.
    for (std::size_t i = 1; i < ranges.size(); ++i)
        if (ranges[i - 1].end > ranges[i].start)
            return std::nullopt;

    std::vector<CurvePoint> lanePoints;
    const auto* laneCurveValue = firstValue (document, lane, key::innerEvents);

    if (laneCurveValue != nullptr && laneCurveValue->kind == BwKind::object)
    {
        if (const auto* curve = document.object (laneCurveValue->integer()))
        {
            auto read = curvePoints (document, *curve, pitchBend);

            if (! read)
                return std::nullopt;

            lanePoints = std::move (*read);
        }
    }

    // The binary searches below need times in rising order. NaN is tested on its own because each
    // comparison with it is false.
    for (std::size_t i = 0; i < lanePoints.size(); ++i)
        if (std::isnan (lanePoints[i].time) || (i > 0 && lanePoints[i].time < lanePoints[i - 1].time))
            return std::nullopt;

    std::vector<CurvePoint> keptLanePoints;

    for (std::size_t i = 0; i < lanePoints.size(); ++i)
    {
        const auto& point = lanePoints[i];

        // The clip's curve replaces lane points inside its range. A point exactly at a clip's end
        // lies outside it and is kept.
        if (rangeAt (ranges, point.time) != nullptr)
            continue;

        // A ramp into a clip would be cut where the clip takes over.
        const double next = i + 1 < lanePoints.size() ? lanePoints[i + 1].time : std::numeric_limits<double>::infinity();

        // A ramp from 2 to 6 with a clip starting at 4 drops the lane. After the last point the
        // next time is infinite, so a later clip has the same effect on a ramp there.
        if (! point.hold && rangeStartsWithin (ranges, point.time, next))
            return std::nullopt;

        keptLanePoints.push_back (point);
    }

    // After each clip the lane's own value comes back, which needs a point where the clip ends.
    std::vector<CurvePoint> clipEnds;

    for (const auto& range : ranges)
    {
        // No point is needed where another clip starts at once or the lane has a point at that
        // very time.
        if (rangeAt (ranges, range.end) != nullptr
            || std::binary_search (lanePoints.begin(), lanePoints.end(), CurvePoint { range.end }, byTime))
            continue;

        const auto following = std::lower_bound (lanePoints.begin(), lanePoints.end(), CurvePoint { range.end }, byTime);

        // Without a lane point before the clip's end there is no value to go back to. A lane with
        // clips but no points of its own ends here too.
        if (following == lanePoints.begin())
            return std::nullopt;

        const auto& before = *(following - 1);

        if (before.hold || following == lanePoints.end())
        {
            clipEnds.push_back ({ range.end, before.value, true });
        }
        else
        {
            // Linear interpolation: from value 0 at 2 to value 1 at 6, a clip ending at 4 gives a
            // share of 0.5 and the value 0.5. The divisor is above 0, because before lies ahead of
            // the clip's end and following after it.
            const auto share = (range.end - before.time) / (following->time - before.time);
            clipEnds.push_back ({ range.end, before.value + (following->value - before.value) * share, false });
        }
    }

    std::vector<CurvePoint> points;
    points.reserve (clipPoints.size() + keptLanePoints.size() + clipEnds.size());

    for (const auto* part : { &clipPoints, &keptLanePoints, &clipEnds })
        points.insert (points.end(), part->begin(), part->end());

    // A NaN time inside a clip slips through the order checks there, so it is caught here, before
    // the sort, which needs times that can be ordered.
    if (points.empty() || std::any_of (points.begin(), points.end(), [] (const CurvePoint& p) { return std::isnan (p.time); }))
        return std::nullopt;

    // Stable, so that points at the same time, as in a sudden step, keep their stored order.
    std::stable_sort (points.begin(), points.end(), byTime);
    return pointsNode (std::move (*target), points);
}
} // namespace

std::vector<XmlNode> readTrackCurves (const BwDocument& document, const BwObject& track, std::int32_t& leftOut)
{
    std::vector<XmlNode> curves;

    for (const auto* container : laneContainers (document, track))
    {
        if (container == nullptr)
            continue;

        for (const auto* lane : listOfClass (document, *container, key::automationLanes, cls::automationLane))
        {
            const auto* source = childWithClass (document, lane, cls::automationSource);

            // Lanes with another source, or with none named, are passed over without being counted
            // as left out.
            if (source == nullptr || textOf (document, *source, key::laneSourceKind) != "MIDI")
                continue;

            if (auto curve = laneCurve (document, *lane, *source))
                curves.push_back (std::move (*curve));
            else
                ++leftOut;
        }
    }

    return curves;
}
} // namespace tonvik::bitwig
