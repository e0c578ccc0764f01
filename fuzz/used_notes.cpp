// Every use of every clip of any project that passes the check must give what it plays or a
// reason, never a crash, a hang or unbounded memory; and what it plays must be well formed.
#include "Core/Analysis/Uses/ClipUses.h"
#include "Core/Analysis/Notes/CurvesToMidi.h"
#include "Core/Analysis/Notes/UsedNotes.h"
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Data/XmlReader.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
// Works in builds with NDEBUG too, where an assert would vanish; the abort is what libFuzzer
// reports as a finding.
void require (bool condition)
{
    if (! condition)
        std::abort();
}

// Each prefix includes its colon and space, so a bare "fehler" or an empty reason does not pass.
bool isRefusal (std::string_view reason)
{
    return reason.starts_with ("fehler: ") || reason.starts_with ("nicht_unterstuetzt: ");
}

void checkUse (const tonvik::Value<tonvik::UsedClip>& used)
{
    if (! used.known)
    {
        require (isRefusal (used.reason));
        return;
    }

    require (used.value.usedTicks >= 0);

    for (const auto& note : used.value.notes)
    {
        require (note.key >= 0 && note.key <= 127);
        require (note.duration >= 0);
        require (! note.channel || (*note.channel >= 0 && *note.channel <= 15));
    }

    // Notes and curves are known separately: a clip can give its notes and still refuse its
    // curves, here with one more text that has no prefix.
    const auto& curves = used.value.curves;
    if (! curves.known)
    {
        require (isRefusal (curves.reason) || curves.reason == "Notenausdruck nicht lesbar");
        return;
    }

    // Starts at 0, so without curves or points the second length below is 1, not 0.
    std::int64_t lastTick = 0;
    for (const auto& curve : curves.value)
        for (const auto& point : curve.points)
            lastTick = std::max (lastTick, point.time);

    // The lengths the player and the export plan pass.
    for (const auto length : { used.value.usedTicks, lastTick + 1 })
    {
        // An event must lie before the length, hence the + 1: with a last point at tick 960 the
        // length is 961 and tick 960 still fits. With usedTicks 0, no event at all may come out.
        const auto midi = tonvik::curvesToMidi (curves.value, length);
        // Comparing with < lets several events share a tick; just a step backwards fails.
        require (std::is_sorted (midi.events.begin(), midi.events.end(),
                                 [] (const auto& a, const auto& b) { return a.tick < b.tick; }));
        for (const auto& event : midi.events)
            require (event.tick >= 0 && event.tick < length && event.data1 < 128 && event.data2 < 128);
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto xml = tonvik::readXml (data, size);
    if (! xml.root)
        return 0;

    const auto checked = tonvik::readDawProject (*xml.root);
    if (! checked.project)
        return 0;

    for (const auto& use : tonvik::listUses (*checked.project))
    {
        // An unknown start does not end the checks: both reads below still run for that use.
        require (use.start.known || isRefusal (use.start.reason));
        checkUse (tonvik::usedNotes (*checked.project, use.location));
        checkUse (tonvik::usedNotesSwitchedOn (*checked.project, use.location));
    }

    return 0;
}
