/*
 * Works out the automation curves a clip plays and adds the curves of its track, cut to the clip.
 * `read` gathers the curves below an element; at a Clips element it has `played` evaluate the
 * inner clips, which calls `read` again on their content. One `Work` goes through a whole
 * evaluation to limit its points and to reuse inner clip lists. Refusals travel as `Stop`:
 * `curveValueForClip` and `addTrackCurves` turn them into a value with a reason, while
 * `sourceCurves` and `usedCurvesForClip` let them through.
 */
#include "Core/Analysis/Notes/UsedCurves.h"

#include "Core/Analysis/Uses/AsUsedReading.h"
#include "Core/Analysis/Notes/UsedNotes.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <tuple>
#include <utility>

namespace tonvik::asused
{
namespace
{
    using Curves = std::vector<UsedClipCurve>;
    using TargetKey = std::tuple<std::string, std::optional<std::string>, std::optional<std::string>,
                                 std::optional<std::string>, std::optional<std::string>>;

    const char* const notFinite = "fehler: Kurvenwert ist keine endliche Zahl";

    // All five texts make up the identity of a target, and a missing attribute differs from an
    // empty one. `sameTarget` compares the same five, so the two must change together.
    TargetKey targetOf (const UsedClipCurve& curve)
    {
        return { curve.expression, curve.channel, curve.controller, curve.key, curve.unit };
    }

    /** A curve without points that drives what `curve` drives. */
    UsedClipCurve emptyLike (const UsedClipCurve& curve)
    {
        UsedClipCurve empty;
        empty.expression = curve.expression;
        empty.channel = curve.channel;
        empty.controller = curve.controller;
        empty.key = curve.key;
        empty.unit = curve.unit;
        return empty;
    }

    /** Curves joined by target: a curve whose target is already listed adds its points to
        that curve. The index keeps joining cheap when a clip holds many targets. */
    class JoinedCurves
    {
    public:
        void append (UsedClipCurve curve)
        {
            // The index stores positions, which stay valid when the vector grows. For targets A,
            // B, A the third curve finds position 0 and its points go behind those of the first.
            // Joined points can therefore be out of time order until the caller sorts them.
            const auto [at, added] = index.try_emplace (targetOf (curve), curves.size());

            if (added)
            {
                curves.push_back (std::move (curve));
                return;
            }

            auto& points = curves[at->second].points;
            points.insert (points.end(), std::make_move_iterator (curve.points.begin()),
                           std::make_move_iterator (curve.points.end()));
        }

        // The index keeps its old positions after this, so nothing may be appended afterwards.
        Curves take() { return std::move (curves); }

        // Open to callers, who sort the points in place. Adding, removing or retargeting curves
        // from outside would make the index point at the wrong ones.
        Curves curves;

    private:
        std::map<TargetKey, std::size_t> index;
    };

    /** The state of one curve evaluation: the points made so far, and the curves of each
        inner clip list already read, which the overlap check and the played curves both need
        (reading them twice at every nesting level would take exponential time). */
    struct Work
    {
        std::int64_t points = 0;
        // The time unit belongs to the key because the same element can be read under different
        // inherited units, with different results. The pointer requires the tree to stay in place
        // during the evaluation.
        std::map<std::pair<const DawNode*, std::string>, Curves> innerClipsRead;

        void made (std::size_t count)
        {
            // The total never falls, so it limits all points produced during an evaluation, copies
            // included, and not those held at one moment.
            points += static_cast<std::int64_t> (count);
            if (points > maxCurvePoints)
                throw Stop ("fehler: mehr als 4000000 Kurvenpunkte");
        }

        void made (const Curves& curves)
        {
            for (const auto& curve : curves)
                made (curve.points.size());
        }
    };

    std::optional<std::string> optionalAttribute (const DawNode& node, std::string_view name)
    {
        if (const auto* value = node.findAttribute (name))
            return *value;

        return std::nullopt;
    }

    // Declared ahead because `read` reaches `played` through `readInnerClips`, and `played` calls
    // `read` again.
    Curves read (const DawNode& node, const std::string& timeUnit, Work& work);
    Curves played (const DawNode& clip, const std::string& timeUnit, bool ignoreSwitchOff, Work& work,
                   const Envelope* knownEnvelope = nullptr);

