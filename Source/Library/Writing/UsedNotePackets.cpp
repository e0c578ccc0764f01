/*
 * Packs the sounding notes of a clip and their expressions into checksummed binary packets and
 * reads them back. Packing checks counts before writing, because the writer narrows them to
 * fixed-width fields. Reading checks the frame first, then walks the bytes with a cursor into a
 * local result that reaches the caller only once everything has been read. Notes and expressions
 * travel in separate packets paired by index, and completeUsedExpressionNotes joins them again
 * after both are unpacked.
 */
#include "Library/Writing/UsedNotePackets.h"

#include "Library/Writing/NotePackets.h"
#include "Library/Writing/PacketFrame.h"
#include "Library/Writing/SoundingNoteRecords.h"

#include <algorithm>
#include <charconv>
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

// The fewest bytes a curve record can take: 2 for the required expression (length byte and one
// character), one length byte for each of the four optional texts, 4 for the size field, and the
// smallest nested packet.
constexpr std::size_t smallestCurve = 2 + 4 * 1 + 4 + packet::minimumBytes;

// The characters strtoll skips in the C locale, vertical tab and form feed included.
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

    // A negative number may reach 9223372036854775808, one more than a positive one, so the
    // magnitude is gathered unsigned against a limit that depends on the sign.
    const std::uint64_t limit = negative ? std::uint64_t (std::numeric_limits<std::int64_t>::max()) + 1
                                         : std::uint64_t (std::numeric_limits<std::int64_t>::max());
    std::uint64_t magnitude = 0;
    std::size_t digits = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i, ++digits)
    {
        const auto digit = std::uint64_t (text[i] - '0');
        // Tested before multiplying, so the magnitude itself never overflows. With the positive
        // limit and magnitude 922337203685477580, a digit 7 passes because (limit - 7) / 10 is the
        // same number; a digit 8 gives 922337203685477579 and fails.
        if (magnitude > (limit - digit) / 10)
            return std::nullopt;
        magnitude = magnitude * 10 + digit;
    }
    // Blanks or a sign alone are no number. Text after the digits is ignored, so "-12.5" gives
    // -12.
    if (digits == 0)
        return std::nullopt;
    // The smallest int64 has no positive counterpart, so it is returned directly instead of being
    // negated.
    if (negative)
        return magnitude == limit ? std::numeric_limits<std::int64_t>::min() : -std::int64_t (magnitude);
    return std::int64_t (magnitude);
}

// Times become plain decimal texts, the form leadingTicks reads back unchanged; value and
// interpolation are copied as they are.
std::vector<ExpressionPoint> asExpressionPoints (const std::vector<UsedPoint>& points)
{
    std::vector<ExpressionPoint> converted;
    converted.reserve (points.size());
    for (const auto& point : points)
        converted.push_back ({ std::to_string (point.time), point.value, point.interpolation });
    return converted;
}

// Expects the limits checked by packUsedExpressions: the casts to 32 and 8 bits below would
// otherwise cut counts short. On an error `out` is left partly written, and the caller clears it.
std::string writeUsedExpressions (const UsedExpressions& used, std::vector<std::uint8_t>& out)
{
    packet::putHeader (out, "TVUE", (std::uint32_t) used.notes.size());

    for (const auto& note : used.notes)
    {
        if (! packet::putText (out, note.rel ? std::optional<std::string> (note.rel->text()) : std::nullopt))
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
    // One buffer serves all curves to save allocations; this counts on packCurvePoints replacing
    // its content each time.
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
        // The size goes ahead of the nested packet so that readCurve can bound it and step over
        // it.
        packet::putU32 (out, (std::uint32_t) curvePacket.size());
        out.insert (out.end(), curvePacket.begin(), curvePacket.end());
    }

    // Has to come last, as the checksum covers everything written before it.
    packet::putChecksum (out);
    return {};
}

/** One curve record of a "TVUE" packet; false at the first thing that does not read. */
bool readCurve (Cursor& cursor, std::uint64_t& points, UsedClipCurve& curve)
{
    // The size is compared with the bytes left in the same condition that reads it, before the
    // nested packet is touched; a size past the end would make unpackCurvePoints read beyond the
    // buffer.
    std::uint32_t size = 0;
    if (! cursor.requiredText (curve.expression) || ! cursor.optionalText (curve.channel)
        || ! cursor.optionalText (curve.controller) || ! cursor.optionalText (curve.key)
        || ! cursor.optionalText (curve.unit) || ! cursor.u32 (size) || size > cursor.left())
        return false;

    std::vector<ExpressionPoint> read;
    if (! unpackCurvePoints (cursor.here(), size, read).empty())
        return false;
    // `points` is the running total of the whole packet, shared with the note expressions, so many
    // small curves meet the same limit as one large one.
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
    // Unpacking worked on the bytes at here() without moving the cursor, so the nested packet is
    // stepped over now.
    return cursor.skip (size);
}

