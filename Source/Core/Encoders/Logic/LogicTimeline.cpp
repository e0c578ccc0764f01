#include "Core/Encoders/Logic/LogicTimeline.h"

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Core/Encoders/Logic/LogicSignatures.h"
#include "Core/Encoders/Plan/TempoPoints.h"
#include "Core/Bytes/NumberText.h"

#include <cmath>
#include <optional>

namespace tonvik
{
namespace
{
    // 4294967295 ticks.
    constexpr double lastTempoBeat = 4473924.265625;
    constexpr int rampSteps = 32;
    constexpr std::size_t songTempoCopies[] = { 110, 198, 898 };

    std::optional<double> number (const std::optional<std::string>& text)
    {
        if (! text)
            return std::nullopt;
        return readFiniteDouble (*text);
    }

    bool carriable (std::optional<double> time, std::optional<double> tempo)
    {
        return time && *time >= 0 && *time <= lastTempoBeat && tempo && *tempo > 0;
    }

    bool carriable (const TempoChange& change)
    {
        return carriable (number (change.time), number (change.tempo));
    }

    /** The tempo a held step takes to last exactly as long as a ramp from `a` to `b` that runs
        evenly over beats: the tempo's harmonic mean over the span. */
    double evenOverBeatsStep (double a, double b)
    {
        return a == b ? a : (b - a) / std::log1p ((b - a) / a);
    }

    /** The same for a ramp that runs evenly over seconds: the mean of its ends. */
    double evenOverSecondsStep (double a, double b)
    {
        return (a + b) / 2;
    }
} // namespace

std::vector<LogicTempoPoint> logicTempoPointsForPlan (double baseTempo, const std::vector<TempoChange>& tempoChanges, int& refused,
                                                      int* rampsInSteps)
{
    refused = 0;
    std::vector<TempoChange> usable;
    usable.reserve (tempoChanges.size());
    for (const auto& change : tempoChanges)
    {
        if (change.kind == "tempo" && ! carriable (change))
            ++refused;
        else
            usable.push_back (change);
    }

    const auto adapted = tonvikExport::tempoPointsForTarget (usable, baseTempo, tonvikExport::TempoRampTarget::linearInBeats);
    refused += static_cast<int> (adapted.problems.size());
    // The ramps over seconds arrive split into 32 short ones, each held below as one step.
    int stepped = static_cast<int> (adapted.splitOrigins.size());

    // Logic holds every tempo until the next point: a ramp is written as steps, and each step
    // takes the tempo that makes it last as long as the ramp over its span, so that everything
    // after the ramp stays at its time. `from` is the tempo the last point ramps from.
    enum class Ramp { none, overBeats, overSeconds };
    std::vector<LogicTempoPoint> points { { 0, baseTempo } };
    auto ramp = Ramp::none;
    double from = baseTempo;
    for (std::size_t i = 0; i < adapted.size(); ++i)
    {
        const auto& change = adapted.point (i);
        if (change.kind != "tempo")
            continue;
        if (! carriable (adapted.beats[i], adapted.tempos[i]))
        {
            ++refused;
            continue;
        }
        const auto ticks = static_cast<std::uint32_t> (std::round (*adapted.beats[i] * logicTicksPerBeat));
        const auto tempo = *adapted.tempos[i];
        const auto start = points.back().position;
        if (ramp == Ramp::overBeats && ticks > start)
        {
            const auto at = [&] (std::uint32_t position)
            { return from + static_cast<double> (position - start) / static_cast<double> (ticks - start) * (tempo - from); };
            const auto first = points.size() - 1;
            for (int g = 1; g < rampSteps; ++g)
            {
                const double share = static_cast<double> (g) / rampSteps;
                points.push_back ({ static_cast<std::uint32_t> (std::round (start + share * (ticks - start))), 0 });
            }
            for (auto p = first; p < points.size(); ++p)
                points[p].bpm = evenOverBeatsStep (at (points[p].position),
                                                   at (p + 1 < points.size() ? points[p + 1].position : ticks));
            ++stepped;
        }
        else if (ramp == Ramp::overSeconds && ticks > start)
        {
            points.back().bpm = evenOverSecondsStep (from, tempo);
        }
        if (ticks == points.back().position)
            points.back().bpm = tempo;
        else
            points.push_back ({ ticks, tempo });
        ramp = change.form != "ramp" ? Ramp::none : change.origin == "reaper" ? Ramp::overSeconds : Ramp::overBeats;
        from = tempo;
    }
    if (rampsInSteps != nullptr)
        *rampsInSteps = stepped;
    return points;
}

LogicTimelineResult setLogicTimeline (LogicFile& file, const std::vector<LogicTempoPoint>& points, std::int32_t numerator,
                                      std::int32_t denominator, const std::vector<TempoChange>& tempoChanges,
                                      const std::vector<LogicMarker>& markers)
{
    LogicTimelineResult result;
    auto events = encodeLogicTempo (points, result.refusedTempoPoints);
    if (events.empty())
    {
        result.error = "tempo map has no initial point";
        return result;
    }
    result.tempoEvents = static_cast<std::int32_t> (events.size() / 32);

    LogicBlock* sequence = nullptr;
    for (auto& block : file.blocks)
        if (block.tag == logic::eventsTag && logic::read32 (block.head, 6) == logicTempoGroup && logic::read32 (block.head, 10) == 0u
            && block.payload.size() >= logicEndRecord.size())
        {
            sequence = &block;
            break;
        }
    if (sequence == nullptr)
    {
        result.error = "tempo sequence is missing";
        return result;
    }
    events.insert (events.end(), sequence->payload.end() - static_cast<std::ptrdiff_t> (logicEndRecord.size()), sequence->payload.end());
    sequence->payload = std::move (events);
    logic::refreshLength (*sequence);

    if (! setLogicSignatures (file, numerator, denominator, tempoChanges, result.signatureEvents, result.refusedSignatures,
                             &result.refusedSignatureChanges))
    {
        result.error = "time signature sequence is missing or unsupported";
        return result;
    }
    result.refusedMarkers = setLogicMarkers (file, markers, result.writtenMarkers);

    if (! logicFileWritable (file))
    {
        result.error = "timeline could not be serialized";
        return result;
    }

    // The copies follow the tempo the sequence starts with, and stay inside the song block
    // whatever its size.
    int ignored = 0;
    const auto start = keptLogicTempoPoints (points, ignored).front().bpm;
    if (! file.blocks.empty() && file.blocks.front().tag == logic::songTag)
        for (const auto at : songTempoCopies)
            logic::write32 (file.blocks.front().payload, at, static_cast<std::uint32_t> (std::round (start * 10000)));
    return result;
}
} // namespace tonvik
