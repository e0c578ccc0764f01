/*
 * Turns a course of tempo changes into points whose ramps suit one target shape. The main loop
 * pairs each ramp with the next tempo change and keeps, splits or drops it, judging its shape by
 * the origins of both ends. Points are collected in parallel lists that must stay equally long and
 * equally ordered, and a final stable sort puts them in time order. A tempo map of the unsplit
 * changes supplies the seconds that a split needs. The accessors then read a point's text from its
 * change, or fall back on its number.
 */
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
    // The axis over which a ramp's tempo changes evenly, as far as the origins of its two ends
    // tell.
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

    /** The points with their numbers, each text read once: the split steps' numbers are known,
        and reading tens of thousands of texts again costs more than making them. */
    struct SortedPoints
    {
        TempoRampSplitResult& result;

        void keep (const tonvik::TempoChange& change, std::optional<double> beat, std::optional<double> tempo)
        {
            // The index is taken before the change is appended, so the current size is the place
            // the change is about to get.
            add ((std::uint32_t) result.changes.size(), beat, tempo);
            result.changes.push_back (change);
        }

        void keep (const tonvik::TempoChange& change)
        {
            keep (change, numberOf (change.time), numberOf (change.tempo));
        }

        // Both ends are excluded: this saves the other changes inside a ramp whose start is being
        // dropped, and leaves the end to the main loop.
        void keepBetween (const std::vector<tonvik::TempoChange>& changes, std::size_t from, std::size_t to)
        {
            for (auto i = from + 1; i < to && i < changes.size(); ++i)
                keep (changes[i]);
        }

        /** The change the steps of a ramp from this origin share, made when first asked for. */
        std::uint32_t stepChange (const std::string& origin)
        {
            // A linear search is enough, since there is one entry per origin and only the few
            // origins of known shape get this far.
            for (const auto index : stepChanges)
                if (result.changes[index].origin == origin)
                    return index;
            const auto index = (std::uint32_t) result.changes.size();
            auto& step = result.changes.emplace_back();
            step.kind = "tempo";
            step.form = "ramp";
            step.origin = origin;
            stepChanges.push_back (index);
            return index;
        }

        void add (std::uint32_t change, std::optional<double> beat, std::optional<double> tempo)
        {
            result.pointChanges.push_back (change);
            result.beats.push_back (beat);
            result.tempos.push_back (tempo);
        }

        void drop (std::size_t index)
        {
            const auto at = (std::ptrdiff_t) index;
            // Only the point goes. Its change stays in `changes`, because removing it would shift
            // the indices that other points hold.
            result.pointChanges.erase (result.pointChanges.begin() + at);
            result.beats.erase (result.beats.begin() + at);
            result.tempos.erase (result.tempos.begin() + at);
        }

        void reserve (std::size_t changes, std::size_t points)
        {
            result.changes.reserve (changes);
            result.pointChanges.reserve (points);
            result.beats.reserve (points);
            result.tempos.reserve (points);
        }

        /** Stably by time (0 where a point has none), every list alike. */
        void sort()
        {
            // Points without a time compare as 0 and so move to the front, in the order in which
            // they were added.
            const auto& beats = result.beats;
            const auto earlier = [] (const std::optional<double>& a, const std::optional<double>& b)
            { return a.value_or (0) < b.value_or (0); };
            if (std::is_sorted (beats.begin(), beats.end(), earlier))
                return;
            std::vector<std::size_t> order (beats.size());
            std::iota (order.begin(), order.end(), std::size_t { 0 });
            // Sorting indices instead of the lists gives one permutation that can be applied to
            // all three, which keeps every point's change, beat and tempo together.
            std::stable_sort (order.begin(), order.end(), [&] (std::size_t a, std::size_t b) { return earlier (beats[a], beats[b]); });
            reorder (result.pointChanges, order);
            reorder (result.beats, order);
            reorder (result.tempos, order);
        }

        template <typename T>
        static void reorder (std::vector<T>& list, const std::vector<std::size_t>& order)
        {
            std::vector<T> sorted;
            sorted.reserve (list.size());
            // Moving out is fine because `order` names each index exactly once.
            for (const auto i : order)
                sorted.push_back (std::move (list[i]));
            list = std::move (sorted);
        }

        std::vector<std::uint32_t> stepChanges;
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
                const auto at = numberOf (changes[next].time);
                // A change at exactly the step's beat waits and lands behind that step. A change
                // that is out of order holds back those after it, until a later step or keepRest
                // takes them.
                if (! (at.value_or (0) < time))
                    return;
                kept.keep (changes[next], at, numberOf (changes[next].tempo));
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
        // Ends of different origins say nothing reliable about the curve between them, even when
        // both origins are known.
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
        // Duplicates are removed within this ramp only; several uncertain ramps can add the same
        // origin again.
        named.erase (std::unique (named.begin(), named.end()), named.end());
        if (named.empty())
            named.push_back ("unknown");
        origins.insert (origins.end(), named.begin(), named.end());
    }

    PointText textOf (const std::optional<std::string>& own, const std::optional<double>& number)
    {
        // The pointer leads into the result's own change, so it must not outlive the result.
        if (own)
            return { &*own, std::nullopt };
        // A step has its number alone; a change without a text has neither.
        return { nullptr, number };
    }

    std::optional<std::string> spelled (const PointText& text)
    {
        if (text.own != nullptr)
            return *text.own;
        // A number that cannot be written out gives an empty text, which keeps it apart from a
        // point that has no text at all.
        if (text.number)
            return tonvik::plainNumberText (*text.number).value_or (std::string());
        return std::nullopt;
    }
} // namespace