    // Gives one curve, or none when the target has no channel expression. The time unit is tested
    // first, so points in another unit refuse the evaluation whatever they drive.
    Curves readPoints (const DawNode& points, const std::string& timeUnit)
    {
        if (timeUnitAt (points, timeUnit) != "beats")
            throw Stop ("nicht_unterstuetzt: Zeiten in Sekunden");

        const auto* target = firstChild (points, "Target");
        const auto* expression = target != nullptr ? target->findAttribute ("expression") : nullptr;

        if (expression == nullptr || ! channelExpression (*expression))
            return {};

        UsedClipCurve curve;
        curve.expression = *expression;
        curve.channel = optionalAttribute (*target, "channel");
        curve.controller = optionalAttribute (*target, "controller");
        curve.key = optionalAttribute (*target, "key");
        // The unit stands on the Points element itself, while the other target texts come from its
        // Target child.
        curve.unit = optionalAttribute (points, "unit");

        for (const auto& child : points.children)
        {
            if (child.name != "RealPoint")
                continue;

            const auto time = attribute (child, "time");
            // The result is dropped: the call is made for what `ticks` does with a missing time,
            // ahead of the test for a missing value.
            if (! time)
                ticks (time, "Kurvenzeit");

            const auto* value = child.findAttribute ("value");
            if (value == nullptr)
                throw Stop ("fehler: Kurvenwert fehlt");

            UsedPoint point;
            point.time = ticks (time, "Kurvenzeit");
            // Kept as text, so a point that is merely moved later keeps its exact spelling; a
            // number is read from it when a value is needed.
            point.value = *value;
            point.interpolation = optionalAttribute (child, "interpolation");
            curve.points.push_back (std::move (point));
        }

        return { std::move (curve) };
    }

    /** Inner clip spans per target; spans of one target never overlap once accepted, so
        sorted by start their ends rise too and one neighbour decides. */
    class PlacedSpans
    {
    public:
        void place (const UsedClipCurve& curve, std::int64_t start, std::int64_t end)
        {
            auto& spans = byTarget[targetOf (curve)];

            if (end < start)
            {
                // A reversed span (negative length) is refused by its envelope right after this.
                for (const auto& [a, b] : spans)
                    if (start < b && a < end)
                        throw overlap();
                return;
            }

            // Finds the first span starting at or after `end`; the one before it is the last that
            // could reach in. With 0 to 100 and 200 to 300 placed, 100 to 200 fits, since touching
            // is allowed, but 90 to 150 is refused because 100 lies after 90.
            auto after = spans.lower_bound ({ end, std::numeric_limits<std::int64_t>::min() });
            if (after != spans.begin() && std::prev (after)->second > start)
                throw overlap();

            spans.insert ({ start, end });
        }

    private:
        static Stop overlap() { return Stop ("nicht_unterstuetzt: gleiche Kurve aus ueberlappenden inneren Clips"); }

        std::map<TargetKey, std::set<std::pair<std::int64_t, std::int64_t>>> byTarget;
    };

    Curves readInnerClips (const DawNode& clips, const std::string& timeUnit, Work& work)
    {
        // The Clips element's own time unit governs its clips, as it does for their notes.
        const auto unit = timeUnitAt (clips, timeUnit);
        PlacedSpans placed;
        Curves result;

        for (const auto& clip : clips.children)
        {
            if (clip.name != "Clip")
                continue;

            const auto start = ticks (attribute (clip, "time"), "inner clip time");
            // A clip without a duration counts as endless, so a later one with the same target
            // overlaps it.
            auto end = std::numeric_limits<std::int64_t>::max();
            if (const auto duration = attribute (clip, "duration"))
                end = start + ticks (duration, "inner clip duration");

            const auto clipUnit = timeUnitAt (clip, unit);

            // Only the targets matter for the overlap, so the raw curves are not moved.
            JoinedCurves raw;
            // `read` does not look at the switch-off, so a switched-off inner clip still takes
            // part in the overlap check, although `played` gives no curves for it below.
            for (auto& curve : read (clip, clipUnit, work))
                raw.append (std::move (curve));

            for (const auto& curve : raw.curves)
                if (! curve.points.empty())
                    placed.place (curve, start, end);

            for (auto& curve : played (clip, clipUnit, false, work))
            {
                // Played points count from the inner clip's start. For a clip at 400, a point at
                // 100 moves to 500 in the enclosing content.
                for (auto& point : curve.points)
                    point.time += start;

                // `played` has already counted these points; they count again at this level, so
                // nesting uses up the limit faster.
                work.made (curve.points.size());
                result.push_back (std::move (curve));
            }
        }

        return result;
    }

