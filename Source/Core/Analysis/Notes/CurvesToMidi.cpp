/*
 * Turns automation curves into raw MIDI events that share one tick-sorted list. Each curve is
 * first matched to a message kind, channel and number, or counted as skipped; its points then run
 * in order through an object that remembers the last value it emitted and so leaves out repeats.
 * Linear stretches between two readable points are sampled on a grid, other points stand alone.
 * Events are appended curve by curve, so the sort has to come last.
 */
#include "Core/Analysis/Notes/CurvesToMidi.h"

#include "Core/DawTree/DawProjectSubset.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace tonvik
{
namespace
{
    constexpr std::int64_t sampleStep = 10;

    // The fixed part of a curve's messages: kind holds the status byte with its low four bits
    // clear, and number is the key or controller, left at 0 for kinds that have none.
    struct MidiCurve
    {
        std::uint8_t channel = 0;
        std::uint8_t kind = 0;
        std::uint8_t number = 0;
    };

    /** A whole base-10 number in the 32-bit range within [low, high]; a leading "+" is not
        accepted. */
    std::optional<std::int32_t> numberIn (std::string_view text, std::int32_t low, std::int32_t high)
    {
        if (text.empty() || text.front() == '+')
            return std::nullopt;

        const auto value = xsIntValue (text);
        if (! value || *value < low || *value > high)
            return std::nullopt;

        return value;
    }

    std::optional<MidiCurve> midiCurveOf (const UsedClipCurve& curve)
    {
        MidiCurve result;

        if (curve.channel)
        {
            const auto channel = numberIn (*curve.channel, 0, 15);
            if (! channel)
                return std::nullopt;
            result.channel = static_cast<std::uint8_t> (*channel);
        }

        // Stays null for kinds that take no number, which keeps them apart from a curve that needs
        // a key or controller but lacks one.
        const std::optional<std::string>* number = nullptr;

        if (curve.expression == "polyPressure")
        {
            result.kind = 0xA0;
            number = &curve.key;
        }
        else if (curve.expression == "channelController")
        {
            result.kind = 0xB0;
            number = &curve.controller;
        }
        else if (curve.expression == "channelPressure")
        {
            result.kind = 0xD0;
        }
        else if (curve.expression == "pitchBend")
        {
            result.kind = 0xE0;
        }
        else
        {
            return std::nullopt;
        }

        if (number != nullptr)
        {
            if (! number->has_value())
                return std::nullopt;

            const auto value = numberIn (**number, 0, 127);
            if (! value)
                return std::nullopt;
            result.number = static_cast<std::uint8_t> (*value);
        }

        return result;
    }

    /** Emits one curve's events, dropping repeats of the last emitted value. */
    class CurveEvents
    {
    public:
        CurveEvents (CurveToMidiResult& r, MidiCurve c, std::int64_t l) : result (r), curve (c), length (l) {}

        std::optional<std::int32_t> convert (std::string_view text) const
        {
            return curve.kind == 0xE0 ? normalizedToMidi14 (text) : normalizedToMidi7 (text);
        }

        bool outside (std::int64_t tick) const noexcept { return tick < 0 || tick >= length; }

        // A curve giving 64, 64, 65 makes two events. The memory lasts for the whole curve, so a
        // plain point or ramp end that repeats the value before it is dropped as well.
        void emit (std::int64_t tick, std::int32_t value)
        {
            if (last == value)
                return;

            last = value;
            append (tick, value);
        }

        void plain (const UsedPoint& point)
        {
            // The position is checked before the value, so a point outside the clip counts once,
            // even if its value is unreadable too.
            if (outside (point.time))
            {
                ++result.pointsOutside;
                return;
            }

            if (const auto value = convert (point.value))
                emit (point.time, *value);
            else
                ++result.unreadableValues;
        }

        void ramp (const UsedPoint& a, const UsedPoint& b);

        CurveToMidiResult& result;
        const MidiCurve curve;
        const std::int64_t length;

    private:
        void append (std::int64_t tick, std::int32_t value)
        {
            RawMidiEvent event;
            event.tick = tick;
            event.status = static_cast<std::uint8_t> (curve.kind | curve.channel);

            switch (curve.kind)
            {
                case 0xA0:
                case 0xB0:
                    event.data1 = curve.number;
                    event.data2 = static_cast<std::uint8_t> (value);
                    break;
                case 0xD0:
                    event.data1 = static_cast<std::uint8_t> (value);
                    break;
                default:
                    // Pitch bend sends its low seven bits first: 8192 becomes 0 and 64.
                    event.data1 = static_cast<std::uint8_t> (value & 0x7F);
                    event.data2 = static_cast<std::uint8_t> ((value >> 7) & 0x7F);
                    break;
            }

            result.events.push_back (event);
        }

        // MIDI values are never negative, so -1 stands for "nothing emitted yet".
        std::int32_t last = -1;
    };

    /** What one ramp sample gives, together with the facts about its value that decide it:
        along a ramp the value moves one way, so samples with equal classes lie in one run. */
    struct SampleClass
    {
        std::optional<std::int32_t> value;
        // Samples below 0 and above 1 may both lack a value; sign and aboveOne keep them from
        // comparing equal and being taken for one run.
        int sign = 0;
        bool aboveOne = false;

        bool operator== (const SampleClass&) const = default;
    };

    // Emits only samples strictly between the two points; the caller emits the points themselves.
    // Both values must already have passed convert, as they are read here without a check.
    void CurveEvents::ramp (const UsedPoint& a, const UsedPoint& b)
    {
        const auto t0 = a.time;
        const auto t1 = b.time;
        const auto end = std::min (t1, length);
        if (t1 <= t0 || end <= t0)
            return;

        const double y0 = *readFiniteDouble (a.value);
        const double y1 = *readFiniteDouble (b.value);
        // The difference of two 64-bit ticks can overflow 64 bits, so it is taken in 128.
        const auto span = static_cast<double> (static_cast<__int128> (t1) - t0);

        // Sample k lies at t0 + 10k: k from 1, not before tick 0, before `end`.
        const __int128 before = -static_cast<__int128> (t0);
        // Rounded up to the first grid tick not before 0: t0 = -25 gives (25 + 9) / 10 = 3, which
        // is tick 5.
        const __int128 firstK = std::max<__int128> (1, before > 0 ? (before + sampleStep - 1) / sampleStep : 1);
        // The - 1 keeps a sample off the end itself: t0 = 0 and end = 20 give 1, so only tick 10
        // is sampled.
        const __int128 lastK = (static_cast<__int128> (end) - 1 - t0) / sampleStep;

        const auto sampleAt = [&] (__int128 k)
        {
            const double x = y0 + (y1 - y0) * (static_cast<double> (k * sampleStep) / span);
            SampleClass c;
            c.sign = x > 0.0 ? 1 : (x < 0.0 ? -1 : 0);
            c.aboveOne = x > 1.0;
            // Going through text gives samples the same conversion as the points.
            if (const auto text = shortestNumberText (x, false))
                c.value = convert (*text);
            return c;
        };

        // Every sample of a run gives the same value, so only a run's first sample can make an
        // event; runs are found by galloping, which keeps a ramp over a huge span quick.
        for (auto k = firstK; k <= lastK;)
        {
            const auto run = sampleAt (k);
            if (run.value)
                emit (static_cast<std::int64_t> (t0 + k * sampleStep), *run.value);

            __int128 same = k;
            // Throughout the search same lies in the run and differs lies past it; lastK + 1
            // serves as the bound when the run lasts to the end.
            __int128 differs = lastK + 1;
            // With a run from 1 to 5 the probes are 2, 4 and 8; halving between 4 and 8 then tries
            // 6 and 5 and ends with differs at 6.
            for (__int128 step = 1;; step *= 2)
            {
                const auto probe = same + step;
                if (probe > lastK)
                    break;
                if (! (sampleAt (probe) == run))
                {
                    differs = probe;
                    break;
                }
                same = probe;
            }

            while (differs - same > 1)
            {
                const auto middle = same + (differs - same) / 2;
                if (sampleAt (middle) == run)
                    same = middle;
                else
                    differs = middle;
            }

            k = differs;
        }
    }
} // namespace

CurveToMidiResult curvesToMidi (const std::vector<UsedClipCurve>& curves, std::int64_t length)
{
    CurveToMidiResult result;

    for (const auto& curve : curves)
    {
        const auto midiCurve = midiCurveOf (curve);
        if (! midiCurve)
        {
            ++result.skippedCurves;
            continue;
        }

        CurveEvents out (result, *midiCurve, length);
        const auto& points = curve.points;
        // Set when the current point was already handled as the end of the ramp before it, so it
        // is neither emitted nor counted twice.
        bool endedRamp = false;

        for (std::size_t i = 0; i < points.size(); ++i)
        {
            const auto& a = points[i];
            // Without a readable value on both sides the point is treated as a plain one, and an
            // unreadable neighbour is counted on its own turn.
            const bool startsRamp = a.interpolation == "linear" && i + 1 < points.size() && out.convert (a.value)
                                    && out.convert (points[i + 1].value);

            if (! startsRamp)
            {
                if (! endedRamp)
                    out.plain (a);
                endedRamp = false;
                continue;
            }

            const auto& b = points[i + 1];

            if (! endedRamp)
            {
                if (out.outside (a.time))
                    ++result.pointsOutside;
                else
                    out.plain (a);
            }

            out.ramp (a, b);

            if (out.outside (b.time))
                ++result.pointsOutside;
            else
                out.emit (b.time, *out.convert (b.value));

            endedRamp = true;
        }
    }

    std::stable_sort (result.events.begin(), result.events.end(),
                      [] (const RawMidiEvent& x, const RawMidiEvent& y) { return x.tick < y.tick; });
    return result;
}
} // namespace tonvik
