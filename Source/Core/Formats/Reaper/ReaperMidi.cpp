/*
 * Reads an inline MIDI block line by line into notes and curves, turning tick deltas into quarter
 * notes. readMidi checks the header, keeps the running time and hands each MIDI event to
 * readEvent, which sorts it by status byte. EventReader holds what spans several lines: the notes
 * still waiting for their end and the curve whose last point an "ENV" line may still shape. finish
 * has to run after the last line, since it counts the unended notes and removes bent curves.
 */
#include "Core/Formats/Reaper/ReaperMidi.h"

#include "Core/Bytes/HexDigit.h"
#include "Core/Music/MidiValues.h"

#include <cerrno>
#include <cstdlib>
#include <locale.h>
#include <map>
#include <string_view>
#include <tuple>

namespace tonvik::reaper
{
namespace
{
std::string lineText (const Token& token)
{
    return "line " + std::to_string (token.line) + ": ";
}

bool isMidiEvent (std::string_view name) noexcept
{
    return name == "E" || name == "e" || name == "Em" || name == "em";
}

bool isExtendedEvent (std::string_view name) noexcept
{
    return name == "X" || name == "x" || name == "Xm" || name == "xm";
}

// Created once and kept for the whole run, so that parsing does not depend on the locale the
// process has set.
locale_t cLocale() noexcept
{
    static const locale_t locale = newlocale (LC_ALL_MASK, "C", static_cast<locale_t> (nullptr));
    return locale;
}

/** Value `index` as a hexadecimal byte; on failure `error` names the line and 0 comes back. */
std::int32_t hexByte (const Token& event, std::size_t index, std::string& error)
{
    if (index >= event.values.size())
    {
        error = lineText (event) + "MIDI byte is missing";
        return 0;
    }
    // The common case needs no locale or errno: "5A" gives 5 * 16 + 10 = 90. When either character
    // is no hex digit, the text falls through to the strict parse below.
    const auto& text = event.values[index];
    // Bytes are written as two digits; strtol is only needed for the rarer spellings.
    if (text.size() == 2)
        if (const auto high = hexDigitValue (text[0]), low = hexDigitValue (text[1]); high >= 0 && low >= 0)
            return high * 16 + low;
    char* end = nullptr;
    errno = 0;
    const long value = strtol_l (text.c_str(), &end, 16, cLocale());
    // The whole text must be consumed: an empty text leaves end at the start, and trailing
    // characters leave it short of the end. The range test then keeps the result within one byte.
    if (end == text.c_str() || end != text.c_str() + text.size() || errno == ERANGE || value < 0 || value > 255)
    {
        error = lineText (event) + "MIDI byte is invalid";
        return 0;
    }
    return static_cast<std::int32_t> (value);
}

// A note-on that has not met its end yet. The muted flag is taken from the note-on, because the
// line that ends the note has no say in it.
struct OpenNote
{
    double start = 0.0;
    std::int32_t velocity = 0;
    bool muted = false;
};

/** The events read so far and where the next point goes. */
class EventReader
{
public:
    explicit EventReader (MidiData& d) : data (d) {}

    void addPoint (std::string_view kind, std::int32_t channel, std::int32_t controller, std::int32_t raw, bool fourteenBits,
                   double time)
    {
        auto value = fourteenBits ? midi14ToNormalized (raw)
                                  : raw >= 0 && raw <= 127 ? std::optional<std::string> (midi7NormalizedText (raw)) : std::nullopt;
        if (! value)
        {
            ++data.skippedEvents;
            return;
        }
        // A new key is given the index that the curve pushed just below will have, so nothing may
        // be added to data.curves in between. Indexes are stored because growing the vector moves
        // its curves.
        const auto [found, added] = curveIndex.try_emplace ({ std::string (kind), channel, controller }, data.curves.size());
        if (added)
        {
            MidiCurve curve;
            curve.kind = std::string (kind);
            curve.channel = channel;
            curve.controller = controller;
            data.curves.push_back (std::move (curve));
        }
        lastCurve = found->second;
        data.curves[found->second].points.push_back ({ time, std::move (*value), "hold" });
    }