/** The expressions of one note entry; false at the first thing that does not read. */
bool readExpression (Cursor& cursor, std::uint64_t& points, UsedExpression& expression)
{
    std::uint32_t pointCount = 0;
    if (! cursor.requiredText (expression.expression) || ! cursor.optionalText (expression.unit)
        || ! cursor.u32 (pointCount))
        return false;
    // The declared count is added and checked before room is reserved or a point is read. The
    // 64-bit total cannot wrap, as reading stops at the first count that takes it past the limit.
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
        // A time that is no number, or overflows, fails the expression like a truncated packet
        // does.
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
    // A zero-length text stands for an absent velocity, so a present but empty one would come back
    // as none. It is refused before anything is written.
    for (std::size_t i = 0; i < usedNotes.size(); ++i)
        if (const auto& vel = usedNotes[i].vel; vel.has_value() && vel->empty())
            return "sounding note " + std::to_string (i) + ": vel is present but empty";

    // The bytes of packNotes over the same notes with their numbers as whole values, written
    // without making those values and their texts first.
    const auto putWhole = [&out] (std::int64_t value)
    {
        // The longest int64, "-9223372036854775808", has 20 characters, so the conversion always
        // fits and its length fits one byte. 480 is written as the byte 3 followed by "480".
        char digits[24];
        const auto end = std::to_chars (digits, digits + sizeof (digits), value).ptr;
        out.push_back (static_cast<std::uint8_t> (end - digits));
        out.insert (out.end(), digits, end);
    };
    out.reserve (packet::minimumBytes + 24 * usedNotes.size());
    packet::putHeader (out, "TVNP", (std::uint32_t) usedNotes.size());
    for (std::size_t i = 0; i < usedNotes.size(); ++i)
    {
        const auto& used = usedNotes[i];
        // The order time, duration, key, vel, channel is the record layout and must not change.
        putWhole (used.time);
        putWhole (used.duration);
        putWhole (used.key);
        // The condition itself writes the velocity when there is one; it enters the block only if
        // the text is too long for its length byte. The zero length for an absent velocity follows
        // separately.
        if (used.vel.has_value() && ! packet::putText (out, used.vel->text()))
        {
            out.clear();
            return "note " + std::to_string (i) + ": vel is longer than 255 bytes";
        }
        if (! used.vel.has_value())
            packet::putU8 (out, 0);
        // An absent channel is a single zero byte, while channel 0 is the byte 1 followed by "0",
        // so the two stay apart.
        if (used.channel.has_value())
            putWhole (*used.channel);
        else
            packet::putU8 (out, 0);
    }
    packet::putChecksum (out);
    return {};
}

std::string unpackUsedNotes (const std::uint8_t* bytes, std::size_t length, std::vector<UsedNote>& usedNotes)
{
    usedNotes.clear();
    // Filled aside and moved out only on success, so a packet that fails halfway leaves the
    // caller's list empty. The first callback sizes the list, the second fills it by index and
    // depends on that size.
    std::vector<UsedNote> read;
    auto error = walkSoundingNotes (bytes, length, [&] (std::size_t room) { read.resize (room); },
                                    [&] (std::uint32_t index, const SoundingNoteRecord& record)
                                    {
                                        auto& used = read[index];
                                        used.time = record.time;
                                        used.duration = record.duration;
                                        used.key = record.key;
                                        used.channel = record.channel;
                                        if (! record.vel.empty())
                                            used.vel.emplace (record.vel);
                                    });
    if (error.empty())
        usedNotes = std::move (read);
    return error;
}

std::string packUsedExpressions (const UsedExpressions& usedExpressions, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (usedExpressions.notes.size() > packet::maxRecords || usedExpressions.curves.size() > packet::maxRecords)
        return "too many notes or curves";

    // One total runs over note expressions and curves: 3000000 points in notes and 1000001 in
    // curves are refused together, though each part alone is within the limit.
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

    // The writer may stop midway, so its partial bytes are removed before the error is returned.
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
    // The frame is checked before the count is read from the header, as a shorter buffer might not
    // even hold one.
    switch (packet::checkFrame (bytes, length, "TVUE"))
    {
        case Frame::tooShort:       return "packet is too short";
        case Frame::wrongMagic:     return "not a used expressions packet";
        case Frame::wrongVersion:   return "unsupported used expressions packet version";
        case Frame::wrongChecksum:  return "checksum does not match";
        case Frame::ok:             break;
    }

    const auto count = packet::countOf (bytes);
    // Entries belong to sounding notes by index alone, so a differing count would attach
    // expressions to the wrong notes.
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
        std::string_view rel;
        if (! cursor.textView (rel) || ! cursor.u8 (expressionCount))
            return "packet ends inside note";
        // Zero length means that no `rel` was stored, so the field stays unset.
        if (! rel.empty())
            note.rel.emplace (rel);
        if (expressionCount > maxExpressionsOnANote)
            return "more than 8 expressions on a note";

        // readExpression also returns false for a total beyond the point limit or an unreadable
        // time, so this text covers those cases too.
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

    // Leftover bytes are refused even when the checksum matches, so the counts must account for
    // the whole content.
    if (! cursor.atEnd())
        return "bytes after last curve";

    usedExpressions = std::move (read);
    return {};
}

// Run after unpackUsedExpressions with the notes it was counted against. `rel` and the expressions
// of each entry stay untouched; entries beyond the shorter list keep their values.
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
        // A note without `rel` or expressions still gets an entry, which keeps entry i matched to
        // note i.
        auto& entry = entries.emplace_back();
        if (note.rel.has_value())
            entry.rel = note.rel->text();
        for (const auto& expression : note.expressions)
            entry.expressions.push_back ({ expression.expression, expression.unit, asExpressionPoints (expression.points) });
    }
    return packData (entries, out);
}
} // namespace tonvik
