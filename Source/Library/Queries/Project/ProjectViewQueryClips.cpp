/*
 * Builds the list of a project's clips with notes and loads single note packets for patterns and
 * playback. runClipLibrary folds clips with equal fingerprints into one row, decodes the notes of
 * the rows it keeps and copies them into the picture fields. loadPatternNotes then serves rows
 * whose used notes are unknown because the clip has no length, by way of loadClipNotesForPlayback.
 * Note limits are tested on the packet header first, so an oversized packet is refused without
 * decoding.
 */
#include "Library/Queries/Project/ProjectViewQueryClips.h"

#include "Library/Writing/NotePackets.h"
#include "Library/Database/QueryHelpers.h"
#include "Library/Queries/Arrangement/UsedExpressionsRead.h"
#include "Library/Writing/UsedNotePackets.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace TonvikQueries
{
namespace
{
    using QueryHelpers::noAnalysisRow;
    using UsedNotesValue = tonvik::Value<std::vector<tonvik::UsedNote>>;

    /** The reason the as-used analysis gives a clip that has neither a duration nor a play stop. */
    constexpr std::string_view noLengthReason = "nicht_unterstuetzt: Clip ohne duration und ohne playStop";

    // Name and version must both match. With another version, or an empty list, fingerprints are
    // ignored and no clips are merged.
    bool fingerprintsRecorded (const std::vector<CalcRunRow>& calcs)
    {
        return std::any_of (calcs.begin(), calcs.end(), [] (const CalcRunRow& calc)
                            { return calc.name == fingerprintCalcName && calc.version == fingerprintCalcVersion; });
    }

    // Gives the notes of a clip, or the reason why there are none: the stored one, too many notes,
    // or an unreadable packet.
    UsedNotesValue listedUsedNotes (sqlite3_stmt* stmt, int column, int reasonColumn, long long noteLimit)
    {
        if (TonvikRead::isNull (stmt, column))
            return UsedNotesValue::none (QueryHelpers::reasonOr (stmt, reasonColumn, noAnalysisRow));

        std::size_t size = 0;
        // A count equal to the limit passes: with a limit of 500, 500 notes are decoded and 501
        // refused. A header without a readable count is left for unpackUsedNotes to judge.
        const auto* packet = QueryHelpers::blob (stmt, column, size);

        // The header alone decides, so that a huge clip costs no decoding.
        if (const auto count = tonvik::notesPackCount (packet, size); count.has_value() && (long long) *count > noteLimit)
            return UsedNotesValue::none ("zu viele Noten fuer ein Bild dieser Groesse");

        std::vector<tonvik::UsedNote> notes;
        if (! tonvik::unpackUsedNotes (packet, size, notes).empty())
            return UsedNotesValue::none ("klingende Noten nicht lesbar");
        return QueryHelpers::computed (std::move (notes));
    }

    /** A clip library row but its fingerprint, which the caller has read already. */
    ClipLibraryRow readLibraryRow (sqlite3_stmt* stmt, long long noteLimit)
    {
        using QueryHelpers::storedInt64;
        using QueryHelpers::storedText;

        ClipLibraryRow row;
        row.clipId = QueryHelpers::int64 (stmt, 0);
        row.name = TonvikRead::text (stmt, 1);
        row.trackName = TonvikRead::text (stmt, 2);
        row.trackDawId = QueryHelpers::bytes (stmt, 3);
        row.time = TonvikRead::text (stmt, 4);
        row.timeUnit = TonvikRead::text (stmt, 5);
        row.usedTicks = storedInt64 (stmt, 6, 7, noAnalysisRow);
        row.noteCount = storedInt64 (stmt, 8, 9, noAnalysisRow);
        row.key = storedText (stmt, 10, 11, noAnalysisRow);
        row.usedNotes = listedUsedNotes (stmt, 12, 13, noteLimit);
        // Depends on the used notes from the line above, including a refusal for the note limit.
        row.usedExpressions = readUsedExpressions (stmt, 14, 15, row.usedNotes);
        row.trackId = QueryHelpers::int64 (stmt, 18);
        row.trackPosition = QueryHelpers::int64 (stmt, 19);
        return row;
    }
} // namespace

// The recursive part pairs each outer clip with itself and all clips nested in it, so a clip is
// listed even when its notes sit only in an inner clip. Clips with a note count of 0 drop out,
// while an unknown count stays, so that its reason can be shown.
const char* projectViewClipLibrarySql()
{
    // The project's note contents are read as one range of its index rather than looked up
    // clip by clip; a content always belongs to its clip's project.
    return R"sql(WITH RECURSIVE below (outer_id, id) AS (
    SELECT c.id, c.id FROM clips c WHERE c.project_id = ?1 AND c.placement <> 'inner'
    UNION ALL
    SELECT b.outer_id, ic.id FROM below b JOIN clips ic ON ic.parent_clip_id = b.id)
SELECT c.id, c.name, t.name, t.daw_id, c.time, c.time_unit, ca.used_ticks, ca.used_reason,
       ca.note_count, ca.note_count_reason, ca.key, ca.key_reason, ca.used_notes, ca.used_notes_reason,
       ca.used_expressions, ca.used_expressions_reason, ca.fingerprint, ca.fingerprint_reason, t.id, t.position
FROM clips c
JOIN tracks t ON t.id = c.track_id
LEFT JOIN clip_analysis ca ON ca.clip_id = c.id
WHERE c.project_id = ?1
  AND c.id IN (SELECT b.outer_id FROM below b
               WHERE b.id IN (SELECT ct.clip_id FROM contents ct WHERE ct.project_id = ?1 AND ct.kind = 'notes'))
  AND (ca.note_count IS NULL OR ca.note_count > 0)
ORDER BY c.id)sql";
}

