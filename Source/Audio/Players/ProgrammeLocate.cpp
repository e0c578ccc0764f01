/*
 * Works out which programme events fall inside one audio block, and what must be sent again when
 * playback starts in the middle of a clip. For a block, times become whole frames and the events
 * of each track are compared with the block's first frame. For a restart, one clip programme is
 * scanned from its beginning, either for the latest controller-like messages or for notes still
 * held. Those scans stop at the first event at or past the wanted time, so they rely on events
 * ascending by seconds.
 */
#include "Audio/Players/ProgrammeLocate.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <optional>

namespace tonvikAudio
{
namespace
{
    constexpr double twoTo63 = 9223372036854775808.0;

    bool goodRate (double sampleRate) noexcept { return std::isfinite (sampleRate) && sampleRate > 0.0; }

    /** Frame of a finite time at a good rate; absent when the product reaches 2^63. */
    std::optional<std::int64_t> frameOf (double seconds, double sampleRate) noexcept
    {
        const double x = seconds * sampleRate;
        // The two ends differ: a time too far back saturates here, while one too far ahead is left
        // to the caller, so samplePosition can clamp it and eventsAtBlock can drop the event.
        if (x >= twoTo63)
            return std::nullopt;
        if (x <= -twoTo63)
            return std::numeric_limits<std::int64_t>::min();
        return static_cast<std::int64_t> (std::floor (x + 0.5));
    }

    bool isNoteMessage (std::uint8_t status) noexcept { return status >= 0x80 && status < 0xA0; }
} // namespace

std::int64_t samplePosition (double seconds, double sampleRate) noexcept
{
    if (! std::isfinite (seconds) || ! goodRate (sampleRate))
        return 0;
    return frameOf (seconds, sampleRate).value_or (std::numeric_limits<std::int64_t>::max());
}

std::vector<LocatedEvent> eventsAtBlock (const ArrangementProgramme& programme, double blockStart, double sampleRate,
                                         std::int32_t frames)
{
    std::vector<LocatedEvent> located;
    if (! std::isfinite (blockStart) || frames <= 0 || ! goodRate (sampleRate))
        return located;

    const auto first = samplePosition (blockStart, sampleRate);
    for (std::size_t t = 0; t < programme.tracks.size(); ++t)
    {
        for (const auto& event : programme.tracks[t].programme.events)
        {
            std::int64_t p = 0;
            if (std::isfinite (event.seconds))
            {
                const auto frame = frameOf (event.seconds, sampleRate);
                if (! frame)
                    continue;
                p = *frame;
            }

            // Compared as differences so that blocks near the ends of the range cannot overflow.
            if (p < first || p - first >= frames)
                continue;
            located.push_back ({ static_cast<std::int32_t> (t), event, static_cast<std::int32_t> (p - first) });
        }
    }

    // Events were gathered track by track in programme order, so a stable sort on the offset alone
    // keeps that order within one frame. An unstable sort could put a note-on ahead of its program
    // change.
    std::stable_sort (located.begin(), located.end(),
                      [] (const LocatedEvent& a, const LocatedEvent& b) { return a.offset < b.offset; });
    return located;
}

std::vector<PlayEvent> controllerStateBefore (const ClipProgramme& programme, double seconds)
{
    // Key: status, plus the controller or key number for the two kinds that have one.
    std::map<std::uint16_t, std::size_t> latest;
    const auto& events = programme.events;
    for (std::size_t i = 0; i < events.size(); ++i)
    {
        const auto& e = events[i];
        // Negated so that a NaN on either side also ends the scan.
        if (! (e.seconds < seconds))
            break;
        if (e.status < 0xA0 || e.status >= 0xF0)
            continue;
        // Only 0xA0 and 0xB0 messages have a key or controller number in data1; in the others it
        // is a value and must not split the key. Controller 7 on channel 0 gives 0xB007, while
        // program changes there share 0xC000.
        const auto number = e.status < 0xC0 ? e.data1 : 0;
        const auto key = static_cast<std::uint16_t> ((e.status << 8) | number);
        latest[key] = i;
    }

    std::vector<std::size_t> positions;
    positions.reserve (latest.size());
    for (const auto& entry : latest)
        positions.push_back (entry.second);
    // The map runs in key order, so sorting the indices brings back programme order.
    std::sort (positions.begin(), positions.end());

    std::vector<PlayEvent> state;
    state.reserve (positions.size());
    for (const auto i : positions)
        state.push_back (events[i]);
    return state;
}

std::vector<PlayEvent> locateControllerState (const ClipProgramme& programme, double seconds)
{
    return controllerStateBefore (programme, seconds);
}

std::vector<PlayEvent> heldMelodicNotes (const ClipProgramme& programme, double seconds, bool skip)
{
    std::vector<PlayEvent> held;
    if (skip)
        return held;

    for (const auto& e : programme.events)
    {
        if (! (e.seconds < seconds))
            break;
        if (! isNoteMessage (e.status))
            continue;

        // A 0x93 message with velocity 0 fails this test and goes on to release its key on channel
        // 3.
        const bool noteOn = (e.status & 0xF0) == 0x90 && e.data2 > 0;
        if (noteOn)
        {
            held.push_back ({ seconds, e.status, e.data1, e.data2 });
            continue;
        }

        const auto channel = e.status & 0x0F;
        std::erase_if (held, [&] (const PlayEvent& h) { return (h.status & 0x0F) == channel && h.data1 == e.data1; });
    }
    return held;
}
} // namespace tonvikAudio
