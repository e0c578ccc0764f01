/*
 * Turns one note entry of the song archive into notes and curves. readNotes looks at the first
 * bytes: a byte order mark or '<' sends the entry to readNotesXml, and the rest is taken as
 * UBJSON. For UBJSON, walkNoteFile first tries a single pass over the bytes; only when it calls
 * the file unusual is the value tree built and read, and that second reading also words the
 * errors. Both UBJSON paths put a note to the same tests and share readEnvelopes, so a change to
 * one path must be made in the other. Rejected notes and curves are counted, not treated as
 * failures.
 */
#include "Core/Formats/StudioOne/StudioOneNotes.h"

#include "Core/Formats/StudioOne/StudioOneXml.h"
#include "Core/Formats/StudioOne/Ubjson.h"
#include "Core/Music/MidiValues.h"
#include "Core/Bytes/NumberText.h"
#include "Core/Data/XmlReader.h"
#include "Core/Bytes/ZipReader.h"

#include <array>
#include <charconv>
#include <cmath>

namespace tonvik::studioone_internal
{
namespace
{
using Kind = UbjsonValue::Kind;

// NaN and infinity become no value, so later tests need only ask whether a number is present and
// in range.
std::optional<double> finite (std::optional<double> number)
{
    return number && std::isfinite (*number) ? number : std::nullopt;
}

// Takes the null pointer that stands for an absent member, so an absent member and a non-finite
// number both end as no value.
std::optional<double> finiteNumber (const UbjsonValue* value)
{
    return value != nullptr ? finite (value->asNumber()) : std::nullopt;
}

// Accepts whole numbers from 0 to 127: 60.0 passes, 60.5 and 128 do not. NaN fails the first
// comparison and infinity the range, so callers may pass a pitch that has not gone through finite.
// The later cast to int32 loses nothing on an accepted value.
bool validPitch (std::optional<double> pitch)
{
    return pitch && *pitch >= 0 && *pitch <= 127 && *pitch == std::floor (*pitch);
}

// Velocity is on a scale of 0 to 1 here, with both ends accepted, so a velocity of 0 still makes a
// note.
bool validVelocity (std::optional<double> velocity)
{
    return velocity && *velocity >= 0 && *velocity <= 1;
}

/** 0 to 127 a controller, 128 pitch bend, 129 channel pressure; nothing for any other identity. */
std::optional<int> curveNumber (const UbjsonValue* identity)
{
    constexpr std::string_view prefix = "Control/";
    if (identity == nullptr || identity->kind != Kind::string || identity->text.compare (0, prefix.size(), prefix) != 0)
        return std::nullopt;
    const auto digits = std::string_view (identity->text).substr (prefix.size());
    int number = 0;
    // allDigits is asked first because from_chars alone would read "12x" as 12 and accept a
    // leading minus. A digit run too long for an int gives an error code. So "Control/128" yields
    // 128, while "Control/" and "Control/130" yield nothing.
    if (digits.empty() || ! allDigits (digits)
        || std::from_chars (digits.data(), digits.data() + digits.size(), number).ec != std::errc() || number > 129)
        return std::nullopt;
    return number;
}

/** The point value as a MIDI controller or pitch-bend value would carry it. */
std::optional<double> quantised (double value, bool pitchBend)
{
    // Rounds to the nearest step of the MIDI resolution. A controller value of 0.5 gives 63.5,
    // which std::round takes to step 64. The caller passes only values from 0 to 1, so the product
    // fits the integer.
    const auto steps = pitchBend ? 16383.0 : 127.0;
    const auto step = static_cast<std::int32_t> (std::round (value * steps));
    // The result is parsed from the helper's text instead of being divided here, so a point equals
    // what reading that text back gives.
    const auto text = pitchBend ? midi14ToNormalized (step) : midi7ToNormalized (step);
    return text ? readFiniteDouble (*text) : std::nullopt;
}

// Adds a curve for each envelope that keeps at least one point. Losses add to curveCount by
// different amounts: one for a list that is not an array, one for an envelope without usable
// identity or events, and one for each dropped point. An envelope that loses all its points adds
// one more, so three bad points count 4 and an empty events array counts 1.
void readEnvelopes (const UbjsonValue& envelopes, std::vector<StudioOneCurve>& curves, std::int64_t& curveCount)
{
    if (envelopes.kind != Kind::array)
    {
        ++curveCount;
        return;
    }
    for (const auto& envelope : envelopes.items)
    {
        const auto number = envelope.kind == Kind::object ? curveNumber (envelope.find ("identity")) : std::nullopt;
        const auto* events = envelope.find ("events");
        if (! number || events == nullptr || events->kind != Kind::array)
        {
            ++curveCount;
            continue;
        }
        StudioOneCurve curve;
        curve.expression = *number == 128 ? "pitchBend" : *number == 129 ? "channelPressure" : "channelController";
        // -1 marks a curve that has no controller number.
        curve.controller = *number < 128 ? *number : -1;
        for (const auto& event : events->items)
        {
            const auto value = event.kind == Kind::object ? finiteNumber (event.find ("value")) : std::nullopt;
            const auto* startValue = event.find ("start");
            // A missing start means position 0, but a start that is present without a finite
            // number drops the point. Values outside 0 to 1 are dropped too, not clamped.
            const auto start = startValue != nullptr ? finiteNumber (startValue) : std::optional<double> (0.0);
            const auto kept = value && *value >= 0 && *value <= 1 && start ? quantised (*value, *number == 128) : std::nullopt;
            if (! kept)
            {
                ++curveCount;
                continue;
            }
            curve.points.push_back ({ *start, *kept });
        }
        if (curve.points.empty())
            ++curveCount;
        else
            curves.push_back (std::move (curve));
    }
}
// Outcome of the direct pass. After read, notes and curves have been added; after notMusical,
// timeFormat was not 2 and nothing was added; after unusual, the caller has to begin again with
// the tree reading.
enum class Walked
{
    read,
    notMusical,
    unusual
};

/** An event object's members readNotes takes, each the first of its name. */
struct EventFields
{
    // The enumerators index the fields array, so their order must match the order of its entries.
    enum Name
    {
        start,
        length,
        pitch,
        velocity,
        mute
    };

