/*
 * Cuts a phrase timed in beats down to a short stretch in seconds. The tempo and the upper limit
 * are settled first, then usable notes become absolute seconds and are sorted, and from them the
 * window's start and length are chosen. A last pass clips each note and writes it both in seconds
 * and in beats, so equal indexes in the two lists mean the same note. The built-in phrase has the
 * same note type as the window's input and can take the same path.
 */
#include "Plugins/Preview/PreviewNotesWindow.h"

#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Music/Ticks.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace tonvik
{
namespace
{
// A usable note in seconds from the phrase's beginning, not yet from the window's. The original
// velocity travels along so that the beat list can return it unchanged.
struct TimedNote
{
    double start = 0, end = 0;
    int note = 0, velocity = 0;
    std::optional<tonvik::NoteValue> velocityText;
};

// Zero and negative values fall back too, which keeps the divisions by tempo and denominator away
// from 0.
double positiveOr (const std::string& text, double fallback)
{
    const auto value = readFiniteDouble (text);
    return value && *value > 0 ? *value : fallback;
}

std::optional<int> noteNumber (const std::string& text)
{
    int value = 0;
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars (text.data(), end, value, 10);
    // The whole text must be the number: "60.5" stops at the point, and "+60" is no number to
    // from_chars.
    if (text.empty() || ec != std::errc() || ptr != end || value < 0 || value > 127)
        return std::nullopt;
    return value;
}

struct DemoRow
{
    double beat, length;
    int note, velocity;
};

// Start and length are in beats, velocity is MIDI. The rows are not in time order;
// previewNotesWindow sorts. The last chord ends at beat 31.9, which rounds up to 32 beats in 4/4.
constexpr DemoRow demoRows[] = {
    { 0, 0.4, 33, 104 },   { 4, 0.4, 29, 104 },   { 8, 0.45, 48, 92 },   { 0.5, 0.4, 33, 104 }, { 4.5, 0.4, 29, 104 },
    { 8.5, 0.45, 52, 92 }, { 1, 0.4, 45, 104 },   { 5, 0.4, 41, 104 },   { 9, 0.45, 55, 92 },   { 1.5, 0.4, 33, 104 },
    { 5.5, 0.4, 29, 104 }, { 9.5, 0.45, 60, 92 }, { 2, 0.4, 36, 104 },   { 6, 0.4, 33, 104 },   { 10, 0.45, 64, 92 },
    { 2.5, 0.4, 33, 104 }, { 6.5, 0.4, 29, 104 }, { 10.5, 0.45, 67, 92 }, { 3, 0.4, 40, 104 },  { 7, 0.4, 36, 104 },
    { 11, 0.45, 72, 92 },  { 3.5, 0.4, 33, 104 }, { 7.5, 0.4, 29, 104 }, { 11.5, 0.45, 76, 92 }, { 12, 0.9, 79, 96 },
    { 13, 0.45, 74, 96 },  { 13.5, 0.45, 71, 96 }, { 14, 0.9, 67, 96 },  { 15, 0.45, 71, 96 },  { 15.5, 0.45, 74, 96 },
    { 16, 7.9, 33, 80 },   { 16, 7.9, 45, 80 },   { 16, 7.9, 52, 80 },   { 16, 7.9, 57, 80 },   { 16, 7.9, 60, 80 },
    { 16, 7.9, 64, 80 },   { 16, 7.9, 69, 80 },   { 24, 7.9, 29, 80 },   { 24, 7.9, 41, 80 },   { 24, 7.9, 48, 80 },
    { 24, 7.9, 57, 80 },   { 24, 7.9, 60, 80 },   { 24, 7.9, 67, 80 },   { 24, 7.9, 72, 80 },
};
} // namespace

std::vector<Note> demoPhrase()
{
    std::vector<Note> notes;
    notes.reserve (std::size (demoRows));
    for (const auto& row : demoRows)
    {
        // Velocity becomes a fraction of 1 here: 104 / 127 is about 0.819.
        const auto time = plainNumberText (row.beat), duration = plainNumberText (row.length), key = plainNumberText (row.note),
                   velocity = plainNumberText (row.velocity / 127.0);
        if (! time || ! duration || ! key || ! velocity)
            continue;
        Note note;
        note.time = *time;
        note.duration = *duration;
        note.key = *key;
        note.vel = *velocity;
        notes.push_back (std::move (note));
    }
    return notes;
}

PreviewNotesWindowResult previewNotesWindow (const std::vector<Note>& notes, const std::string& tempoText, const std::string& numeratorText,
                                             const std::string& denominatorText, std::optional<double> loopLength, const std::string& loopUnit)
{
    auto tempo = positiveOr (tempoText, 120);
    const auto numerator = positiveOr (numeratorText, 4), denominator = positiveOr (denominatorText, 4);

    PreviewNotesWindowResult result;
    // 4/4 at 120 BPM gives 8 * 4 * 4 / 4 * 60 / 120 = 16 s, and 6/8 gives 12 s. At 40 BPM, 4/4
    // would need 48 s and is held to 40.
    const auto eightBars = 8 * numerator * 4 / denominator * 60 / tempo;
    result.limitSeconds = std::min (eightBars, maxPreviewWindowSeconds);
    bool eightBarsFit = true;
    // Extreme but finite texts can bring the product down to 0 or to NaN. The tempo is reset
    // together with the limit because each conversion below uses it.
    if (! (std::isfinite (result.limitSeconds) && result.limitSeconds > 0))
    {
        result.limitSeconds = 16;
        tempo = 120;
        eightBarsFit = false;
    }
    eightBarsFit = eightBarsFit && eightBars <= maxPreviewWindowSeconds;
    if (notes.empty())
        return result;

    std::vector<TimedNote> kept;
    kept.reserve (notes.size());
    double earliest = std::numeric_limits<double>::infinity();
    for (const auto& note : notes)
    {
        const auto startTicks = beatsToTicks (note.time), durationTicks = beatsToTicks (note.duration);
        const auto key = noteNumber (note.key.text());
        // A length of 0 is dropped here, although a notes file may hold one.
        if (! startTicks.known || ! durationTicks.known || startTicks.value < 0 || durationTicks.value <= 0 || ! key || ! note.vel)
            continue;
        const auto start = (double) startTicks.value / (double) ticksPerBeat * 60 / tempo;
        const auto end = (double) durationTicks.value / (double) ticksPerBeat * 60 / tempo + start;
        const auto velocity = noteVelocityToMidi (note.vel);
        // A very short note far into the song can lose its length to rounding; `start >= end`
        // catches that.
        if (! std::isfinite (start) || ! std::isfinite (end) || start >= end || ! velocity.known)
            continue;
        kept.push_back ({ start, end, *key, velocity.value, note.vel });
        earliest = std::min (earliest, start);
    }
    if (kept.empty())
        return result;
    // Notes that start together keep their input order. With the list ascending, the note limit
    // further down drops the latest starts.
    std::stable_sort (kept.begin(), kept.end(), [] (const TimedNote& a, const TimedNote& b) { return a.start < b.start; });

    auto bar = numerator * 4 / denominator * 60 / tempo;
    if (! (std::isfinite (bar) && bar > 0))
        bar = 2;
    // With 2 s bars and a first note at 5 s the window starts at 4 s. The 1e-9 is for a note on a
    // bar line whose quotient came out a hair too small: it would otherwise pull in a whole bar of
    // silence.
    const auto windowStart = std::floor (earliest / bar + 1e-9) * bar;

    std::optional<double> length;
    if (loopLength && std::isfinite (*loopLength) && *loopLength > 0)
    {
        // A loop of 8 beats at 120 BPM is 4 s.
        const auto seconds = loopUnit == "seconds" ? *loopLength : *loopLength * 60 / tempo;
        const auto beats = loopUnit == "seconds" ? *loopLength * tempo / 60 : *loopLength;
        if (beats >= 1.0 / 64)
            length = seconds;
    }
    if (! length)
    {
        double latest = 0;
        for (const auto& note : kept)
            latest = std::max (latest, note.end);
        // A latest end of 9.5 s, a window start of 4 s and 2 s bars give ceil (2.75) * 2 = 6 s.
        length = std::ceil (std::max (latest - windowStart, 0.0) / bar) * bar;
    }
    result.lengthSeconds = std::min (*length, result.limitSeconds);
    const auto windowEnd = windowStart + result.lengthSeconds;
    // A window shortened by its loop length or by the 40 s cap may truncate notes, but does not
    // blame the 8 bars.
    const bool fullWindow = result.lengthSeconds >= result.limitSeconds && eightBarsFit;

    for (const auto& note : kept)
    {
        if (note.start >= windowEnd)
        {
            result.truncated = true;
            result.cutAtEightBars = result.cutAtEightBars || fullWindow;
            continue;
        }
        if (note.end > windowEnd)
        {
            result.truncated = true;
            result.cutAtEightBars = result.cutAtEightBars || fullWindow;
        }
        // Tested after the window's end, so the flags above are still set for notes beyond the
        // limit.
        if (result.notes.size() >= maxPreviewWindowNotes)
        {
            result.truncated = true;
            continue;
        }
        // The 1e-9 above can put the window's start just past the first note; this keeps its time
        // from going negative.
        const auto relStart = std::max (note.start - windowStart, 0.0);
        const auto relEnd = std::min (note.end, windowEnd) - windowStart;
        const auto time = plainNumberText (relStart * tempo / 60), duration = plainNumberText ((relEnd - relStart) * tempo / 60),
                   key = plainNumberText (note.note);
        // All texts are checked before either list grows, otherwise the lists would fall out of
        // step.
        if (! time || ! duration || ! key)
            continue;
        result.notes.push_back ({ relStart, relEnd - relStart, note.note, note.velocity });
        Note beatNote;
        beatNote.time = *time;
        beatNote.duration = *duration;
        beatNote.key = *key;
        beatNote.vel = note.velocityText;
        result.beatNotes.push_back (std::move (beatNote));
        result.lastNoteEnd = std::max (result.lastNoteEnd, relEnd);
    }
    return result;
}
} // namespace tonvik
