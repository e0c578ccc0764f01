#include "Library/Writing/UsedNotePackets.h"

#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"

#include <algorithm>
#include <limits>

namespace tonvik
{
namespace
{
using packet::Cursor;
using packet::Frame;

using packet::smallestEntry;
using packet::smallestPoint;
using packet::textTooLong;
using packet::tooManyPoints;

constexpr std::size_t smallestCurve = 2 + 4 * 1 + 4 + packet::minimumBytes;

/** A stored field read as a whole decimal number from 0 to `high`: an optional minus and
    digits, nothing else, within 64 bits ("-0" is 0). -1 for anything else. */
template <std::uint64_t high>
std::int64_t storedNumber (const std::uint8_t* text, std::size_t size) noexcept
{
    static_assert (high <= std::uint64_t (std::numeric_limits<std::int64_t>::max()));
    const bool negative = size > 0 && text[0] == '-';
    std::size_t i = negative ? 1 : 0;
    if (i == size)
        return -1;
    std::uint64_t value = 0;
    for (; i < size; ++i)
    {
        const auto digit = std::uint64_t (text[i]) - '0';
        if (digit > 9 || value > high / 10)
            return -1;
        value = value * 10 + digit;
        if (value > high)
            return -1;
    }
    return negative && value != 0 ? -1 : std::int64_t (value);
}

/** One text field of a notes record: its bytes stay in the packet. */
struct StoredField
{
    const std::uint8_t* text = nullptr;
    std::size_t size = 0;
};

bool isBlank (char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

/** A tick time read the lenient way of C's strtoll: leading blanks and a sign are accepted and
    reading stops at the first non-digit; no digit at all, or overflow, fails. */
std::optional<std::int64_t> leadingTicks (const std::string& text)
{
    std::size_t i = 0;
    while (i < text.size() && isBlank (text[i]))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';

    const std::uint64_t limit = negative ? std::uint64_t (std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t (std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    {
        const auto digit = std::uint64_t (text[i] - '0');
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    if (digits == 0)
        return std::nullopt;
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t (magnitude);
    return std::int64_t (magnitude);
}

std::vector<ExpressionPoint> asExpressionPoints (const std::vector<UsedPoint>& points)
{
    std::vector<ExpressionPoint> converted;
    converted.reserve (points.size());
    for (const auto& point : points)
        converted.push_back ({ std::to_string (point.time), point.value, point.interpolation });
    return converted;
}

std::string writeUsedExpressions (const UsedExpressions& used, std::vector<std::uint8_t>& out)
{
    packet::putHeader (out, "TVUE", (std::uint32_t) used.notes.size());

    for (const auto& note : used.notes)
    {
        if (! packet::putText (out, note.rel))
            return textTooLong;
        packet::putU8 (out, (std::uint8_t) note.expressions.size());

        for (const auto& expression : note.expressions)
        {
            if (expression.expression.empty())
                return "empty expression";
            if (! packet::putText (out, expression.expression) || ! packet::putText (out, expression.unit))
                return textTooLong;
            packet::putU32 (out, (std::uint32_t) expression.points.size());

            for (const auto& point : expression.points)
                if (! packet::putText (out, std::to_string (point.time)) || ! packet::putText (out, point.value)
                    || ! packet::putText (out, point.interpolation))
                    return textTooLong;
        }
    }

    packet::putU32 (out, (std::uint32_t) used.curves.size());
    std::vector<std::uint8_t> curvePacket;
    for (const auto& curve : used.curves)
    {
        if (curve.expression.empty())
            return "empty curve expression";
        if (! packet::putText (out, curve.expression) || ! packet::putText (out, curve.channel)
            || ! packet::putText (out, curve.controller) || ! packet::putText (out, curve.key)
            || ! packet::putText (out, curve.unit))
            return textTooLong;

        if (auto error = packCurvePoints (asExpressionPoints (curve.points), curvePacket); ! error.empty())
            return error;
        if (curvePacket.size() > std::numeric_limits<std::uint32_t>::max())
            return "curve packet is too large";
        packet::putU32 (out, (std::uint32_t) curvePacket.size());
        out.insert (out.end(), curvePacket.begin(), curvePacket.end());
    }

    packet::putChecksum (out);
    return {};
}

/** One curve record of a "TVUE" packet; false at the first thing that does not read. */
bool readCurve (Cursor& cursor, std::uint64_t& points, UsedClipCurve& curve)
{
    std::uint32_t size = 0;
    if (! cursor.requiredText (curve.expression) || ! cursor.optionalText (curve.channel)
        || ! cursor.optionalText (curve.controller) || ! cursor.optionalText (curve.key)
        || ! cursor.optionalText (curve.unit) || ! cursor.u32 (size) || size > cursor.left())
        return false;

    std::vector<ExpressionPoint> read;
    if (! unpackCurvePoints (cursor.here(), size, read).empty())
        return false;
    points += read.size();
    if (points > packet::maxRecords)
        return false;

    curve.points.reserve (read.size());
    for (auto& point : read)
    {
        const auto time = leadingTicks (point.time);
        if (! time.has_value())
            return false;
        curve.points.push_back ({ *time, std::move (point.value), std::move (point.interpolation) });
    }
    return cursor.skip (size);
}

/** The expressions of one note entry; false at the first thing that does not read. */
bool readExpression (Cursor& cursor, std::uint64_t& points, UsedExpression& expression)
{
    std::uint32_t pointCount = 0;
    if (! cursor.requiredText (expression.expression) || ! cursor.optionalText (expression.unit)
        || ! cursor.u32 (pointCount))
        return false;
    points += pointCount;
    if (points > packet::maxRecords)
        return false;

    expression.points.reserve (cursor.roomFor (pointCount, smallestPoint));
    for (std::uint32_t p = 0; p < pointCount; ++p)
    {
        std::string time;
        auto& point = expression.points.emplace_back();
        if (! cursor.requiredText (time) || ! cursor.requiredText (point.value)
            || ! cursor.optionalText (point.interpolation))
            return false;
        const auto ticks = leadingTicks (time);
        if (! ticks.has_value())
            return false;
        point.time = *ticks;
    }
    return true;
}
} // namespace

std::string packUsedNotes (const std::vector<UsedNote>& usedNotes, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (usedNotes.size() > maxSoundingNotes)
        return "too many sounding notes: " + std::to_string (usedNotes.size());

    std::vector<Note> notes;
    notes.reserve (usedNotes.size());
    for (std::size_t i = 0; i < usedNotes.size(); ++i)
    {
        const auto& used = usedNotes[i];
        if (used.vel.has_value() && used.vel->empty())
            return "sounding note " + std::to_string (i) + ": vel is present but empty";

        auto& note = notes.emplace_back();
        note.time = std::to_string (used.time);
        note.duration = std::to_string (used.duration);
        note.key = std::to_string (used.key);
        note.vel = used.vel;
        if (used.channel.has_value())
            note.channel = std::to_string (*used.channel);
    }
    return packNotes (notes, out);
}

std::string unpackUsedNotes (const std::uint8_t* bytes, std::size_t length, std::vector<UsedNote>& usedNotes)
{
    // One pass straight over the packet, numbers read from its bytes: texts per field, or a
    // general parse per number, were most of what loading a large clip cost. The messages and
    // their order are the notes reader's own, and a damaged packet is reported before a note
    // out of range.
    usedNotes.clear();
    std::uint32_t count = 0;
    if (auto error = checkNotesFrame (bytes, length, count); ! error.empty())
        return error;

    constexpr auto anyTicks = std::uint64_t (std::numeric_limits<std::int64_t>::max());
    const auto* at = bytes + packet::headerBytes;
    const auto* const end = bytes + length - packet::checksumBytes;
    std::vector<UsedNote> read;
    // Every record takes at least the smallest record's bytes, so a packet that reads whole fills
    // exactly this many; a forged count never makes more than the bytes can hold.
    read.resize (std::min<std::size_t> (count, std::size_t (end - at) / smallestNotesRecord));
    std::optional<std::uint32_t> firstOutOfRange;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        StoredField time, duration, key, vel, channel;
        for (auto* field : { &time, &duration, &key, &vel, &channel })
        {
            if (at == end || std::size_t (end - at - 1) < *at)
                return "packet ends inside note " + std::to_string (i);
            field->size = *at++;
            field->text = at;
            at += field->size;
        }
        if (time.size == 0 || duration.size == 0 || key.size == 0)
            return "note " + std::to_string (i) + " misses time, duration or key";
        if (firstOutOfRange)
            continue;

        const auto ticks = storedNumber<anyTicks> (time.text, time.size);
        const auto span = storedNumber<anyTicks> (duration.text, duration.size);
        const auto pitch = storedNumber<127> (key.text, key.size);
        const auto midiChannel = channel.size == 0 ? 0 : storedNumber<15> (channel.text, channel.size);
        if (ticks < 0 || span < 0 || pitch < 0 || midiChannel < 0)
        {
            firstOutOfRange = i;
            continue;
        }

        auto& used = read[i];
        used.time = ticks;
        used.duration = span;
        used.key = (std::int32_t) pitch;
        if (channel.size != 0)
            used.channel = (std::int32_t) midiChannel;
        if (vel.size != 0)
            used.vel.emplace (reinterpret_cast<const char*> (vel.text), vel.size);
    }
    if (at != end)
        return "packet has " + std::to_string (end - at) + " bytes after the last note";
    if (firstOutOfRange)
        return "sounding note " + std::to_string (*firstOutOfRange) + " is out of range";

    usedNotes = std::move (read);
    return {};
}

std::string packUsedExpressions (const UsedExpressions& usedExpressions, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (usedExpressions.notes.size() > packet::maxRecords || usedExpressions.curves.size() > packet::maxRecords)
        return "too many notes or curves";

    std::uint64_t points = 0;
    for (const auto& note : usedExpressions.notes)
    {
        if (note.expressions.size() > maxExpressionsOnANote)
            return "more than 8 expressions on a note";
        for (const auto& expression : note.expressions)
            if ((points += expression.points.size()) > packet::maxRecords)
                return tooManyPoints;
    }
    for (const auto& curve : usedExpressions.curves)
        if ((points += curve.points.size()) > packet::maxRecords)
            return tooManyPoints;

    if (auto error = writeUsedExpressions (usedExpressions, out); ! error.empty())
    {
        out.clear();
        return error;
    }
    return {};
}

std::string unpackUsedExpressions (const std::uint8_t* bytes, std::size_t length, std::uint64_t expectedNotes,
                                   UsedExpressions& usedExpressions)
{
    usedExpressions = {};
    switch (packet::checkFrame (bytes, length, "TVUE"))
    {
        case Frame::tooShort:       return "packet is too short";
        case Frame::wrongMagic:     return "not a used expressions packet";
        case Frame::wrongVersion:   return "unsupported used expressions packet version";
        case Frame::wrongChecksum:  return "checksum does not match";
        case Frame::ok:             break;
    }

    const auto count = packet::countOf (bytes);
    if (count != expectedNotes)
        return "note count does not match used notes";

    Cursor cursor (bytes, length);
    UsedExpressions read;
    read.notes.reserve (cursor.roomFor (count, smallestEntry));
    std::uint64_t points = 0;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        auto& note = read.notes.emplace_back();
        std::uint8_t expressionCount = 0;
        if (! cursor.optionalText (note.rel) || ! cursor.u8 (expressionCount))
            return "packet ends inside note";
        if (expressionCount > maxExpressionsOnANote)
            return "more than 8 expressions on a note";

        for (std::uint8_t e = 0; e < expressionCount; ++e)
            if (! readExpression (cursor, points, note.expressions.emplace_back()))
                return "packet ends inside expression";
    }

    std::uint32_t curveCount = 0;
    if (! cursor.u32 (curveCount))
        return "packet ends before curves";
    if (curveCount > packet::maxRecords)
        return "too many curves";

    read.curves.reserve (cursor.roomFor (curveCount, smallestCurve));
    for (std::uint32_t c = 0; c < curveCount; ++c)
        if (! readCurve (cursor, points, read.curves.emplace_back()))
            return "packet ends inside curve";

    if (! cursor.atEnd())
        return "bytes after last curve";

    usedExpressions = std::move (read);
    return {};
}

void completeUsedExpressionNotes (UsedExpressions& usedExpressions, const std::vector<UsedNote>& usedNotes)
{
    for (std::size_t i = 0; i < usedExpressions.notes.size() && i < usedNotes.size(); ++i)
    {
        auto& entry = usedExpressions.notes[i];
        const auto& note = usedNotes[i];
        entry.time = note.time;
        entry.key = note.key;
        entry.duration = note.duration;
        entry.channel = note.channel;
        entry.vel = note.vel;
    }
}

std::string packUsedExpressions (const std::vector<UsedNote>& usedNotes, std::vector<std::uint8_t>& out)
{
    std::vector<NoteExpressionData> entries;
    entries.reserve (usedNotes.size());
    for (const auto& note : usedNotes)
    {
        auto& entry = entries.emplace_back();
        entry.rel = note.rel;
        for (const auto& expression : note.expressions)
            entry.expressions.push_back ({ expression.expression, expression.unit, asExpressionPoints (expression.points) });
    }
    return packData (entries, out);
}
} // namespace tonvik