    Curves read (const DawNode& node, const std::string& timeUnit, Work& work)
    {
        const std::string_view name = node.name;

        // Ends the descent here, so curves inside notes are not taken for curves of the clip.
        if (name == "Note" || name == "Notes")
            return {};

        if (name == "Points")
        {
            auto curves = readPoints (node, timeUnit);
            work.made (curves);
            return curves;
        }

        if (name == "Clips")
        {
            const auto key = std::make_pair (&node, timeUnit);
            if (const auto done = work.innerClipsRead.find (key); done != work.innerClipsRead.end())
            {
                // A reused list is counted again, because the caller receives a fresh copy of its
                // points.
                work.made (done->second);
                return done->second;
            }

            auto curves = readInnerClips (node, timeUnit, work);
            // The caller gets a copy and may move curves out of it without emptying the stored
            // list. A refused list is not stored, since the exception leaves before this.
            return work.innerClipsRead.emplace (key, std::move (curves)).first->second;
        }

        const auto unit = timeUnitAt (node, timeUnit);
        Curves result;

        // Curves are listed in document order and not joined; callers that need one curve for each
        // target use `JoinedCurves`.
        for (const auto& child : node.children)
            for (auto& curve : read (child, unit, work))
                result.push_back (std::move (curve));

        return result;
    }

    void sortByTime (UsedClipCurve& curve)
    {
        // The sort must be stable: among points at the same tick the last one governs from there
        // on, so their order carries meaning.
        std::stable_sort (curve.points.begin(), curve.points.end(),
                          [] (const UsedPoint& a, const UsedPoint& b) { return a.time < b.time; });
    }

    // Needs points in time order, as does `firstAtOrAfter`. For times 0, 100, 100, 200 and tick
    // 100 this gives 3 and the other gives 1.
    std::size_t firstAfter (const std::vector<UsedPoint>& sorted, std::int64_t tick)
    {
        const auto it = std::upper_bound (sorted.begin(), sorted.end(), tick,
                                          [] (std::int64_t t, const UsedPoint& p) { return t < p.time; });
        return static_cast<std::size_t> (it - sorted.begin());
    }

    std::size_t firstAtOrAfter (const std::vector<UsedPoint>& sorted, std::int64_t tick)
    {
        const auto it = std::lower_bound (sorted.begin(), sorted.end(), tick,
                                          [] (const UsedPoint& p, std::int64_t t) { return p.time < t; });
        return static_cast<std::size_t> (it - sorted.begin());
    }

    /** valueAt, given the index of the first point after the tick. */
    std::optional<double> valueGiven (const std::vector<UsedPoint>& points, std::size_t next, std::int64_t tick,
                                      std::optional<std::string>& interpolation)
    {
        if (points.empty())
            return std::nullopt;

        // Before the first point, that point's value already applies; otherwise the last point at
        // or before the tick governs.
        const auto governing = next == 0 ? 0 : next - 1;
        const auto& point = points[governing];
        interpolation = point.interpolation;

        const auto y0 = readFiniteDouble (point.value);
        if (! y0)
            return std::nullopt;

        // The value stands still before the first point, after the last one and after a point that
        // is not "linear".
        if (next == 0 || next == points.size() || point.interpolation != "linear")
            return y0;

        const auto& following = points[next];
        const auto y1 = readFiniteDouble (following.value);
        if (! y1)
            return std::nullopt;

        // The following point lies after the tick and the governing one does not, so the span is
        // above zero. The wide type keeps the differences from overflowing. From 0 at tick 0 to 1
        // at tick 100, tick 25 gives 0.25.
        const auto sinceStart = static_cast<double> (static_cast<__int128> (tick) - point.time);
        const auto span = static_cast<double> (static_cast<__int128> (following.time) - point.time);
        const auto x = *y0 + (*y1 - *y0) * (sinceStart / span);

        // Two finite values can still be so far apart that their difference becomes infinite; that
        // counts as no value.
        return std::isfinite (x) ? std::optional<double> (x) : std::nullopt;
    }