// Unlike the library statement, ?1 is a clip id here. The result holds the note packets of that
// clip and of all clips nested in it, one row per packet.
const char* projectViewClipNotesSql()
{
    return R"sql(WITH RECURSIVE below (id) AS (
    SELECT ?1
    UNION ALL
    SELECT c.id FROM clips c JOIN below b ON c.parent_clip_id = b.id)
SELECT ct.notes_pack FROM below b CROSS JOIN contents ct ON b.id = ct.clip_id
WHERE ct.kind = 'notes'
ORDER BY ct.clip_id, ct.position)sql";
}

juce::String runClipLibrary (TonvikDatabase& database, long long projectId, ProjectViewRows& rows, long long noteLimit)
{
    const bool fingerprintsCount = fingerprintsRecorded (rows.calcs);
    auto& list = rows.clipLibrary;
    // Maps a fingerprint to the index of its first row. An index stays right while the list grows.
    std::unordered_map<std::string, std::size_t> firstWithFingerprint;

    auto error = QueryHelpers::eachRowOf (database, projectViewClipLibrarySql(), projectId, [&] (sqlite3_stmt* stmt)
    {
        // A copy only counts towards its first row, so its notes are never decoded.
        auto fingerprint = fingerprintsCount ? QueryHelpers::storedText (stmt, 16, 17, noAnalysisRow)
                                             : tonvik::Value<std::string>::none ("Rechenweg fingerabdruck@1 nicht vermerkt");
        if (fingerprint.known)
        {
            // The index stored is the one the new row gets from push_back below. Clips 3, 8 and 12
            // with fingerprints A, B and A give two rows; the first is clip 3 with two copies. An
            // unknown fingerprint skips this test, so such clips are never merged.
            const auto [first, isNew] = firstWithFingerprint.try_emplace (fingerprint.value, list.size());
            if (! isNew)
            {
                ++list[first->second].copies;
                return;
            }
        }
        auto row = readLibraryRow (stmt, noteLimit);
        row.fingerprint = std::move (fingerprint);
        row.copies = 1;
        list.push_back (std::move (row));
    });
    // Rows read before an error stay in the list, but the picture fields are not filled.
    if (error.isNotEmpty())
        return error;

    for (auto& row : list)
    {
        if (row.usedNotes.known)
        {
            row.pictureNotes = row.usedNotes.value;
            row.pictureReason.clear();
        }
        else
        {
            row.pictureReason = row.usedNotes.reason;
        }
    }
    return {};
}

tonvik::Value<std::vector<tonvik::Note>> loadPatternNotes (TonvikDatabase& database, long long clipId,
                                                           const UsedNotesValue& usedNotes, long long noteLimit)
{
    using Result = tonvik::Value<std::vector<tonvik::Note>>;
    // Patterns are loaded only when the used notes are missing for lack of a clip length. The test
    // is on the beginning of the reason, so text added behind it does no harm.
    if (usedNotes.known || ! std::string_view (usedNotes.reason).starts_with (noLengthReason))
        return Result::none ("nicht geladen");

    std::vector<tonvik::Note> notes;
    std::int32_t parts = 0;
    if (auto error = loadClipNotesForPlayback (database, clipId, notes, parts, noteLimit); error.isNotEmpty())
        return Result::none (error.toStdString());

    // Only a single packet can stand for the pattern. With none or several, the reason gives their
    // number, such as "3 Notenteile".
    if (parts == 1)
        return Result::of (std::move (notes), tonvik::Origin::file);
    return Result::none (std::to_string (parts) + " Notenteile");
}

// Decodes the first note packet of the clip and only counts the rest in parts. The caller must
// check parts, because with several packets the notes cover just the first one.
juce::String loadClipNotesForPlayback (TonvikDatabase& database, long long clipId, std::vector<tonvik::Note>& notes,
                                       std::int32_t& parts, long long noteLimit)
{
    notes.clear();
    parts = 0;

    const juce::String tooMany ("zu viele Noten zum Abspielen");
    juce::String result;
    auto error = QueryHelpers::eachRowOf (database, projectViewClipNotesSql(), clipId, [&] (sqlite3_stmt* stmt)
    {
        if (++parts != 1)
            return;

        std::size_t size = 0;
        const auto* packet = QueryHelpers::blob (stmt, 0, size);
        // Refused from the header, before a huge packet is decoded.
        if (const auto count = tonvik::notesPackCount (packet, size); count.has_value() && (long long) *count > noteLimit)
        {
            result = tooMany;
            return;
        }
        if (auto unpackError = tonvik::unpackNotes (packet, size, notes); ! unpackError.empty())
        {
            // Removes whatever was unpacked before the failure, so the caller never gets part of a
            // packet.
            notes.clear();
            result = "Notenpaket nicht lesbar: " + QueryHelpers::utf8 (unpackError);
        }
    });
    if (error.isNotEmpty())
        return error;

    // Covers a packet whose header gave no count but which could still be decoded. After a refusal
    // above, notes is empty and the earlier text stands.
    if ((long long) notes.size() > noteLimit)
    {
        notes.clear();
        result = tooMany;
    }
    return result;
}
} // namespace TonvikQueries