    void startNote (std::int32_t channel, std::int32_t key, double time, std::int32_t velocity, bool muted)
    {
        // Channel and key share one number: channel 1, key 60 gives 1 * 128 + 60 = 188. This stays
        // unique because readEvent lets no key above 127 through. A second note-on for the same
        // key joins the first instead of replacing it.
        open[channel * 128 + key].push_back ({ time, velocity, muted });
    }

    // Ends every note waiting on this channel and key at once, in the order they started. An end
    // without a start changes nothing and is not counted.
    void endNotes (std::int32_t channel, std::int32_t key, double time, std::optional<std::int32_t> release)
    {
        const auto waiting = open.find (channel * 128 + key);
        if (waiting == open.end())
            return;
        for (const auto& note : waiting->second)
        {
            if (note.muted)
                ++data.mutedNotes;
            else if (time < note.start)
                ++data.skippedEvents; // a negative delta ended it before it began: no length to give it
            else
                data.notes.push_back ({ note.start, time - note.start, channel, key, note.velocity, release });
        }
        open.erase (waiting);
    }

    void shapeLastPoint (const Token& line)
    {
        // lastCurve is set only while the line before, apart from other "ENV" lines, added a
        // point. After a muted or skipped event the shape is therefore ignored instead of bending
        // an older point.
        if (! lastCurve || line.values.empty())
            return;
        auto& curve = data.curves[*lastCurve];
        // "1" makes the point linear and "0" keeps the default "hold". Any other shape marks the
        // whole curve, which finish then removes.
        if (line.values.front() == "1")
            curve.points.back().interpolation = "linear";
        else if (line.values.front() != "0")
            curve.bent = true;
    }

    void forgetLastCurve() noexcept { lastCurve.reset(); }

