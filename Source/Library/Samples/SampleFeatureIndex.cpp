/*
 * Stores computed sound features and key fits per sample key in two SQLite tables and tells
 * whether a stored result still holds. Both indexes go through the same helpers and differ in
 * table, value columns and binder. On a write, writeInto binds key and stamp, the index's lambda
 * adds the values and the reason, and an entry in project_calcs may follow. That entry can also be
 * made by recordCalculationOnce or gathered in CalculationRows; these two leave an existing entry
 * alone, while writeInto reports a conflict as an error.
 */
#include "Library/Samples/SampleFeatureIndex.h"

#include "Core/Analysis/Notes/KeyFits.h"
#include "Core/Analysis/Sound/SoundFeatureText.h"
#include "Library/Database/RowBinding.h"
#include "Library/Database/SqlRow.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

#include <functional>
#include <optional>

namespace
{
// All four conditions are in the WHERE clause, so a missing row, another version and another stamp
// give the same answer. A row stored for size 500 is not found when the file now has 501 bytes.
// The table name is joined into the text because SQL cannot bind identifiers; the callers pass
// literals.
bool isCurrentIn (TonvikDatabase& database, const char* table, std::int32_t version, const std::string& sampleKey,
                  std::int64_t size, std::int64_t modified)
{
    TonvikDatabase::Statement select (database, juce::String ("SELECT 1 FROM ") + table
                                                    + " WHERE sample_key = ?1 AND calc_version = ?2"
                                                      " AND source_size = ?3 AND source_modified = ?4");
    if (select.stmt == nullptr)
        return false;
    // The chain stops at the first bind that fails, so the step runs only with all four values in
    // place. An SQLite error and an empty result both end as false.
    return StatementBind::text (select.stmt, 1, sampleKey) && StatementBind::integer (select.stmt, 2, version)
           && StatementBind::integer (select.stmt, 3, size) && StatementBind::integer (select.stmt, 4, modified)
           && sqlite3_step (select.stmt) == SQLITE_ROW;
}

/** Binds the value columns and the reason of one row, after its key and stamp. */
template <typename RowType>
using BindValues = std::function<void (SqlRow&, const RowType&)>;

// Rows go first and the calculation last, so a failing row returns before the project is marked as
// calculated. With no rows and recordCalculation set, the entry is still written.
template <typename RowType>
juce::String writeInto (TonvikDatabase& database, const char* insertSql, const char* calcName, std::int32_t version,
                        std::int64_t projectId, const std::vector<RowType>& rows, std::int64_t computedAt,
                        bool recordCalculation, const BindValues<RowType>& bindValues)
{
    // Most projects bring no sample rows; they need no statement.
    std::optional<SqlRow> statement;
    if (! rows.empty())
        statement.emplace (database, insertSql);
    for (const auto& row : rows)
    {
        auto& insert = *statement;
        // These four values fill ?1 to ?4, so bindValues goes on at ?5 and must supply exactly the
        // values the SQL text has left. One prepared statement serves the whole loop.
        insert.text (row.sampleKey).integer (version).integer (row.sourceSize).integer (row.sourceModified);
        bindValues (insert, row);
        if (! insert.run())
            return insert.why;
    }

    if (recordCalculation)
    {
        SqlRow calc (database, "INSERT INTO project_calcs (project_id, calc_name, calc_version, computed_at) "
                               "VALUES (?1, ?2, ?3, ?4)");
        if (! calc.integer (projectId).text (calcName).integer (version).integer (computedAt).run())
            return calc.why;
    }
    return {};
}

// A row stays as long as at least one sample still has its key, and an empty samples table clears
// everything. The subquery must yield no NULL, because NOT IN would then be true for no row.
juce::String deleteOrphanedIn (TonvikDatabase& database, const char* table)
{
    if (! database.execute (juce::String ("DELETE FROM ") + table
                            + " WHERE sample_key NOT IN (SELECT sample_key FROM samples)"))
        return database.lastError;
    return {};
}
} // namespace

// The conflict is on project and name, not on the version: with version 1 stored, recording
// version 2 leaves 1 in place and still returns an empty text.
juce::String recordCalculationOnce (TonvikDatabase& database, std::int64_t projectId, const char* calcName,
                                    std::int32_t calcVersion, std::int64_t computedAt)
{
    // One statement instead of a look and an insert: the job runs for every project a scan stores.
    SqlRow calc (database, "INSERT INTO project_calcs (project_id, calc_name, calc_version, computed_at) "
                           "VALUES (?1, ?2, ?3, ?4) ON CONFLICT (project_id, calc_name) DO NOTHING");
    if (! calc.integer (projectId).text (calcName).integer (calcVersion).integer (computedAt).run())
        return calc.why;
    return {};
}

