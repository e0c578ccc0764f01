#pragma once

#include "Core/Music/Value.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

/** Small pieces every read query of the library shares: stepping a statement to its end,
    one read transaction around a whole load, and column readers for the value-and-reason
    pairs of the analysis tables. Nothing here writes or keeps state. */
namespace QueryHelpers
{
/** Steps the statement and calls onRow() for every row; onRow() returns an error text, and
    the first non-empty one ends the walk and is returned. Otherwise the empty text when the
    statement is done, TonvikRead::stepError when a step fails (rows handled before stay
    handled). */
template <typename OnRow>
juce::String eachRowUntil (sqlite3_stmt* stmt, OnRow&& onRow)
{
    for (;;)
    {
        const int rc = sqlite3_step (stmt);
        if (rc == SQLITE_DONE)
            return {};
        if (rc != SQLITE_ROW)
            return TonvikRead::stepError (stmt);
        if (auto error = onRow(); error.isNotEmpty())
            return error;
    }
}

/** As eachRowUntil for an onRow() that cannot fail. */
template <typename OnRow>
juce::String eachRow (sqlite3_stmt* stmt, OnRow&& onRow)
{
    return eachRowUntil (stmt, [&]
    {
        onRow();
        return juce::String();
    });
}

/** Prepares `sql`, binds `id` as ?1 and calls onRow (stmt) for every row. Returns the
    connection's last error text when the statement cannot be prepared, else as eachRow. */
template <typename OnRow>
juce::String eachRowOf (TonvikDatabase& database, const char* sql, std::int64_t id, OnRow&& onRow)
{
    TonvikDatabase::Statement statement (database, sql);
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    sqlite3_bind_int64 (stmt, 1, id);
    return eachRow (stmt, [&] { onRow (stmt); });
}

/** Runs `steps` inside one read transaction of the connection, so that everything they read
    comes from one snapshot. The result is the text `steps` returned; when the transaction
    itself cannot begin or commit, the connection's last error text, or "Lesetransaktion
    abgebrochen" when that is empty; TonvikDatabase::stoppedText whenever the connection was
    asked to stop (TonvikDatabase::stopWhen), whatever the steps answered. */
juce::String inReadTransaction (TonvikDatabase& database, const std::function<juce::String()>& steps);

/** The number a counting statement gives, or 0 when it does not run: for room reserved
    before a large read. */
std::size_t countOf (TonvikDatabase& database, const char* sql);

/** The bytes as a framework string. */
juce::String utf8 (std::string_view text);

/** The column's bytes; empty for NULL. */
std::string bytes (sqlite3_stmt* stmt, int column);

/** The column's bytes without a copy, valid until the statement steps on; empty for NULL. */
std::string_view bytesView (sqlite3_stmt* stmt, int column);

std::int64_t int64 (sqlite3_stmt* stmt, int column);

/** None for NULL. */
std::optional<std::int64_t> optionalInt64 (sqlite3_stmt* stmt, int column);
std::optional<std::int32_t> optionalInt32 (sqlite3_stmt* stmt, int column);

/** The blob of a column and its size; nullptr and 0 for NULL or an empty blob. */
const std::uint8_t* blob (sqlite3_stmt* stmt, int column, std::size_t& size);

/** The text of a reason column, or `fallback` when it is NULL. */
std::string reasonOr (sqlite3_stmt* stmt, int column, const char* fallback);

/** A value read from a stored value column: present, of computed origin. */
template <typename T>
tonvik::Value<T> computed (T value)
{
    return tonvik::Value<T>::of (std::move (value), tonvik::Origin::computed);
}

/** A stored value and its reason column: `value` (read by the caller from the value column)
    when that column is not NULL, else no value with the reason column's text, or `fallback`
    when the reason is NULL too. */
template <typename T>
tonvik::Value<T> valueOrReason (sqlite3_stmt* stmt, int valueColumn, int reasonColumn, T value, const char* fallback)
{
    if (! TonvikRead::isNull (stmt, valueColumn))
        return computed (std::move (value));
    return tonvik::Value<T>::none (reasonOr (stmt, reasonColumn, fallback));
}

/** valueOrReason for 64-bit integer, 32-bit integer and text columns. */
tonvik::Value<std::int64_t> storedInt64 (sqlite3_stmt* stmt, int valueColumn, int reasonColumn, const char* fallback);
tonvik::Value<std::int32_t> storedInt32 (sqlite3_stmt* stmt, int valueColumn, int reasonColumn, const char* fallback);
tonvik::Value<std::string> storedText (sqlite3_stmt* stmt, int valueColumn, int reasonColumn, const char* fallback);

/** The reason of every analysis value of a clip that has no clip_analysis row. */
inline constexpr const char* noAnalysisRow = "keine Analysezeile";

/** Two common tables that give every outer clip (arrangement or scene) of the project ?1 the
    one sample its whole tree plays: `clip_tree (root_id, clip_id)` pairs each outer clip with
    itself and every clip nested in it, and `audio_below (root_id, samples, sample_id)` counts
    the distinct samples of the tree's audio contents it plays and names the lowest. Starts with
    "WITH RECURSIVE"; a statement goes on with ", ..." or its SELECT. */
extern const char* const clipTreeAudioBelowSql;

/** The select expressions for the one sample of an outer clip `c` joined with `audio_below`
    as `ab`: the sample id when exactly one sample plays, else NULL; then the reason, NULL
    when there is one sample, "kein Audio-Inhalt" or "mehrere Audio-Samples in inneren Clips". */
extern const char* const oneSampleColumnsSql;
} // namespace QueryHelpers
