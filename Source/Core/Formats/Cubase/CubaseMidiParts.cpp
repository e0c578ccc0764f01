/*
 * Turns one MIDI part into a "Clip" element holding its notes and, when there are any, its
 * controller curves. Times arrive in ticks, or are first converted to ticks for a linear track,
 * and are written in quarter notes. The notes go into a shared record list, while the other events
 * are grouped into one "Points" element per curve. A part that cannot become a clip is counted by
 * its reason and skipped with a true result; only an unwritable note value returns false and sets
 * the error text.
 */
#include "Core/Formats/Cubase/CubaseConversionSteps.h"

#include "Core/Formats/Cubase/CubaseTime.h"
#include "Core/Data/NoteRecords.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <optional>
#include <tuple>

namespace tonvik::cubase
{
namespace
{
constexpr double ticksPerQuarter = 480.0;
constexpr std::int32_t polyPressure = 0xA0;
constexpr std::int32_t controller = 0xB0;
constexpr std::int32_t channelPressure = 0xD0;
constexpr std::int32_t pitchBend = 0xE0;

std::optional<std::string> beats (double ticks)
{
    // 960 ticks become 2 quarter notes. An empty result means the number has no text, and the
    // callers must then leave out the point or the part.
    return shortestNumberText (ticks / ticksPerQuarter, true);
}

bool dataByte (std::int32_t value) noexcept
{
    // The cast turns a negative value into a very large one, so a single comparison checks both
    // ends of 0 to 127.
    return static_cast<std::uint32_t> (value) <= 127;
}

/** As "%f" writes it, but whatever the locale. */
std::string sixDecimals (double value)
{
    // The largest finite double has 309 digits before the point, so with sign, point and six
    // decimals it needs 317 characters and fits.
    char text[400];
    const auto written = std::to_chars (text, text + sizeof (text), value, std::chars_format::fixed, 6);
    return written.ec == std::errc() ? std::string (text, written.ptr) : std::string {};
}

const char* expressionOf (std::int32_t status) noexcept
{
    switch (status)
    {
        case controller: return "channelController";
        case polyPressure: return "polyPressure";
        case channelPressure: return "channelPressure";
        default: return "pitchBend";
    }
}

/** One "Points" element per status, channel and number, in that order. */
std::vector<XmlNode> curves (const CubasePart& part, std::int64_t& dropped)
{
    using CurveKey = std::tuple<std::int32_t, std::int32_t, std::int32_t>;
    // The map holds pointers into the part's events, so the part must stay unchanged while the
    // curves are built. Its key order also fixes the order of the result.
    std::map<CurveKey, std::vector<const CubaseMidiEvent*>> lists;

    for (const auto& event : part.events)
    {
        const bool numbered = event.status == polyPressure || event.status == controller;
        // Channel pressure carries its value in the first data byte, so its second is not checked.
        if (! dataByte (event.data1) || (event.status != channelPressure && ! dataByte (event.data2)))
        {
            ++dropped;
            continue;
        }
        // Channel pressure and pitch bend have no number, so -1 gathers all such events of a
        // channel into one curve.
        lists[{ event.status, event.channel, numbered ? event.data1 : -1 }].push_back (&event);
    }

    std::vector<XmlNode> result;
    for (auto& [key, events] : lists)
    {
        const auto [status, channel, number] = key;
        // The stable sort leaves events at the same time in their stored order, so the later one
        // still comes last.
        std::stable_sort (events.begin(), events.end(), [] (const auto* a, const auto* b) { return a->time < b->time; });

        XmlNode target = xmlElement ("Target", { { "channel", std::to_string (channel) } });
        if (status == controller)
            target.attributes.emplace_back ("controller", std::to_string (number));
        else if (status == polyPressure)
            target.attributes.emplace_back ("key", std::to_string (number));
        target.attributes.emplace_back ("expression", expressionOf (status));

        // Built in place: a part may hold thousands of points, and a list of their texts to copy
        // from would copy each twice.
        XmlNode points ("Points");
        points.children.reserve (events.size() + 1);
        points.children.push_back (std::move (target));
        for (const auto* event : events)
        {
            // A bend joins two 7-bit halves with the second byte as the high one: data1 0 and
            // data2 64 give 64 * 128 + 0 = 8192, the middle of the 14-bit range.
            const auto value = status == channelPressure ? event->data1
                             : status == pitchBend       ? event->data2 * 128 + event->data1
                                                         : event->data2;
            auto time = beats (event->time);
            // Every value but a bend's is a data byte, checked above, so the made-once table has its text.
            std::optional<std::string> bendText;
            // Points either into the table or at bendText, which lives for one pass of the loop,
            // so the text is copied into the attributes before the pass ends.
            const std::string* valueText = nullptr;
            if (status != pitchBend)
                valueText = &midi7NormalizedText (value);
            else if ((bendText = midi14ToNormalized (value)))
                valueText = &*bendText;
            if (! time || valueText == nullptr)
            {
                ++dropped;
                continue;
            }
            AttributeList attributes;
            attributes.reserve (3);
            attributes.emplace_back ("time", std::move (*time));
            attributes.emplace_back ("value", *valueText);
            attributes.emplace_back ("interpolation", "hold");
            points.children.emplace_back ("RealPoint", std::move (attributes));
        }
        // The target is always the first child, so a size of 1 means that every point was dropped
        // and the curve is left out.
        if (points.children.size() > 1)
            result.push_back (std::move (points));
    }
    return result;
}
} // namespace

bool convertMidiPart (const CubaseDocument& document, const CubaseTrack& track, const CubasePart& original,
                      ConversionCounts& counts, bool& keep, std::vector<XmlNode>& clips, std::string& error)
{
    if (original.incomplete)
        ++counts.incompleteParts;

    // A part whose time base differs from its track's is not converted, only counted.
    if (original.linear != track.linear)
    {
        ++counts.linearParts;
        return true;
    }

    std::optional<CubasePart> inTicks;
    if (track.linear)
    {
        inTicks = cubaseLinearPartInTicks (document, original);
        if (! inTicks)
        {
            ++counts.linearParts;
            return true;
        }
    }
    // The reference may point into inTicks, which therefore has to live until the clip is
    // finished.
    const auto& part = inTicks ? *inTicks : original;

    std::int64_t dropped = std::int64_t { part.skippedEvents } + part.skippedObjects;

    // Curves alone make no clip.
    if (part.notes.empty())
    {
        ++counts.partsWithoutNotes;
        // Without a clip the part's events are lost too: 3 skipped objects and 5 events add 8 to
        // the count.
        counts.notCarriedOver += dropped + static_cast<std::int64_t> (part.events.size());
        return true;
    }

    // Written as a negated comparison so that NaN is refused along with zero and negative lengths;
    // infinity needs the second test.
    if (! (part.length > 0.0) || ! std::isfinite (part.length))
    {
        ++counts.invalidLengths;
        return true;
    }

    const auto time = beats (part.start);
    const auto duration = beats (part.length);
    const auto playStart = beats (part.playStartOffset);
    if (! time || ! duration || ! playStart)
    {
        ++counts.unwritableParts;
        // Of all the ways a part is skipped, this is the only one that sets the caller's flag.
        keep = true;
        return true;
    }

    XmlNode clip = xmlElement ("Clip", { { "time", *time }, { "duration", *duration } });
    if (part.playStartOffset != 0.0)
        clip.attributes.emplace_back ("playStart", *playStart);
    if (! part.name.empty())
        clip.attributes.emplace_back ("name", part.name);
    if ((part.flags & 2) != 0)
        clip.attributes.emplace_back ("enable", "false");

    auto records = std::make_shared<NoteRecords>();
    records->order = { NoteField::time, NoteField::duration, NoteField::channel, NoteField::key, NoteField::vel, NoteField::rel };
    records->notes.reserve (part.notes.size());
    for (const auto& note : part.notes)
    {
        if (note.key > 127 || note.velocity > 127)
        {
            ++counts.invalidNotes;
            continue;
        }

        // A note at tick 240 starts at 0.5 quarter notes, counted from the start of the part.
        const auto noteTime = note.time / ticksPerQuarter;
        const auto noteDuration = note.length / ticksPerQuarter;
        const auto velocity = note.velocity / 127.0;
        if (! std::isfinite (noteTime) || ! std::isfinite (noteDuration) || ! positionalExists (velocity))
        {
            error = "Note values cannot be written: " + sixDecimals (note.time) + ", " + sixDecimals (note.length);
            // Leaves before the clip is appended, so the caller's list gains nothing from this
            // part.
            return false;
        }

        auto& record = records->notes.emplace_back();
        record.setNumber (NoteField::time, noteTime);
        record.setNumber (NoteField::duration, noteDuration);
        record.setWhole (NoteField::channel, note.channel);
        record.setWhole (NoteField::key, note.key);
        record.setNumber (NoteField::vel, velocity, NoteValueForm::positional);
        // An out-of-range release velocity costs only that value: the note stays and the loss is
        // counted.
        if (note.releaseVelocity)
        {
            if (dataByte (*note.releaseVelocity))
                record.setNumber (NoteField::rel, *note.releaseVelocity / 127.0, NoteValueForm::positional);
            else
                ++dropped;
        }
    }

    XmlNode notes = xmlElement ("Notes");
    // When every note was refused, the clip is still written with an empty "Notes" element.
    if (! records->notes.empty())
        notes.noteRecords.list = std::move (records);

    // This call can raise the dropped count, so it has to come before the count is added to the
    // totals below.
    auto points = curves (part, dropped);
    if (points.empty())
    {
        clip.children.push_back (std::move (notes));
    }
    else
    {
        // The clip gets a single content child: the notes alone, or a "Lanes" element with the
        // notes first and the curves after them.
        XmlNode lanes = xmlElement ("Lanes");
        lanes.children.reserve (points.size() + 1);
        lanes.children.push_back (std::move (notes));
        for (auto& curve : points)
            lanes.children.push_back (std::move (curve));
        clip.children.push_back (std::move (lanes));
    }

    counts.notCarriedOver += dropped;
    clips.push_back (std::move (clip));
    return true;
}
} // namespace tonvik::cubase