// Only buffers the four values; nothing reaches the database until writeAndClear. Their order must
// match the column list given there.
void CalculationRows::add (std::int64_t projectId, const char* calcName, std::int32_t calcVersion, std::int64_t computedAt)
{
    rows.integer (projectId).text (calcName).integer (calcVersion).integer (computedAt);
}

juce::String CalculationRows::writeAndClear (TonvikDatabase& database)
{
    // Built at the first call and reused by the later ones, so nothing in it may depend on the
    // database passed in.
    static const RowBinding::RowsInsert insert ("project_calcs", { "project_id", "calc_name", "calc_version", "computed_at" },
                                                "ON CONFLICT (project_id, calc_name) DO NOTHING");
    if (rows.empty())
        return {};
    return rows.writeAndClear (database, insert);
}

namespace SoundFeatureIndex
{
// Ties the table to its own calcVersion. Raising that constant makes every stored row of the older
// version count as outdated, without touching the table.
bool isCurrent (TonvikDatabase& database, const std::string& sampleKey, std::int64_t size, std::int64_t modified)
{
    return isCurrentIn (database, "sample_sound_features", calcVersion, sampleKey, size, modified);
}

juce::String write (TonvikDatabase& database, std::int64_t projectId, const std::vector<Row>& rows,
                    std::int64_t computedAt, bool recordCalculation)
{
    // OR REPLACE lets a new version or stamp overwrite the old row of a key. When one call brings
    // the same key twice, the later row stays.
    return writeInto<Row> (database,
                           "INSERT OR REPLACE INTO sample_sound_features (sample_key, calc_version, source_size, "
                           "source_modified, timbre, image, reason) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)",
                           calcName, calcVersion, projectId, rows, computedAt, recordCalculation,
                           [] (SqlRow& insert, const Row& row)
                           {
                               const auto& features = row.features;
                               // A row without features is stored too, with its reason.
                               // isCurrentIn does not look at the values, so such a failed result
                               // also counts as current and holds until the stamp or the version
                               // changes.
                               if (! features.known)
                               {
                                   insert.null().null().text (features.reason);
                                   return;
                               }
                               insert.text (tonvik::encodeTimbre (features.value));
                               // A long sample has no picture of its opening.
                               if (features.value.image.empty())
                                   insert.null();
                               else
                                   insert.text (tonvik::encodeImage (features.value));
                               // The reason column: NULL here marks the features as known, even
                               // when the image above is NULL as well.
                               insert.null();
                           });
}

juce::String deleteOrphaned (TonvikDatabase& database)
{
    return deleteOrphanedIn (database, "sample_sound_features");
}
} // namespace SoundFeatureIndex

namespace KeyFitsIndex
{
bool isCurrent (TonvikDatabase& database, const std::string& sampleKey, std::int64_t size, std::int64_t modified)
{
    return isCurrentIn (database, "sample_key_fits", calcVersion, sampleKey, size, modified);
}

juce::String write (TonvikDatabase& database, std::int64_t projectId, const std::vector<Row>& rows,
                    std::int64_t computedAt, bool recordCalculation)
{
    return writeInto<Row> (database,
                           "INSERT OR REPLACE INTO sample_key_fits (sample_key, calc_version, source_size, "
                           "source_modified, key_fits, reason) VALUES (?1, ?2, ?3, ?4, ?5, ?6)",
                           calcName, calcVersion, projectId, rows, computedAt, recordCalculation,
                           [] (SqlRow& insert, const Row& row)
                           {
                               // Exactly one of the two columns is filled, and read relies on this
                               // to tell a result from a reason.
                               if (row.keyFits.known)
                                   insert.text (tonvik::encodeKeyFits (row.keyFits.value)).null();
                               else
                                   insert.null().text (row.keyFits.reason);
                           });
}

tonvik::Value<std::vector<tonvik::KeyName>> read (sqlite3_stmt* stmt, int column)
{
    using Keys = tonvik::Value<std::vector<tonvik::KeyName>>;
    const auto stored = TonvikRead::text (stmt, column);
    // The reason is looked up only when the key text is NULL, so a query must select it directly
    // after key_fits.
    if (! stored.has_value())
        return Keys::none (TonvikRead::text (stmt, column + 1).value_or ("nicht gerechnet"));

    if (auto keys = tonvik::decodeKeyFits (*stored))
        return Keys::of (std::move (*keys), tonvik::Origin::computed);
    return Keys::none ("fehler");
}

juce::String deleteOrphaned (TonvikDatabase& database)
{
    return deleteOrphanedIn (database, "sample_key_fits");
}
} // namespace KeyFitsIndex