    // seen is kept apart from value because a member can be present without giving a number: a
    // start that was seen but is empty spoils the note, while an unseen start means 0.
    struct Field
    {
        std::string_view name;
        bool seen = false;
        std::optional<double> value;
    };

    std::array<Field, 5> fields { { { "start", false, {} }, { "length", false, {} }, { "pitch", false, {} }, { "velocity", false, {} }, { "mute", false, {} } } };

    const Field& operator[] (Name name) const { return fields[name]; }
};

// Reads members up to the closing brace; the caller has already consumed the opening one. False
// makes the whole file unusual.
bool walkEvent (UbjsonWalk& walk, EventFields& event)
{
    for (std::uint8_t next = 0;;)
    {
        std::string_view name;
        if (! walk.marker (next))
            return false;
        if (next == '}')
            return true;
        if (! walk.key (next, name) || ! walk.marker (next))
            return false;
        std::optional<double> ignored;
        // Every member must be walked to get past it, so unknown names and repeats write to
        // ignored. seen is set before the value is read, so a first member without a number is not
        // replaced by a later one.
        auto* into = &ignored;
        for (auto& field : event.fields)
            if (! field.seen && field.name == name)
            {
                field.seen = true;
                into = &field.value;
                break;
            }
        if (! walk.number (next, 3, *into))
            return false;
    }
}

/** The common note file read straight from its bytes, without building its values: the notes
    come out as the tree's reading would give them. Anything else (a fault, a missing or odd
    events list) is left to that reading, with nothing added. */
Walked walkNoteFile (const std::vector<std::uint8_t>& data, std::vector<StudioOneNote>& notes, std::vector<StudioOneCurve>& curves,
                     std::int64_t& curveCount, std::int64_t& noteCount)
{
    UbjsonWalk walk (data.data(), data.size());
    const auto firstNote = notes.size();
    // Cuts off the notes added by this call before handing over, since the tree reading appends
    // them again from the first event and would double them. Notes that were in the vector earlier
    // stay.
    const auto unusual = [&]
    {
        notes.resize (firstNote);
        return Walked::unusual;
    };
    std::optional<double> format;
    // Held back until the end because timeFormat may follow the envelopes in the file, and no
    // curve may be added before the format is known.
    std::optional<UbjsonValue> envelopes;
    bool formatSeen = false, eventsSeen = false;
    // Kept local so that bad notes are not counted twice when the tree reading takes over.
    std::int64_t invalid = 0;
    std::uint8_t next = 0;
    if (! walk.marker (next) || next != '{')
        return unusual();
    for (;;)
    {
        if (! walk.marker (next))
            return unusual();
        if (next == '}')
            break;
        std::string_view name;
        if (! walk.key (next, name) || ! walk.marker (next))
            return unusual();
        if (name == "timeFormat" && ! formatSeen)
        {
            formatSeen = true;
            if (! walk.number (next, 1, format))
                return unusual();
        }
        else if (name == "events" && ! eventsSeen)
        {
            eventsSeen = true;
            if (next != '[')
                return unusual();
            for (;;)
            {
                if (! walk.marker (next))
                    return unusual();
                if (next == ']')
                    break;
                EventFields event;
                if (next != '{' || ! walkEvent (walk, event))
                    return unusual();
                const auto pitch = event[EventFields::pitch].value;
                const auto velocity = finite (event[EventFields::velocity].value);
                const auto noteLength = finite (event[EventFields::length].value);
                const auto& startField = event[EventFields::start];
                const auto start = startField.seen ? finite (startField.value) : std::optional<double> (0.0);
                if (! validPitch (pitch) || ! validVelocity (velocity) || ! noteLength || *noteLength <= 0 || ! start)
                {
                    ++invalid;
                    continue;
                }
                // Comparing an empty optional with 1.0 gives false, so a missing mute, like any
                // number other than 1, leaves the note unmuted.
                notes.push_back ({ *start, *noteLength, static_cast<std::int32_t> (*pitch), *velocity, event[EventFields::mute].value == 1.0 });
            }
        }
        else if (name == "envelopes" && ! envelopes)
        {
            // emplace fills the optional at once, so it also serves as the seen flag for this
            // member.
            if (! walk.value (next, 1, envelopes.emplace()))
                return unusual();
        }
        else
        {
            std::optional<double> ignored;
            if (! walk.number (next, 1, ignored))
                return unusual();
        }
    }
    if (! walk.atEnd())
        return unusual();
    // Judged before the missing events list, so a file in another time format needs none. trunc
    // lets 2.5 pass as 2, as the tree reading does; the XML form must say exactly 2.
    if (const auto kept = finite (format); ! kept || std::trunc (*kept) != 2)
    {
        notes.resize (firstNote);
        return Walked::notMusical;
    }
    if (! eventsSeen)
        return unusual();
    noteCount += invalid;
    if (envelopes)
        readEnvelopes (*envelopes, curves, curveCount);
    return Walked::read;
}
} // namespace

// Results are appended to what the vectors hold. notMusical is set but not cleared here, so the
// caller has to pass it as false.
bool readNotes (const ZipArchiveReader& archive, const std::string& entryName, std::vector<StudioOneNote>& notes,
                std::vector<StudioOneCurve>& curves, std::int64_t& curveCount, bool& notMusical, std::int64_t& noteCount,
                std::string& error)
{
    const auto content = archive.read (entryName);
    if (! content.bytes)
    {
        error = "Studio One: note file not readable: " + entryName + " (" + content.error + ")";
        return false;
    }
    const auto& data = *content.bytes;
    // A UBJSON object begins with '{', so neither '<' nor the three bytes of a UTF-8 byte order
    // mark can open one. The size test keeps the look at data[2] inside the buffer.
    const bool byteOrderMark = data.size() > 2 && data[0] == 0xEF && data[1] == 0xBB && data[2] == 0xBF;
    if (byteOrderMark || (! data.empty() && data[0] == '<'))
        return readNotesXml (data, entryName, notes, curveCount, notMusical, noteCount, error);

    switch (walkNoteFile (data, notes, curves, curveCount, noteCount))
    {
        case Walked::read: return true;
        case Walked::notMusical: notMusical = true; return true;
        case Walked::unusual: break;
    }

    // Notes, curves and counts are as they were at the call, because the direct pass adds nothing
    // when it gives up.
    const auto read = readUbjson (data.data(), data.size());
    if (! read.value)
    {
        error = "Studio One: note file " + entryName + ": " + read.error;
        return false;
    }
    const auto& top = *read.value;
    if (top.kind != Kind::object)
    {
        error = "Studio One: note file " + entryName + " has no top-level object";
        return false;
    }
    const auto format = finiteNumber (top.find ("timeFormat"));
    if (! format || std::trunc (*format) != 2)
    {
        notMusical = true;
        return true;
    }
    const auto* events = top.find ("events");
    if (events == nullptr || events->kind != Kind::array)
    {
        error = "Studio One: note file " + entryName + " has no events";
        return false;
    }
    for (const auto& event : events->items)
    {
        if (event.kind != Kind::object)
        {
            error = "Studio One: note file " + entryName + " has an event that is not an object";
            return false;
        }
        const auto* pitchValue = event.find ("pitch");
        const auto pitch = pitchValue != nullptr ? pitchValue->asNumber() : std::nullopt;
        const auto velocity = finiteNumber (event.find ("velocity"));
        const auto noteLength = finiteNumber (event.find ("length"));
        const auto* startValue = event.find ("start");
        const auto start = startValue != nullptr ? finiteNumber (startValue) : std::optional<double> (0.0);
        if (! validPitch (pitch) || ! validVelocity (velocity) || ! noteLength || *noteLength <= 0 || ! start)
        {
            ++noteCount;
            continue;
        }
        const auto* mute = event.find ("mute");
        const auto muteNumber = mute != nullptr ? mute->asNumber() : std::nullopt;
        notes.push_back ({ *start, *noteLength, static_cast<std::int32_t> (*pitch), *velocity, muteNumber && *muteNumber == 1 });
    }
    if (const auto* envelopes = top.find ("envelopes"))
        readEnvelopes (*envelopes, curves, curveCount);
    return true;
}

// Only NoteEvent elements directly under the root become notes; other children are passed over
// without a count.
bool readNotesXml (const std::vector<std::uint8_t>& bytes, const std::string& entryName, std::vector<StudioOneNote>& notes,
                   std::int64_t& curveCount, bool& notMusical, std::int64_t& noteCount, std::string& error)
{
    const auto parsed = readXml (preprocessXml (bytes.data(), bytes.size()));
    if (! parsed.root || parsed.root->name != "MusicPerformance")
    {
        error = "Studio One: note file " + entryName + " is not readable XML";
        return false;
    }
    const auto& root = *parsed.root;
    const auto format = attrDouble (root, "timeFormat");
    if (! format || *format != 2)
    {
        notMusical = true;
        return true;
    }
    std::vector<const XmlNode*> lanes;
    collectByName (root, "EnvelopeLane", lanes);
    // Added after the time format test, so a file in another time format leaves the count alone.
    curveCount += static_cast<std::int64_t> (lanes.size());

    for (const auto& child : root.children)
    {
        if (child.name != "NoteEvent")
            continue;
        const auto pitch = attrDouble (child, "pitch");
        const auto velocity = attrDouble (child, "velocity");
        const auto noteLength = attrDouble (child, "length");
        const auto start = attrDoubleOr (child, "start", 0.0);
        if (! validPitch (pitch) || ! validVelocity (velocity) || ! noteLength || *noteLength <= 0 || ! start)
        {
            ++noteCount;
            continue;
        }
        notes.push_back ({ *start, *noteLength, static_cast<std::int32_t> (*pitch), *velocity, attrIsOne (child, "mute") });
    }
    return true;
}
} // namespace tonvik::studioone_internal