    bool rampsGiven (const std::vector<UsedPoint>& points, std::size_t firstNotBefore) noexcept
    {
        // Tells whether the curve may still be moving when it reaches the tick, judged by the last
        // point before it. If so, a cut there needs a closing point to fix the value reached.
        return firstNotBefore > 0 && points[firstNotBefore - 1].interpolation == "linear";
    }

    std::string numberText (std::optional<double> value)
    {
        if (! value)
            throw Stop (notFinite);

        auto text = shortestNumberText (*value, false);
        if (! text)
            throw Stop ("fehler: Kurvenwert kann nicht geschrieben werden");

        return std::move (*text);
    }

    // Copies the content between `from` and `to` to the place `at`; `source` must be sorted. For a
    // segment from 100 to 300 placed at 0, a linear curve with points at 0, 200 and 400 gives a
    // start point at 0, the point 200 at 100, and a closing point at 200.
    UsedClipCurve pieceOf (const UsedClipCurve& source, const Segment& segment)
    {
        const auto& points = source.points;
        const auto shift = segment.at - segment.from;

        auto piece = emptyLike (source);

        UsedPoint start;
        start.time = segment.at;
        start.value = numberText (valueGiven (points, firstAfter (points, segment.from), segment.from,
                                              start.interpolation));
        piece.points.push_back (std::move (start));

        const auto endIndex = firstAtOrAfter (points, segment.to);
        // Points exactly at `from` are left out because the start point already carries their
        // value, and points at `to` lie outside the piece.
        for (auto i = firstAfter (points, segment.from); i < endIndex; ++i)
        {
            auto inner = points[i];
            inner.time += shift;
            piece.points.push_back (std::move (inner));
        }

        if (rampsGiven (points, endIndex))
        {
            UsedPoint closing;
            std::optional<std::string> ignored;
            closing.time = segment.to + shift;
            closing.value = numberText (valueGiven (points, firstAfter (points, segment.to), segment.to, ignored));
            // Holding stops the curve from sliding on towards the next piece. When that piece
            // starts at the same tick and is appended later, the stable sort keeps this point
            // first, so the new start governs from there.
            closing.interpolation = "hold";
            piece.points.push_back (std::move (closing));
        }

        return piece;
    }

    /** `knownEnvelope`, when given, is the clip's envelope, and its stretches are known to be
        worked out without a refusal. */
    Curves played (const DawNode& clip, const std::string& timeUnit, bool ignoreSwitchOff, Work& work,
                   const Envelope* knownEnvelope)
    {
        // Worked out before the switch-off test, so whatever the envelope refuses is refused for a
        // switched-off clip as well.
        const auto clipEnvelope = knownEnvelope != nullptr ? *knownEnvelope : envelope (clip, timeUnit);

        const auto* contentUnit = clip.findAttribute ("contentTimeUnit");
        const auto& contentTimeUnit = contentUnit != nullptr ? *contentUnit : timeUnit;

        if (! ignoreSwitchOff && switchedOff (clip))
            return {};

        JoinedCurves sources;
        for (const auto& child : clip.children)
        {
            if (content (child))
            {
                for (auto& curve : read (child, contentTimeUnit, work))
                    sources.append (std::move (curve));
                // The first content child is the one that counts; later ones are not read.
                break;
            }
        }

        // Nearly every clip has no curve: with its stretches known to be sound, nothing is left to cut.
        if (knownEnvelope != nullptr && sources.curves.empty())
            return {};

        // `pieceOf` searches by halves, so the sources must be in order before the first cut.
        for (auto& curve : sources.curves)
            sortByTime (curve);

        JoinedCurves result;
        // Every segment cuts its own piece from every source with points: two curves over three
        // segments make six pieces, joined back into two curves.
        for (const auto& segment : segments (clip, clipEnvelope))
        {
            for (const auto& source : sources.curves)
            {
                if (source.points.empty())
                    continue;

                auto piece = pieceOf (source, segment);
                work.made (piece.points.size());
                result.append (std::move (piece));
            }
        }

        auto curves = result.take();
        for (auto& curve : curves)
            sortByTime (curve);

        return curves;
    }

