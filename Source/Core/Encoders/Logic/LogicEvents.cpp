/*
 * Turns notes and tempo points into the byte records of event sequences. Both encoders filter
 * their input, sort what is left by position and then fill one zeroed record per item, so bytes
 * not set here are 0. The tempo encoder also carries a running time in seconds from point to
 * point, which is why the order must be settled first.
 */
#include "Core/Encoders/Logic/LogicEvents.h"

#include <algorithm>
#include <cmath>

namespace tonvik
{
namespace
{
    // 4294967295 / 10000, the largest tempo whose ten-thousandths still fit 32 bits.
    constexpr double highestBpm = 429496.7295;

    /** Rounded half away from zero; a value past 32 bits saturates rather than wraps. */
    std::uint32_t rounded32 (double value)
    {
        const auto r = std::round (value);
        // Converting a double outside the target's range is undefined in C++, so the limit is
        // tested before the cast.
        return r >= 4294967295.0 ? 0xFFFFFFFFu : static_cast<std::uint32_t> (r);
    }

    void putAt (std::uint8_t* at, std::uint32_t value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = static_cast<std::uint8_t> (value >> (8 * i));
    }
} // namespace

std::vector<std::uint8_t> encodeLogicNotes (const std::vector<LogicNote>& notes, int& refused)
{
    refused = 0;
    std::vector<LogicNote> kept;
    kept.reserve (notes.size());
    for (const auto& note : notes)
    {
        if (note.pitch > 127 || note.velocity == 0 || note.velocity > 127 || note.length == 0 || note.position > logicLastEventPosition)
            ++refused;
        else
            kept.push_back (note);
    }
    std::stable_sort (kept.begin(), kept.end(), [] (const LogicNote& a, const LogicNote& b) { return a.position < b.position; });

    std::vector<std::uint8_t> bytes (kept.size() * logicNoteEventSize, 0);
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        auto* event = bytes.data() + i * logicNoteEventSize;
        event[0] = logicNoteEvent;
        putAt (event + logicNotePositionAt, kept[i].position + logicEventOrigin);
        event[logicNoteVelocityAt] = static_cast<std::uint8_t> (kept[i].velocity);
        event[logicNotePitchAt] = static_cast<std::uint8_t> (kept[i].pitch);
        // Goes by the index after filtering and sorting: three kept notes get 01, 01, 81.
        event[logicNoteLastAt] = i + 1 == kept.size() ? 0x81 : 0x01;
        event[logicNoteFixedAt] = 0x40;
        event[logicNoteContinuedAt] = 0x89;
        putAt (event + logicNoteLengthAt, kept[i].length);
    }
    bytes.insert (bytes.end(), logicEndRecord.begin(), logicEndRecord.end());
    return bytes;
}

std::vector<LogicTempoPoint> keptLogicTempoPoints (const std::vector<LogicTempoPoint>& points, int& refused)
{
    refused = 0;
    std::vector<LogicTempoPoint> kept;
    kept.reserve (points.size());
    for (const auto& point : points)
    {
        if (! std::isfinite (point.bpm) || point.bpm <= 0 || point.bpm > highestBpm)
            ++refused;
        else
            kept.push_back (point);
    }
    std::stable_sort (kept.begin(), kept.end(), [] (const LogicTempoPoint& a, const LogicTempoPoint& b) { return a.position < b.position; });
    return kept;
}

std::vector<std::uint8_t> encodeLogicTempo (const std::vector<LogicTempoPoint>& points, int& refused)
{
    const auto kept = keptLogicTempoPoints (points, refused);
    if (kept.empty() || kept.front().position != 0)
    {
        // Replaces the count from the filter, so points it had already refused are not counted
        // twice.
        refused = static_cast<int> (points.size());
        return {};
    }

    std::vector<std::uint8_t> bytes (kept.size() * logicTempoEventSize, 0);
    double seconds = 0;
    for (std::size_t i = 0; i < kept.size(); ++i)
    {
        auto* event = bytes.data() + i * logicTempoEventSize;
        // Added in 64 bits, because position plus origin can pass 32 bits; the fifth byte below
        // takes the overflow.
        const auto stored = static_cast<std::uint64_t> (kept[i].position) + logicEventOrigin;
        event[0] = logicTempoEvent;
        putAt (event + logicTempoPositionAt, static_cast<std::uint32_t> (stored));
        event[logicTempoPositionAt + 4] = static_cast<std::uint8_t> (stored >> 32);
        event[logicTempoMarkAt] = logicTempoMark;
        putAt (event + logicTempoAt, rounded32 (kept[i].bpm * logicTempoScale));
        event[logicTempoFixedAt] = 0x40;
        event[logicTempoContinuedAt] = 0x88;
        putAt (event + logicTempoSecondsAt, rounded32 (seconds * 2000 + 7200000));
        // A point stores the time of its own position, so the stretch to the next is added
        // afterwards. Four beats at 120 bpm add 4 * 60 / 120 = 2 seconds, and the second point
        // then stores 2 * 2000 + 7200000 = 7204000. Sorting keeps the unsigned difference from
        // wrapping.
        if (i + 1 < kept.size())
            seconds += (kept[i + 1].position - kept[i].position) / double { logicTicksPerBeat } * 60.0 / kept[i].bpm;
    }
    return bytes;
}
} // namespace tonvik
