#include "Export/Reaper/ReaperMidiSource.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <cmath>

namespace
{
constexpr double ticksPerBeat = 960;

struct Event
{
    std::int64_t tick = 0;
    std::int32_t status = 0;
    std::int32_t data1 = 0;
    std::int32_t data2 = 0;
    bool muted = false;
};

bool isNoteOff (const Event& event)
{
    return (event.status & 0xF0) == 0x80;
}

/** Whole ticks, halves away from zero; nothing for a position that is no number or too far out. */
std::optional<std::int64_t> tickAt (double beats)
{
    const auto rounded = std::round (beats * ticksPerBeat);

    if (! std::isfinite (rounded) || std::fabs (rounded) > 9.0e18)
        return std::nullopt;

    return static_cast<std::int64_t> (rounded);
}

/** The hex digits of a MIDI byte at `at`; past the end of what was written. */
char* putHex (char* at, std::int32_t value)
{
    static constexpr char digits[] = "0123456789abcdef";

    if (value >= 0 && value <= 0xFF)
    {
        *at++ = digits[value >> 4];
        *at++ = digits[value & 0xF];
        return at;
    }

    for (const auto c : hexByte (value))
        *at++ = c;

    return at;
}
} // namespace

std::string hexByte (std::int32_t value)
{
    static constexpr char digits[] = "0123456789abcdef";
    auto rest = static_cast<std::uint32_t> (value);
    std::string text;

    do
    {
        text.insert (text.begin(), digits[rest & 0xF]);
        rest >>= 4;
    } while (rest != 0);

    if (text.size() < 2)
        text.insert (text.begin(), '0');

    return text;
}

std::string makeMidiSource (const std::vector<tonvikExport::Note>& notes, std::int32_t& notesWritten, double* endBeat,
                            double startBeat, bool itemMuted)
{
    std::vector<const tonvikExport::Note*> pointers;
    pointers.reserve (notes.size());

    for (const auto& note : notes)
        pointers.push_back (&note);

    std::string text;
    appendMidiSource (text, pointers, notesWritten, endBeat, startBeat, itemMuted);
    return text;
}

void appendMidiSource (std::string& text, std::span<const tonvikExport::Note* const> notes, std::int32_t& notesWritten, double* endBeat,
                       double startBeat, bool itemMuted)
{
    std::vector<Event> events;
    events.reserve (notes.size() * 2);
    std::int64_t lastEnd = 0;

    for (const auto* each : notes)
    {
        const auto& note = *each;
        const auto startTick = tickAt (note.start - startBeat);
        const auto endTick = tickAt (note.start + note.length - startBeat);

        if (! startTick || ! endTick || *startTick < 0 || *endTick <= *startTick)
            continue;

        const bool muted = note.muted && ! itemMuted;
        events.push_back ({ *startTick, 0x90 | note.channel, note.pitch, note.velocity, muted });
        events.push_back ({ *endTick, 0x80 | note.channel, note.pitch, 0, muted });
        lastEnd = std::max (lastEnd, *endTick);
    }

    // A note ending where the next one on its key begins must be released before it sounds again.
    const auto earlier = [] (const Event& a, const Event& b) { return a.tick != b.tick ? a.tick < b.tick : isNoteOff (a) && ! isNoteOff (b); };

    if (! std::is_sorted (events.begin(), events.end(), earlier))
        std::stable_sort (events.begin(), events.end(), earlier);

    text += "      <SOURCE MIDI\n        HASDATA 1 960 QN\n        IGNTEMPO 0\n";
    text.reserve (text.size() + events.size() * 24 + 48);
    std::int64_t previous = 0;

    // One event line is built in place: eight blanks, "Em", a 64-bit number and three values
    // of at most eight hex digits each fit in it.
    char line[80];

    for (const auto& event : events)
    {
        char* at = std::copy_n (event.muted ? "        Em " : "        E ", event.muted ? 11 : 10, line);
        at = std::to_chars (at, line + 40, event.tick - previous).ptr;
        *at++ = ' ';
        at = putHex (at, event.status);
        *at++ = ' ';
        at = putHex (at, event.data1);
        *at++ = ' ';
        at = putHex (at, event.data2);
        *at++ = '\n';
        text.append (line, at);
        previous = event.tick;

        if ((event.status & 0xF0) == 0x90)
            ++notesWritten;
    }

    text += "        E ";
    text += std::to_string (lastEnd - previous);
    text += " b0 7b 00\n      >\n";

    if (endBeat != nullptr)
        *endBeat = static_cast<double> (lastEnd) / ticksPerBeat;
}
