/*
 * Gives the library's read queries shared SQL pieces, a read transaction that turns failures into
 * one error text, and column readers that tell NULL from a stored value. The stored... readers
 * fetch the value first and leave it to valueOrReason to keep it or to take the reason column
 * instead. Text and blob pointers belong to the statement, so they hold only while it stays on its
 * row.
 */
#include "Library/Database/QueryHelpers.h"

#include "Core/Music/Content.h"

namespace QueryHelpers
{
// Clip 10 with child 11 and grandchild 12 gives the pairs (10, 10), (10, 11) and (10, 12); if 11
// and 12 both play sample 5, audio_below has (10, 1, 5). A tree without such audio gets no row
// there. IS NOT also keeps contents whose daw_id is NULL, which <> would drop. The recursion ends
// because parent links form no cycle.
const char* const clipTreeAudioBelowSql = R"sql(WITH RECURSIVE clip_tree (root_id, clip_id) AS (
    SELECT id, id FROM clips WHERE project_id = ?1 AND placement IN ('arrangement', 'scene')
    UNION ALL
    SELECT tree.root_id, child.id FROM clip_tree tree JOIN clips child ON child.parent_clip_id = tree.clip_id),
audio_below AS (
    SELECT tree.root_id AS root_id, count (DISTINCT x.sample_id) AS samples, min (x.sample_id) AS sample_id
    FROM clip_tree tree JOIN contents x ON x.clip_id = tree.clip_id
    WHERE x.kind = 'audio' AND x.sample_id IS NOT NULL AND x.daw_id IS NOT 'stereo_right_file'
    GROUP BY tree.root_id))sql";
// A file a clip keeps without playing it is none of the samples the clip plays.
static_assert (tonvik::keptFileContentId == "stereo_right_file");

// An outer clip without an audio_below row must come in through a LEFT JOIN: its ab.samples is
// then NULL, both comparisons fail and ELSE gives the reason.
const char* const oneSampleColumnsSql = R"sql(CASE WHEN ab.samples = 1 THEN ab.sample_id END,
       CASE WHEN ab.samples = 1 THEN NULL
            WHEN ab.samples > 1 THEN 'mehrere Audio-Samples in inneren Clips'
            ELSE 'kein Audio-Inhalt' END)sql";

std::size_t countOf (TonvikDatabase& database, const char* sql)
{
    TonvikDatabase::Statement statement (database, sql);
    if (statement.stmt == nullptr || sqlite3_step (statement.stmt) != SQLITE_ROW)
        return 0;
    const auto count = sqlite3_column_int64 (statement.stmt, 0);
    // A negative number would turn into a huge size in the cast.
    return count > 0 ? static_cast<std::size_t> (count) : 0;
}

juce::String inReadTransaction (TonvikDatabase& database, const std::function<juce::String()>& steps)
{
    juce::String result;
    const bool committed = database.inTransaction ([&]
    {
        result = steps();
        return result.isEmpty();
    });

    // An empty result here means that no step reported an error; a step's own text is kept, as it
    // is closer to the cause.
    if (! committed && result.isEmpty())
        result = database.lastError.isNotEmpty() ? database.lastError : juce::String ("Lesetransaktion abgebrochen");
    // A step cut short may have read on as if its rows had ended: nothing of it counts.
    if (database.stopAsked())
        return TonvikDatabase::stoppedText;
    return result;
}

juce::String utf8 (std::string_view text)
{
    // The length goes along because a view need not end in a zero byte.
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

std::string bytes (sqlite3_stmt* stmt, int column)
{
    // The copy stays valid after the statement steps on, unlike the view.
    return std::string (bytesView (stmt, column));
}

std::string_view bytesView (sqlite3_stmt* stmt, int column)
{
    const auto* text = reinterpret_cast<const char*> (sqlite3_column_text (stmt, column));
    // The length must be asked after the text, so that it counts the text's bytes.
    return text != nullptr ? std::string_view (text, (std::size_t) sqlite3_column_bytes (stmt, column)) : std::string_view();
}

std::int64_t int64 (sqlite3_stmt* stmt, int column)
{
    return sqlite3_column_int64 (stmt, column);
}

std::optional<std::int64_t> optionalInt64 (sqlite3_stmt* stmt, int column)
{
    // SQLite reads NULL as 0, so only this test keeps it apart from a stored 0.
    if (TonvikRead::isNull (stmt, column))
        return std::nullopt;
    return sqlite3_column_int64 (stmt, column);
}

std::optional<std::int32_t> optionalInt32 (sqlite3_stmt* stmt, int column)
{
    if (TonvikRead::isNull (stmt, column))
        return std::nullopt;
    // Takes the low 32 bits of a larger number: 4294967297 would read as 1.
    return sqlite3_column_int (stmt, column);
}

const std::uint8_t* blob (sqlite3_stmt* stmt, int column, std::size_t& size)
{
    const auto* data = static_cast<const std::uint8_t*> (sqlite3_column_blob (stmt, column));
    // The size must be asked after the blob, so that it counts the blob's bytes.
    size = data != nullptr ? (std::size_t) sqlite3_column_bytes (stmt, column) : 0;
    return data;
}

std::string reasonOr (sqlite3_stmt* stmt, int column, const char* fallback)
{
    if (auto reason = TonvikRead::text (stmt, column))
        return std::move (*reason);
    return fallback;
}

tonvik::Value<std::int64_t> storedInt64 (sqlite3_stmt* stmt, int valueColumn, int reasonColumn, const char* fallback)
{
    // The value column is read even when it is NULL; the 0 that gives is dropped for the reason,
    // while a stored 0 stays a known value.
    return valueOrReason<std::int64_t> (stmt, valueColumn, reasonColumn, int64 (stmt, valueColumn), fallback);
}

tonvik::Value<std::int32_t> storedInt32 (sqlite3_stmt* stmt, int valueColumn, int reasonColumn, const char* fallback)
{
    return valueOrReason<std::int32_t> (stmt, valueColumn, reasonColumn, sqlite3_column_int (stmt, valueColumn), fallback);
}

tonvik::Value<std::string> storedText (sqlite3_stmt* stmt, int valueColumn, int reasonColumn, const char* fallback)
{
    // A NULL reads as empty text here and is dropped in the same way, so a stored empty text stays
    // a known value.
    return valueOrReason<std::string> (stmt, valueColumn, reasonColumn, bytes (stmt, valueColumn), fallback);
}
} // namespace QueryHelpers