    // Descends through Lanes like the timeline walk, passing the track and unit down. The stored
    // pointers lead into the tree, which must outlive `out`.
    void collect (const DawNode& node, const std::string& track, const std::string& timeUnit, TrackCurves& out)
    {
        for (const auto& child : node.children)
        {
            const auto* ownTrack = child.findAttribute ("track");
            const auto& trackHere = ownTrack != nullptr ? *ownTrack : track;

            if (child.name == "Points")
            {
                if (channelCurve (child))
                    out[trackHere].push_back ({ &child, timeUnitAt (child, timeUnit) });
            }
            else if (child.name == "Lanes")
            {
                collect (child, trackHere, timeUnitAt (child, timeUnit), out);
            }
        }
    }

    // Needs at least one point and points in time order; `addTrackCurves` checks both. For a
    // linear curve from 0 at tick 100 to 10 at tick 500, a clip at 200 of length 200 gets 2.5 at
    // its start and 7.5 at 200.
    UsedClipCurve cutToClip (const UsedClipCurve& curve, std::int64_t clipStart, std::int64_t length)
    {
        const auto& points = curve.points;
        const auto clipEnd = clipStart + length;
        const auto firstTime = points.front().time;

        auto cut = emptyLike (curve);

        // A start point is made when the curve began before the clip. A curve beginning later
        // stays without one, unlike in `pieceOf`, and one beginning at or after the clip's end
        // comes out empty.
        if (firstTime < clipStart)
        {
            UsedPoint first;
            first.value = numberText (valueGiven (points, firstAfter (points, clipStart), clipStart, first.interpolation));
            cut.points.push_back (std::move (first));
        }

        const auto endIndex = firstAtOrAfter (points, clipEnd);
        for (auto i = firstAtOrAfter (points, clipStart); i < endIndex; ++i)
        {
            const auto& point = points[i];
            // The start point made above already holds the value at this tick, so the original
            // would be a duplicate.
            if (point.time == clipStart && firstTime < clipStart)
                continue;

            if (! readFiniteDouble (point.value))
                throw Stop (notFinite);

            auto kept = point;
            kept.time -= clipStart;
            cut.points.push_back (std::move (kept));
        }

        if (rampsGiven (points, endIndex))
        {
            UsedPoint last;
            std::optional<std::string> ignored;
            last.time = length;
            last.value = numberText (valueGiven (points, firstAfter (points, clipEnd), clipEnd, ignored));
            last.interpolation = "hold";
            cut.points.push_back (std::move (last));
        }

        return cut;
    }
} // namespace

std::vector<UsedClipCurve> sourceCurves (const DawNode& node, const std::string& timeUnit)
{
    Work work;
    return read (node, timeUnit, work);
}

std::vector<UsedClipCurve> usedCurvesForClip (const DawNode& clip, const std::string& timeUnit, bool ignoreSwitchOff)
{
    Work work;
    return played (clip, timeUnit, ignoreSwitchOff, work);
}

Value<std::vector<UsedClipCurve>> curveValueForClip (const DawNode& clip, const Envelope& clipEnvelope,
                                                     const std::string& timeUnit, bool ignoreSwitchOff)
{
    try
    {
        Work work;
        return Value<Curves>::of (played (clip, timeUnit, ignoreSwitchOff, work, &clipEnvelope), Origin::computed);
    }
    catch (const Stop& stop)
    {
        return Value<Curves>::none (stop.reason, Origin::computed);
    }
}

Value<std::vector<UsedClipCurve>> curveValueForClip (const DawNode& clip, const std::string& timeUnit,
                                                     bool ignoreSwitchOff)
{
    try
    {
        return Value<Curves>::of (usedCurvesForClip (clip, timeUnit, ignoreSwitchOff), Origin::computed);
    }
    catch (const Stop& stop)
    {
        return Value<Curves>::none (stop.reason, Origin::computed);
    }
}

// The walk starts with an empty track and "beats", so points without a track of their own or above
// them are filed under the empty text. Without an Arrangement the result is empty.
TrackCurves trackCurvesOf (const DawNode& root)
{
    TrackCurves curves;
    if (const auto* arrangement = firstChild (root, "Arrangement"))
        collect (*arrangement, {}, "beats", curves);

    return curves;
}

void addTrackCurves (UsedClip& usedClip, const TrackCurves& trackCurves, const UseLocation& location,
                     const Found& found, bool ignoreSwitchOff)
{
    // The clip's own curves must be worked out first: a refused value is left as it is, so its
    // reason is not lost.
    if (! location.inArrangement || ! usedClip.curves.known || usedClip.notes.empty() || found.clip == nullptr)
        return;

    if (! ignoreSwitchOff && switchedOff (*found.clip))
        return;

    const auto ofTrack = trackCurves.find (location.trackDawId);
    if (ofTrack == trackCurves.end() || ofTrack->second.empty())
        return;

    const auto& gathered = ofTrack->second;

    try
    {
        const auto& clip = *found.clip;
        const auto duration = attribute (clip, "duration");
        if (! duration)
            throw Stop ("nicht_unterstuetzt: Clip ohne duration, Spur-Kurve nicht zuschneidbar");

        const auto clipStart = ticks (attribute (clip, "time"), "time");
        const auto length = ticks (duration, "duration");

        // Works on a copy, so the clip changes after all track curves have passed. A refusal on
        // the way replaces the clip's own curves too, with the reason.
        auto curves = usedClip.curves.value;
        std::set<TargetKey> own;
        for (const auto& curve : curves)
            own.insert (targetOf (curve));

        std::set<TargetKey> seen;
        std::int32_t hidden = 0;
        Work work;

        for (const auto& track : gathered)
        {
            for (const auto& curve : read (*track.points, track.timeUnit, work))
            {
                if (curve.points.empty())
                    continue;

                const auto target = targetOf (curve);
                // Tested before the clip's own targets, so two track curves with the same target
                // are refused even when a curve of the clip would hide both.
                if (! seen.insert (target).second)
                    throw Stop ("nicht_unterstuetzt: zwei Spur-Kurven mit demselben Ziel");

                if (own.count (target) != 0)
                {
                    ++hidden;
                    continue;
                }

                // `read` keeps the points as listed, and `cutToClip` needs them in order. They are
                // refused here rather than sorted: 0, 100, 100 passes, 0, 100, 50 does not.
                for (std::size_t i = 1; i < curve.points.size(); ++i)
                    if (curve.points[i].time < curve.points[i - 1].time)
                        throw Stop ("nicht_unterstuetzt: Spur-Kurve nicht zeitlich geordnet");

                auto cut = cutToClip (curve, clipStart, length);
                if (! cut.points.empty())
                    curves.push_back (std::move (cut));
            }
        }

        usedClip.curves = Value<Curves>::of (std::move (curves), Origin::computed);
        usedClip.hiddenTrackCurves = hidden;
    }
    catch (const Stop& stop)
    {
        usedClip.curves = Value<Curves>::none (stop.reason, Origin::computed);
    }
}

std::optional<double> valueAt (const UsedClipCurve& curve, std::int64_t tick, std::optional<std::string>& interpolation)
{
    // The points may come in any order here: the first one after the tick counts.
    const auto& points = curve.points;
    // A plain scan, since a search by halves needs order. For times 0, 200, 100 and tick 150 it
    // stops at index 1, and the point at 0 governs.
    std::size_t next = 0;
    while (next < points.size() && points[next].time <= tick)
        ++next;

    return valueGiven (points, next, tick, interpolation);
}

bool rampsInto (const UsedClipCurve& curve, std::int64_t tick) noexcept
{
    const auto& points = curve.points;
    // Searches from the back, so it finds the last listed point before the tick without needing
    // time order. A point exactly at the tick does not count, and with none before it the answer
    // is false.
    for (auto i = points.size(); i > 0; --i)
        if (points[i - 1].time < tick)
            return points[i - 1].interpolation == "linear";

    return false;
}

bool sameTarget (const UsedClipCurve& a, const UsedClipCurve& b) noexcept
{
    return a.expression == b.expression && a.channel == b.channel && a.controller == b.controller && a.key == b.key
           && a.unit == b.unit;
}
} // namespace tonvik::asused
