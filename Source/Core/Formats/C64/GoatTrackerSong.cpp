/*
 * Decodes the bytes of a GoatTracker song in one pass over a position that moves from section to
 * section, each length being checked against the bytes left before it is read. The four-byte
 * identifier picks the path: "GTS!" goes through the legacy parser, while "GTS2" to "GTS5" share
 * one parser that differs in voice count, table count and whether a cut-off end is allowed. Both
 * parsers start with the same head reader for texts and order lists. For "GTS3" to "GTS5" the
 * shared parser first runs without a document as a trial, and only the layout chosen that way is
 * stored.
 */
#include "Core/Formats/C64/GoatTrackerSong.h"

#include "Core/Findings/FindingCodes.h"

#include <string_view>

namespace tonvik
{
namespace
{
using namespace goattracker;

constexpr const char* tooShort = "The GoatTracker file is shorter than its four-byte identifier";
constexpr const char* unsupported = "The .sng file does not have a supported GoatTracker identifier";
constexpr const char* legacyMisfit = "The GTS! file does not end exactly after its legacy layout";
constexpr const char* gts2Misfit = "The GTS2 file does not end exactly after its legacy layout";
constexpr const char* bothLayouts = "The GoatTracker file fits both the three-voice and the six-voice layout";
constexpr const char* noLayout = "The GoatTracker file has an incomplete or inconsistent three-voice layout";

constexpr std::size_t songTextBytes = 32;
constexpr std::size_t nameTextBytes = 16;
// Follows from the fields before it: 4 identifier bytes and three texts of 32 bytes, 4 + 3 * 32 =
// 100.
constexpr std::size_t subtuneCountAt = 100;
constexpr std::size_t instrumentBytes = 25;
// The name closes the record: 9 + 16 = 25 bytes.
constexpr std::size_t instrumentNameAt = 9;
constexpr std::size_t legacyInstrumentHead = 8;
constexpr std::uint8_t endMark = 0xFF;

/** The bytes before the first zero, without trailing blanks. */
std::string fieldText (const std::uint8_t* p, std::size_t n)
{
    // A field with no zero byte is taken whole, so the stored text needs no terminator. A field of
    // blanks alone gives an empty string.
    std::size_t length = 0;
    while (length < n && p[length] != 0)
        ++length;
    while (length > 0 && p[length - 1] == ' ')
        --length;
    return std::string (reinterpret_cast<const char*> (p), length);
}

/** The texts and order lists, which every layout shares; leaves `pos` after the order lists.
    Without `doc` it only tells whether they fit, keeping nothing. */
bool readHead (const std::uint8_t* data, std::size_t size, std::size_t voices, GoatTrackerDocument* doc, std::size_t& pos)
{
    // With more than 100 bytes present, the count byte and all three texts before it lie inside
    // the file, so the reads below need no checks of their own.
    if (size <= subtuneCountAt)
        return false;
    const std::size_t subtunes = data[subtuneCountAt];
    if (subtunes < 1 || subtunes > maxSubtunes)
        return false;
    if (doc != nullptr)
    {
        doc->identifier.assign (reinterpret_cast<const char*> (data), identifierBytes);
        doc->name = fieldText (data + 4, songTextBytes);
        doc->author = fieldText (data + 36, songTextBytes);
        doc->copyright = fieldText (data + 68, songTextBytes);
        doc->subtunes.assign (subtunes, {});
    }

    pos = subtuneCountAt + 1;
    for (std::size_t t = 0; t < subtunes; ++t)
    {
        if (doc != nullptr)
            doc->subtunes[t].orders.resize (voices);
        for (std::size_t v = 0; v < voices; ++v)
        {
            if (pos >= size)
                return false;
            const std::size_t length = data[pos];
            // The length counts the end mark but not the restart byte behind it, hence the one
            // extra byte asked for. Since `pos` is below `size` here, the subtraction cannot wrap.
            if (length == 0 || length + 1 > size - pos - 1)
                return false;
            const auto* entries = data + pos + 1;
            // The restart position must name an entry before the end mark. With length 3 the end
            // mark is entry 2, so restart 0 or 1 passes and 2 fails. A list holding just the end
            // mark has length 1 and fails for every restart value.
            if (entries[length - 1] != endMark || std::size_t (entries[length]) + 1 >= length)
                return false;
            if (doc != nullptr)
                doc->subtunes[t].orders[v].entries.assign (entries, entries + length + 1);
            // Steps over the length byte, the entries and the restart byte.
            pos += length + 2;
        }
    }
    return true;
}

/** A pattern's end row must be its last row and not its first. */
bool endRowFits (std::size_t endRow, std::size_t rowCount)
{
    // A search that found no end row passes `rowCount` itself, which fails the first test. With 65
    // rows only an end row at index 64 fits.
    return endRow + 1 == rowCount && endRow > 0;
}

/** The rows of a pattern up to its end row. */
template <typename RowAt>
bool readPatternRows (std::size_t rowCount, RowAt rowAt, std::vector<GoatTrackerRow>& rows)
{
    for (std::size_t r = 0; r < rowCount; ++r)
    {
        std::optional<GoatTrackerRow> row = rowAt (r);
        // The first end row settles the result, so rows stored behind it make the pattern fail.
        // Rows already appended stay in `rows` even then, and the caller has to drop them.
        if (! row)
            return endRowFits (r, rowCount);
        rows.push_back (*row);
    }
    return false;
}

/** The first row of a stored pattern that is an end row, or `rowCount` when none is. */
std::size_t endRowOf (const std::uint8_t* rows, std::size_t rowCount)
{
    std::size_t r = 0;
    while (r < rowCount && rows[4 * r] != endMark)
        ++r;
    return r;
}

/** The "GTS2" to "GTS5" layouts for one voice count. Without `doc` it only tells whether the
    file fits the layout: deciding between the voice counts then keeps no row it would drop. */
bool parse (const std::uint8_t* data, std::size_t size, std::size_t voices, GoatTrackerDocument* doc, bool& cutOff,
            bool allowCutOff, std::size_t tables)
{
    // The order of the sections is fixed: head, instruments, tables, patterns. Each check compares
    // with `size - pos` while `pos` is at most `size`, which keeps the unsigned subtraction from
    // wrapping.
    std::size_t pos = 0;
    if (! readHead (data, size, voices, doc, pos))
        return false;

    if (pos >= size || data[pos] > maxInstruments)
        return false;
    const std::size_t instruments = data[pos++];
    if (instrumentBytes * instruments > size - pos)
        return false;
    if (doc != nullptr)
    {
        doc->instrumentNames.reserve (instruments);
        for (std::size_t i = 0; i < instruments; ++i)
            doc->instrumentNames.push_back (fieldText (data + pos + i * instrumentBytes + instrumentNameAt, nameTextBytes));
    }
    pos += instrumentBytes * instruments;

    // A table is a count byte n followed by 2 * n bytes. The content is skipped, but its size must
    // be right or the pattern count would be read from the wrong place.
    for (std::size_t t = 0; t < tables; ++t)
    {
        if (pos >= size)
            return false;
        const std::size_t n = data[pos];
        if (2 * n > size - pos - 1)
            return false;
        pos += 2 * n + 1;
    }

    if (pos >= size || data[pos] > maxPatterns)
        return false;
    const std::size_t patterns = data[pos++];
    if (doc != nullptr)
        doc->patterns.assign (patterns, {});
    if (patterns == 0)
        return pos == size;

    for (std::size_t k = 0; k < patterns; ++k)
    {
        // The tests run left to right: `pos < size` has to come first, as the byte read and the
        // subtraction after it rely on it. A row count of 0 also makes the pattern not whole.
        const bool whole = pos < size && data[pos] != 0 && std::size_t (data[pos]) * 4 <= size - pos - 1;
        if (! whole)
        {
            // A cut is accepted only after at least one whole pattern. The patterns before it are
            // kept, and the list shrinks from the announced count to those k.
            if (k == 0 || ! allowCutOff)
                return false;
            if (doc != nullptr)
                doc->patterns.resize (k);
            cutOff = true;
            return true;
        }
        const std::size_t rowCount = data[pos];
        const auto* rows = data + pos + 1;
        const auto end = endRowOf (rows, rowCount);
        // A whole pattern with a misplaced end row fails the layout even where a cut-off end is
        // allowed.
        if (! endRowFits (end, rowCount))
            return false;
        if (doc != nullptr)
        {
            auto& stored = doc->patterns[k];
            stored.resize (end);
            for (std::size_t r = 0; r < end; ++r)
                stored[r] = { rows[4 * r], rows[4 * r + 1], rows[4 * r + 2], rows[4 * r + 3] };
        }
        pos += 1 + rowCount * 4;
    }
    return pos == size;
}

// Translates a three-byte legacy row into the later codes; an empty result marks the end row. The
// second byte packs the instrument in its upper five bits and the command in the lower three: 0x2D
// gives instrument 5 and command 5, stored as 0x0A.
std::optional<GoatTrackerRow> legacyRow (const std::uint8_t* p)
{
    if (p[0] == endMark)
        return std::nullopt;
    GoatTrackerRow row;
    if (p[0] == 0x5E)
        row.note = 0xBE;
    else if (p[0] == 0x5F)
        row.note = 0xBD;
    else
    {
        // Shifts notes into the later range, so 0x00 becomes 0x60 and 0x5C becomes 0xBC. A sum of
        // 0xBD or more becomes a rest, as with 0x60, which gives 0xC0.
        const auto note = static_cast<std::uint8_t> (p[0] + 0x60);
        row.note = note >= 0xBD ? std::uint8_t (0xBD) : note;
    }
    row.instrument = static_cast<std::uint8_t> (p[1] >> 3);
    const auto command = p[1] & 7;
    row.data = p[2];
    if (command == 5)
        row.command = 0x0A;
    else if (command == 7)
    {
        // Command 7 splits by its data: 0x06 becomes command 0x0F with data 6, while 0xF8 becomes
        // 0x0D with data 8.
        row.command = p[2] < 0xF0 ? 0x0F : 0x0D;
        if (p[2] >= 0xF0)
            row.data = p[2] & 0x0F;
    }
    else
        row.command = static_cast<std::uint8_t> (command);
    return row;
}

// Fills `doc` while it checks, since this identifier has a single layout. After a false result
// `doc` is partly filled and must not be used.
bool parseLegacy (const std::uint8_t* data, std::size_t size, GoatTrackerDocument& doc)
{
    std::size_t pos = 0;
    if (! readHead (data, size, 3, &doc, pos))
        return false;

    // The layout stores no instrument count, so 31 records are expected. Byte 7 of a record tells
    // how many bytes follow its name: 10 makes it 8 + 16 + 10 = 34 bytes long.
    for (std::size_t i = 0; i < legacyInstruments; ++i)
    {
        if (legacyInstrumentHead > size - pos)
            return false;
        const std::size_t extra = data[pos + 7];
        if (nameTextBytes + extra > size - pos - legacyInstrumentHead)
            return false;
        doc.instrumentNames.push_back (fieldText (data + pos + legacyInstrumentHead, nameTextBytes));
        pos += legacyInstrumentHead + nameTextBytes + extra;
    }

    if (pos >= size || data[pos] > maxPatterns)
        return false;
    const std::size_t patterns = data[pos++];
    doc.patterns.assign (patterns, {});
    for (std::size_t k = 0; k < patterns; ++k)
    {
        if (pos >= size)
            return false;
        const std::size_t length = data[pos];
        // The length is in bytes, three to a row. A length of 10 gives three rows, and the
        // left-over byte is skipped with the pattern.
        if (length < 3 || length > size - pos - 1)
            return false;
        const auto* rows = data + pos + 1;
        doc.patterns[k].reserve (length / 3);
        if (! readPatternRows (length / 3, [rows] (std::size_t r) { return legacyRow (rows + 3 * r); }, doc.patterns[k]))
            return false;
        pos += length + 1;
    }
    doc.voiceCount = 3;
    return size - pos == legacyTrailerBytes;
}

GoatTrackerRead failed (const char* error)
{
    GoatTrackerRead read;
    read.error = error;
    return read;
}
} // namespace

GoatTrackerRead readGoatTracker (const std::uint8_t* data, std::size_t size)
{
    // Comes before the identifier is viewed, which reads four bytes.
    if (data == nullptr || size < identifierBytes)
        return failed (tooShort);

    const std::string_view identifier (reinterpret_cast<const char*> (data), identifierBytes);
    GoatTrackerRead read;
    GoatTrackerDocument doc;
    bool cutOff = false;

    if (identifier == "GTS!")
    {
        if (! parseLegacy (data, size, doc))
            return failed (legacyMisfit);
        read.document = std::move (doc);
        return read;
    }
    if (identifier == "GTS2")
    {
        if (! parse (data, size, 3, &doc, cutOff, false, 3))
            return failed (gts2Misfit);
        read.document = std::move (doc);
        return read;
    }
    if (identifier != "GTS3" && identifier != "GTS4" && identifier != "GTS5")
        return failed (unsupported);

    // The six-voice trial must fit to the last byte, as no cut-off end is allowed. The three-voice
    // trial below does allow one, so a file that fits six voices is still refused when it also
    // reads as a cut-off three-voice file.
    if (parse (data, size, 6, nullptr, cutOff, false, 4))
    {
        bool threeCut = false;
        if (parse (data, size, 3, nullptr, threeCut, true, 4))
            return failed (bothLayouts);
        // Repeats the successful trial, now storing. Its result needs no test, because the checks
        // depend on the bytes and not on `doc`.
        parse (data, size, 6, &doc, cutOff, false, 4);
        doc.voiceCount = 6;
        read.document = std::move (doc);
        return read;
    }

    if (! parse (data, size, 3, &doc, cutOff, true, 4))
        return failed (noLayout);
    doc.voiceCount = 3;
    read.document = std::move (doc);
    // Only the three-voice run just above can have set the flag, as the six-voice trial disallows
    // a cut.
    if (cutOff)
        read.findings.push_back ({ tonvik::finding ("goattracker_muster_unlesbar"), "A pattern row was cut off", 1 });
    return read;
}
} // namespace tonvik
