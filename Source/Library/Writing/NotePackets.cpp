/*
 * Converts notes, their expressions and curve points between model lists and binary packets. Each
 * writer puts a header with magic and count, then the records, then the checksum; each reader
 * checks the frame and the count before it walks the records with a cursor. Readers fill a local
 * list and move it to the caller only when the whole packet was read. Field order is fixed by the
 * code on both sides, so a change in a writer needs the same change in its reader; for notes
 * packets that is walkNoteRecords.
 */
#include "Library/Writing/NotePackets.h"

#include "Library/Writing/NoteRecords.h"
#include "Library/Writing/PacketFrame.h"

namespace tonvik
{
namespace
{
using packet::Cursor;
using packet::Frame;

using packet::smallestEntry;
using packet::smallestPoint;
using packet::textTooLong;
using packet::tooManyNotes;
using packet::tooManyPoints;


// The index counts from zero and `what` brings its own leading space: index 2 with field "key" and
// " is empty" gives "note 2: key is empty".
std::string noteFieldError (std::size_t index, const char* field, const char* what)
{
    return "note " + std::to_string (index) + ": " + field + what;
}

/** One notes-packet text field with the writer's own messages. */
std::string appendText (std::vector<std::uint8_t>& out, const NoteValue* value, const char* fieldName,
                        std::size_t noteIndex, bool required)
{
    // A kept text goes in as it lies; only a number's text is made. An absent text is put as
    // the empty one is.
    std::string printed;
    // `text` may view `printed`, so `printed` is declared outside the branch to outlive it; the
    // assignment below yields that string itself, so no temporary is viewed.
    std::string_view text;
    if (value != nullptr)
        text = value->form() == NoteValueForm::text ? value->keptText() : std::string_view (printed = value->text());
    // Both checks come before the first push_back, so a refused field adds nothing. The limit is
    // what one length byte can hold; "1.5" goes in as 03 31 2E 35.
    if (text.size() > packet::maxTextBytes)
        return noteFieldError (noteIndex, fieldName, " is longer than 255 bytes");
    if (required && text.empty())
        return noteFieldError (noteIndex, fieldName, " is empty");
    out.push_back (static_cast<std::uint8_t> (text.size()));
    out.insert (out.end(), text.begin(), text.end());
    return {};
}

/** A point record; empty time or value is refused. */
std::string putPoint (std::vector<std::uint8_t>& out, const ExpressionPoint& point)
{
    if (point.time.empty() || point.value.empty())
        return "empty point time or value";
    // The fields go in one after another: when the value is too long, the time may already be in
    // `out`. The packing function that owns the buffer clears it on error.
    if (! packet::putText (out, point.time) || ! packet::putText (out, point.value)
        || ! packet::putText (out, point.interpolation))
        return textTooLong;
    return {};
}

/** A point record of an expressions packet: time and value must be there. */
bool readPoint (Cursor& cursor, ExpressionPoint& point)
{
    return cursor.requiredText (point.time) && cursor.requiredText (point.value)
           && cursor.optionalText (point.interpolation);
}

// Relies on packData having checked the counts: the entry count fits its u32, and the expression
// count, at most 8, fits its byte. It may stop midway and leave a partial packet for packData to
// clear.
std::string writeEntries (const std::vector<NoteExpressionData>& entries, std::vector<std::uint8_t>& out)
{
    packet::putHeader (out, "TVXP", (std::uint32_t) entries.size());
    for (const auto& entry : entries)
    {
        if (! packet::putText (out, entry.rel))
            return textTooLong;
        packet::putU8 (out, (std::uint8_t) entry.expressions.size());

        for (const auto& expression : entry.expressions)
        {
            if (expression.expression.empty() || expression.points.size() > packet::maxRecords)
                return "invalid expression";
            if (! packet::putText (out, expression.expression) || ! packet::putText (out, expression.unit))
                return textTooLong;
            packet::putU32 (out, (std::uint32_t) expression.points.size());

            for (const auto& point : expression.points)
                if (auto error = putPoint (out, point); ! error.empty())
                    return error;
        }
    }
    packet::putChecksum (out);
    return {};
}
} // namespace

std::string packNotes (const std::vector<Note>& notes, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (notes.size() > packet::maxRecords)
        return "too many notes: " + std::to_string (notes.size());

    // 24 bytes a note is only an estimate to save reallocations: 100 notes reserve 2400 bytes
    // beyond the minimum, and longer texts make the buffer grow.
    out.reserve (packet::minimumBytes + 24 * notes.size());
    packet::putHeader (out, "TVNP", (std::uint32_t) notes.size());

    for (std::size_t i = 0; i < notes.size(); ++i)
    {
        const auto& note = notes[i];
        std::string error = appendText (out, &note.time, "time", i, true);
        if (error.empty())
            error = appendText (out, &note.duration, "duration", i, true);
        if (error.empty())
            error = appendText (out, &note.key, "key", i, true);
        // A null value is written as a zero length byte, the same as an empty text, so unpackNotes
        // gives back both as absent.
        if (error.empty())
            error = appendText (out, note.vel ? &*note.vel : nullptr, "vel", i, false);
        if (error.empty())
            error = appendText (out, note.channel ? &*note.channel : nullptr, "channel", i, false);

        if (! error.empty())
        {
            out.clear();
            return error;
        }
    }

    // Comes last, since the checksum has to cover the finished records.
    packet::putChecksum (out);
    return {};
}

std::string checkNotesFrame (const std::uint8_t* bytes, std::size_t length, std::uint32_t& count)
{
    // Stays zero on every frame error. A count above the limit is still stored before the refusal,
    // so callers must go by the error text, not by `count`.
    count = 0;
    switch (packet::checkFrame (bytes, length, "TVNP"))
    {
        case Frame::tooShort:
            return "packet is too short: " + std::to_string (bytes == nullptr ? 0 : length) + " bytes";
        case Frame::wrongMagic:     return "not a notes packet";
        case Frame::wrongVersion:   return "Paketversion " + std::to_string (packet::versionOf (bytes)) + " nicht lesbar";
        case Frame::wrongChecksum:  return "checksum does not match";
        case Frame::ok:             break;
    }

    count = packet::countOf (bytes);
    if (count > packet::maxRecords)
        return "too many notes: " + std::to_string (count);
    return {};
}

std::string unpackNotes (const std::uint8_t* bytes, std::size_t length, std::vector<Note>& notes)
{
    notes.clear();
    std::vector<Note> read;
    // The walk stops at the first bad record, when earlier ones have already been taken; they land
    // in `read`, so `notes` stays empty on error. The reserve follows the records the bytes can
    // hold, not just the declared count: at 8 bytes for the smallest record, 80 bytes of records
    // hold no more than 10.
    auto error = walkNoteRecords (bytes, length, [&] (std::size_t room) { read.reserve (room); },
                                  [&] (std::uint32_t, const PacketNoteRecord& record)
                                  {
                                      auto& note = read.emplace_back();
                                      note.time = record.time;
                                      note.duration = record.duration;
                                      note.key = record.key;
                                      if (! record.vel.empty())
                                          note.vel.emplace (record.vel);
                                      if (! record.channel.empty())
                                          note.channel.emplace (record.channel);
                                  });
    if (error.empty())
        notes = std::move (read);
    return error;
}

std::optional<std::uint32_t> notesPackCount (const std::uint8_t* bytes, std::size_t length) noexcept
{
    // The length is tested first because the magic, version and count are then read straight from
    // the bytes. The count comes back as declared, without being compared with the limit.
    if (bytes == nullptr || length < packet::minimumBytes)
        return std::nullopt;
    if (bytes[0] != 'T' || bytes[1] != 'V' || bytes[2] != 'N' || bytes[3] != 'P' || packet::versionOf (bytes) != packet::version)
        return std::nullopt;
    return packet::countOf (bytes);
}

std::string packExpressions (const std::vector<Note>& notes, std::vector<std::uint8_t>& out)
{
    std::vector<NoteExpressionData> entries;
    entries.reserve (notes.size());
    // Every note gets an entry, even one with neither rel nor expressions, because entries are
    // matched to notes by position.
    for (const auto& note : notes)
        entries.push_back ({ note.rel ? std::optional<std::string> (note.rel->text()) : std::nullopt, note.expressions });
    return packData (entries, out);
}

std::string packData (const std::vector<NoteExpressionData>& entries, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (entries.size() > packet::maxRecords)
        return tooManyNotes;

    // Every limit is checked before the first byte is written.
    std::uint64_t points = 0;
    bool anything = false;
    for (const auto& entry : entries)
    {
        if (entry.expressions.size() > maxExpressionsOnANote)
            return "more than 8 expressions on a note";
        for (const auto& expression : entry.expressions)
        {
            // The sum runs over the whole packet, not per expression: 3000000 points and then
            // 1000001 more make 4000001 and are refused, though each list alone is within the
            // limit.
            points += expression.points.size();
            if (points > packet::maxRecords)
                return tooManyPoints;
        }
        // An expression without points still counts, and so does an empty rel, so either one
        // causes a packet to be written.
        anything = anything || entry.rel.has_value() || ! entry.expressions.empty();
    }

    if (! anything)
        return {};

    // Text lengths, missing names and empty point fields are first checked while writing, so a
    // failure here can leave half a packet to clear.
    if (auto error = writeEntries (entries, out); ! error.empty())
    {
        out.clear();
        return error;
    }
    return {};
}

std::string unpackExpressions (const std::uint8_t* bytes, std::size_t length, std::uint64_t expectedNotes,
                               std::vector<NoteExpressionData>& entries)
{
    entries.clear();
    switch (packet::checkFrame (bytes, length, "TVXP"))
    {
        case Frame::tooShort:       return "packet is too short";
        case Frame::wrongMagic:     return "not an expressions packet";
        case Frame::wrongVersion:   return "unsupported expressions packet version";
        case Frame::wrongChecksum:  return "checksum does not match";
        case Frame::ok:             break;
    }

    const auto count = packet::countOf (bytes);
    if (count > packet::maxRecords)
        return tooManyNotes;
    if (count != expectedNotes)
        return "note count does not match notes packet";

    Cursor cursor (bytes, length);
    std::vector<NoteExpressionData> read;
    read.reserve (cursor.roomFor (count, smallestEntry));
    std::uint64_t points = 0;

    for (std::uint32_t i = 0; i < count; ++i)
    {
        auto& entry = read.emplace_back();
        std::uint8_t expressionCount = 0;
        if (! cursor.optionalText (entry.rel) || ! cursor.u8 (expressionCount))
            return "packet ends inside note";
        if (expressionCount > maxExpressionsOnANote)
            return "more than 8 expressions on a note";

        for (std::uint8_t e = 0; e < expressionCount; ++e)
        {
            auto& expression = entry.expressions.emplace_back();
            std::uint32_t pointCount = 0;
            if (! cursor.requiredText (expression.expression) || ! cursor.optionalText (expression.unit)
                || ! cursor.u32 (pointCount))
                return "packet ends inside expression";
            // Checked before the reserve and the reads. `points` has 64 bits, so adding a u32
            // cannot wrap: with 3999990 counted, 10 more pass and 11 are refused.
            if (points + pointCount > packet::maxRecords)
                return tooManyPoints;
            points += pointCount;

            expression.points.reserve (cursor.roomFor (pointCount, smallestPoint));
            for (std::uint32_t p = 0; p < pointCount; ++p)
                if (! readPoint (cursor, expression.points.emplace_back()))
                    return "packet ends inside point";
        }
    }

    // A packet whose counts are too low for its records would otherwise be taken as complete.
    if (! cursor.atEnd())
        return "bytes after last note";

    entries = std::move (read);
    return {};
}

std::string packCurvePoints (const std::vector<ExpressionPoint>& points, std::vector<std::uint8_t>& out)
{
    out.clear();
    if (points.size() > packet::maxRecords)
        return tooManyPoints;

    out.reserve (packet::minimumBytes + 8 * points.size());
    // An empty list still gives a packet, with count 0, where packData would write nothing.
    packet::putHeader (out, "TVCP", (std::uint32_t) points.size());
    for (const auto& point : points)
    {
        if (auto error = putPoint (out, point); ! error.empty())
        {
            out.clear();
            return error;
        }
    }
    packet::putChecksum (out);
    return {};
}

std::string unpackCurvePoints (const std::uint8_t* bytes, std::size_t length, std::vector<ExpressionPoint>& points)
{
    points.clear();
    switch (packet::checkFrame (bytes, length, "TVCP"))
    {
        case Frame::tooShort:       return "packet is too short";
        case Frame::wrongMagic:     return "not a curve packet";
        case Frame::wrongVersion:   return "unsupported curve packet version";
        case Frame::wrongChecksum:  return "checksum does not match";
        case Frame::ok:             break;
    }

    const auto count = packet::countOf (bytes);
    if (count > packet::maxRecords)
        return tooManyPoints;

    Cursor cursor (bytes, length);
    std::vector<ExpressionPoint> read;
    read.reserve (cursor.roomFor (count, smallestPoint));

    for (std::uint32_t i = 0; i < count; ++i)
    {
        std::optional<std::string> time, value, interpolation;
        // All three are read as optional and then tested, so a point without time or value gets
        // the same message as a packet that is cut short.
        if (! cursor.optionalText (time) || ! cursor.optionalText (value) || ! cursor.optionalText (interpolation)
            || ! time.has_value() || ! value.has_value())
            return "packet ends inside point";
        read.push_back ({ std::move (*time), std::move (*value), std::move (interpolation) });
    }

    if (! cursor.atEnd())
        return "bytes after last point";

    points = std::move (read);
    return {};
}
} // namespace tonvik