TempoRampSplitResult tempoPointsForTarget (const std::vector<tonvik::TempoChange>& changes, double baseTempo,
                                           TempoRampTarget target)
{
    TempoRampSplitResult result;
    SortedPoints kept { result, {} };
    // Room for every step: moving the lists as they grow costs more than making them.
    const auto ramps = (std::size_t) std::count_if (changes.begin(), changes.end(), isRamp);
    // A split ramp yields its start and 31 steps, so each ramp may add 31 points: 5 changes with 2
    // ramps reserve 67. The one extra change is room for a shared step change.
    kept.reserve (changes.size() + 1, changes.size() + ramps * (tempoRampSteps - 1));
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

        // Changes of other kinds may lie between the two ends, so the ramp ends at the next tempo
        // change and not simply at the next entry.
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
        // The negated comparisons also turn down values that do not compare. A ramp of zero length
        // fails here too, so the split below always has a span to divide.
        if (! b0 || ! b1 || ! t0 || ! t1 || *b0 < 0 || ! (*b1 > *b0) || ! (*t0 > 0) || ! (*t1 > 0))
        {
            result.problems.push_back ("Tempo ramp has a missing or invalid endpoint");
            kept.keepBetween (changes, p, e);
            // Continuing at the end point gives it its own turn, since it may itself start the
            // next ramp.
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
            // Moving on by one lets the loop keep the changes inside this ramp in the ordinary
            // way.
            ++p;
            continue;
        }

        // Built for the first ramp that needs splitting and then reused. It reads the input
        // changes, so steps already made do not affect the timing.
        if (! map.has_value())
            map.emplace (baseTempo, changes);
        const double s0 = map->secondsAtBeat (*b0);
        const double s1 = map->secondsAtBeat (*b1);
        // The seconds must rise from start to end, because their difference is a divisor below.
        if (! std::isfinite (s0) || ! std::isfinite (s1) || ! (s1 > s0))
        {
            result.problems.push_back ("Tempo ramp timing is invalid");
            kept.keepBetween (changes, p, e);
            p = e;
            continue;
        }

        ChangesBetween between { changes, p + 1, e };
        const auto stepChange = kept.stepChange (start.origin);
        auto lastOfRamp = result.size();
        kept.keep (start, b0, t0);
        // Step 0 is the start kept above and step 32 is the end point, which the next round
        // handles, so only 1 to 31 are made here.
        for (int l = 1; l < tempoRampSteps; ++l)
        {
            const double share = (double) l / tempoRampSteps;
            const double beat = *b0 + (*b1 - *b0) * share;
            // From 60 to 120 over beats 0 to 4, step 8 lies at beat 1 and gets 75 when the ramp is
            // even over beats. When it is even over seconds, the tempo follows elapsed time
            // instead: 90 falls where half the seconds have passed, whichever beat that is.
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
            // Taken after keepBefore, so that it names the step about to be added and not a change
            // kept just ahead of it.
            lastOfRamp = result.size();
            kept.add (stepChange, beat, tempo);
        }
        result.splitOrigins.push_back (start.origin);
        // Changes at or after the last step's beat are still waiting and would otherwise be lost.
        between.keepRest (kept);
        p = e;
    }

    // The loop follows the input order, so changes that were not in time order are only put right
    // here.
    kept.sort();
    return result;
}

PointText timeOf (const TempoRampSplitResult& result, std::size_t i)
{
    return textOf (result.point (i).time, result.beats[i]);
}

PointText tempoOf (const TempoRampSplitResult& result, std::size_t i)
{
    return textOf (result.point (i).tempo, result.tempos[i]);
}

std::optional<std::string> timeText (const TempoRampSplitResult& result, std::size_t i)
{
    return spelled (timeOf (result, i));
}

std::optional<std::string> tempoText (const TempoRampSplitResult& result, std::size_t i)
{
    return spelled (tempoOf (result, i));
}

double tempoSecondsAtBeat (const Plan& plan, double beat)
{
    // The map is built for this one answer and discarded with it.
    return planTempoMap (plan).secondsAtBeat (beat);
}

tonvik::TempoMap planTempoMap (const Plan& plan)
{
    return { plan.baseTempo, plan.tempoChanges };
}
} // namespace tonvikExport