    void finish()
    {
        // Notes without an end have no length, so they are counted and dropped. A muted note that
        // never ended is counted here and not among the muted ones.
        for (const auto& [slot, notes] : open)
            data.openNotes += static_cast<std::int32_t> (notes.size());
        open.clear();
        const auto before = data.curves.size();
        // Removal shifts the indexes held in curveIndex and lastCurve, so the reader must not take
        // further events after this.
        std::erase_if (data.curves, [] (const MidiCurve& curve) { return curve.bent; });
        data.bentCurves = static_cast<std::int32_t> (before - data.curves.size());
    }

private:
    MidiData& data;
    std::map<std::tuple<std::string, std::int32_t, std::int32_t>, std::size_t> curveIndex;
    std::map<std::int32_t, std::vector<OpenNote>> open;
    std::optional<std::size_t> lastCurve;
};

/** One "E" line at `time`; false when one of its bytes is unusable. */
bool readEvent (const Token& event, bool muted, double time, EventReader& reader, MidiData& data, std::string& error)
{
    // Value 0 of the line is the tick delta, so the status is value 1 and the data bytes follow. A
    // status of 93 splits into type 0x90 and channel 3. The error text must be empty on entry, as
    // hexByte writes it only on failure.
    const auto status = hexByte (event, 1, error);
    if (! error.empty())
        return false;
    const auto first = hexByte (event, 2, error);
    const auto type = status & 0xF0;
    const auto channel = status & 0x0F;

    // These two types carry a single data byte, so they are settled before value 3 is read, which
    // would otherwise fail as missing.
    if (type == 0xC0 || type == 0xD0)
    {
        if (! error.empty())
            return false;
        if (type == 0xC0)
            ++data.skippedEvents;
        else if (muted)
            ++data.mutedEvents;
        else if (first > 127)
            ++data.skippedEvents;
        else
            reader.addPoint ("channelPressure", channel, -1, first, false, time);
        return true;
    }

    // When both data bytes are bad, the second one's text stands.
    const auto second = hexByte (event, 3, error);
    if (! error.empty())
        return false;

    // All notes off on channel 0 is written by REAPER itself at the end of every item.
    if (status == 0xB0 && first == 0x7B && second == 0)
        return true;

    // A note-on with velocity 0 ends notes like a note-off but passes no release. The muted flag
    // matters only for a start; a muted end still closes its note.
    if (type == 0x80 || type == 0x90)
    {
        if (first > 127 || second > 127)
            ++data.skippedEvents;
        else if (type == 0x90 && second > 0)
            reader.startNote (channel, first, time, second, muted);
        else
            reader.endNotes (channel, first, time, type == 0x80 ? std::optional<std::int32_t> (second) : std::nullopt);
        return true;
    }

    // Pitch bend sends its low seven bits first: bytes 00 40 give 64 * 128 + 0 = 8192. It has no
    // controller number, so -1 fills that place in the curve's key.
    if (type == 0xA0 || type == 0xB0 || type == 0xE0)
    {
        if (muted)
            ++data.mutedEvents;
        else if (first > 127 || second > 127)
            ++data.skippedEvents;
        else if (type == 0xA0)
            reader.addPoint ("polyPressure", channel, first, second, false, time);
        else if (type == 0xB0)
            reader.addPoint ("channelController", channel, first, second, false, time);
        else
            reader.addPoint ("pitchBend", channel, -1, second * 128 + first, true, time);
        return true;
    }

    // System messages and statuses below 0x80 end up here, though only after both data bytes were
    // readable.
    ++data.skippedEvents;
    return true;
}
} // namespace

bool readMidi (const Token& source, MidiData& data, std::string& error)
{
    const auto* header = entry (source, "HASDATA");
    if (header == nullptr || header->values.size() < 3 || header->values[0] != "1" || header->values[2] != "QN")
    {
        error = lineText (source) + "HASDATA QN is missing";
        return false;
    }
    std::string failure;
    data.ppq = truncatedInt32 (number (*header, 1, failure));
    if (! failure.empty())
    {
        error = std::move (failure);
        return false;
    }
    if (data.ppq <= 0)
    {
        error = lineText (*header) + "PPQ is invalid";
        return false;
    }
    if (const auto* pool = entry (source, "POOLEDEVTS"); pool != nullptr && ! pool->values.empty())
        data.pool = pool->values.front();

    EventReader reader (data);
    double ticks = 0.0;
    for (const auto& line : source.children)
    {
        // Must come before forgetLastCurve, because an "ENV" line refers to the point added by the
        // event above it.
        if (line.name == "ENV")
        {
            reader.shapeLastPoint (line);
            continue;
        }
        reader.forgetLastCurve();
        const bool midi = isMidiEvent (line.name);
        if (! midi && ! isExtendedEvent (line.name))
            continue;

        // Deltas add up over plain and extended events alike, so an extended event that is left
        // out still moves the time. A single negative delta is accepted as long as the sum stays
        // at 0 or above.
        ticks += number (line, 0, failure);
        if (! failure.empty())
        {
            error = std::move (failure);
            return false;
        }
        if (ticks < 0.0)
        {
            error = lineText (line) + "MIDI time is invalid";
            return false;
        }
        const double time = ticks / data.ppq;
        // Overwritten by each event line, including skipped ones, so a closing all-notes-off sets
        // the length even though it adds no note. With 960 ticks per quarter, an end at tick 3840
        // gives 4.0.
        data.length = time;

        if (! midi)
        {
            ++data.skippedEvents;
            continue;
        }
        if (! readEvent (line, line.name.back() == 'm', time, reader, data, failure))
        {
            error = std::move (failure);
            return false;
        }
    }
    reader.finish();
    return true;
}

bool hasEvents (const Token& source) noexcept
{
    for (const auto& line : source.children)
        if (isMidiEvent (line.name) || isExtendedEvent (line.name))
            return true;
    return false;
}
} // namespace tonvik::reaper
