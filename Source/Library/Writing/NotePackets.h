#pragma once

#include "Core/Music/Note.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

/** The blobs in which the library keeps a content's notes, their expressions and a curve's
    points, with the model's texts exactly as they stand.

    All share the frame of PacketFrame.h (magic, version 1, count, records, CRC-32).

    Notes packet "TVNP", one record per note:
        time, duration, key     required texts
        vel, channel            optional texts

    Expressions packet "TVXP", one entry per note of the content's notes packet:
        rel                     optional text
        E                       u8, 0 to 8
        E expression records:   expression (required), unit (optional), P (u32le), P points

    Curve-points packet "TVCP", `count` point records; a point record, here and inside
    expressions, is time (required), value (required), interpolation (optional).

    Limits, all inclusive: 4000000 notes, 8 expressions on one note, 4000000 points in one
    expressions or curve packet, 255 bytes in a text.

    Every function returns an error text, empty on success. Writers clear their output first
    and leave it empty on every error; readers do the same with their lists, so a caller never
    sees part of a packet. Writers are deterministic: the same list always gives the same bytes.
    Pure functions, callable from any thread.
*/
namespace tonvik
{
/** The part of one note that travels in the expressions packet. */
struct NoteExpressionData
{
    std::optional<std::string> rel;
    std::vector<NoteExpression> expressions;

    bool operator== (const NoteExpressionData&) const = default;
};

inline constexpr std::size_t maxExpressionsOnANote = 8;

/** Writes the notes packet; `rel` and expressions of the notes are not part of it. */
std::string packNotes (const std::vector<Note>& notes, std::vector<std::uint8_t>& out);

/** Reads a notes packet; each note comes back without `rel` and expressions. */
std::string unpackNotes (const std::uint8_t* bytes, std::size_t length, std::vector<Note>& notes);

/** The frame of a notes packet checked as unpackNotes checks it, with its messages; empty when
    the records may be read, and then `count` holds their declared number. */
std::string checkNotesFrame (const std::uint8_t* bytes, std::size_t length, std::uint32_t& count);

/** The smallest record of a notes packet: five length bytes and three one-byte texts. */
inline constexpr std::size_t smallestNotesRecord = 2 + 2 + 2 + 1 + 1;

/** The count field of a notes packet of version 1, read without checking the checksum or the
    records; none when the bytes are too short or are no notes packet. */
std::optional<std::uint32_t> notesPackCount (const std::uint8_t* bytes, std::size_t length) noexcept;

/** Writes the expressions packet of the notes, or nothing at all (success, `out` empty)
    when no note has a `rel` or an expression. */
std::string packExpressions (const std::vector<Note>& notes, std::vector<std::uint8_t>& out);

/** packExpressions on the per-note entries themselves; shared with the sounding-note packets. */
std::string packData (const std::vector<NoteExpressionData>& entries, std::vector<std::uint8_t>& out);

/** Reads an expressions packet that must hold exactly `expectedNotes` entries (the count of
    the content's notes packet); entry i belongs to note i. */
std::string unpackExpressions (const std::uint8_t* bytes, std::size_t length, std::uint64_t expectedNotes,
                               std::vector<NoteExpressionData>& entries);

/** Writes a curve-points packet. */
std::string packCurvePoints (const std::vector<ExpressionPoint>& points, std::vector<std::uint8_t>& out);

/** Reads a curve-points packet. */
std::string unpackCurvePoints (const std::uint8_t* bytes, std::size_t length, std::vector<ExpressionPoint>& points);
} // namespace tonvik
