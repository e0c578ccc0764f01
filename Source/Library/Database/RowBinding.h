#pragma once

#include "Core/Music/Value.h"
#include "Library/Database/KeptRowsTable.h"
#include "Library/Database/SqlRow.h"

#include <algorithm>
#include <mutex>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

/** Small helpers for the inserts of a project write. */
namespace RowBinding
{
/** "INSERT INTO table (a, b) VALUES (?, ?), (?, ?)" for the columns in binding order,
    `rows` rows of them, then `tail` (an upsert clause) when there is one. */
inline juce::String insertSql (const char* table, const char* const* columns, std::size_t columnCount, std::size_t rows,
                               const char* tail = nullptr)
{
    // Built as one growing buffer: the texts of many rows hold thousands of parameters.
    std::string sql ("INSERT INTO ");
    sql.append (table).append (" (");
    for (std::size_t column = 0; column < columnCount; ++column)
        sql.append (column == 0 ? "" : ", ").append (columns[column]);
    sql.append (") VALUES ");
    // Plain "?" numbers the parameters in order as "?N" would, but SQLite looks each "?N"
    // up in a list of all before it: a text of a thousand parameters took quadratic time.
    for (std::size_t row = 0; row < rows; ++row)
    {
        sql.append (row == 0 ? "(" : ", (");
        for (std::size_t column = 0; column < columnCount; ++column)
            sql.append (column == 0 ? "?" : ", ?");
        sql.append (")");
    }
    if (tail != nullptr)
        sql.append (" ").append (tail);
    return juce::String::fromUTF8 (sql.data(), (int) sql.size());
}

inline juce::String insertSql (const char* table, std::initializer_list<const char*> columns, std::size_t rows = 1)
{
    return insertSql (table, columns.begin(), columns.size(), rows);
}

/** The insert of a table's kept rows (RowBuffer), all of them in one statement that takes
    them from KeptRowsTable: "INSERT INTO table (a, b) SELECT c0, c1 FROM kept_rows (?1)". Its
    text is made the first time it is needed, once, from any thread; table and column names
    must outlive the object (string literals). */
class RowsInsert
{
public:
    RowsInsert (const char* tableName, std::initializer_list<const char*> names)
        : table (tableName), columnNames (names)
    {
    }

    RowsInsert (const char* tableName, std::vector<const char*> names) : table (tableName), columnNames (std::move (names)) {}

    /** Rows that go in under an upsert clause `conflictTail` ("ON CONFLICT ... DO NOTHING"),
        which each row meets as it would alone. */
    RowsInsert (const char* tableName, std::initializer_list<const char*> names, const char* conflictTail)
        : table (tableName), columnNames (names), tail (conflictTail)
    {
    }

    std::size_t columns() const noexcept { return columnNames.size(); }

    /** The statement's text; its parameter 1 takes the rows. */
    const juce::String& text() const
    {
        std::call_once (made, [this] { sql = makeText(); });
        return sql;
    }

private:
    juce::String makeText() const
    {
        std::string text ("INSERT INTO ");
        text.append (table).append (" (");
        for (std::size_t column = 0; column < columnNames.size(); ++column)
            text.append (column == 0 ? "" : ", ").append (columnNames[column]);
        text.append (")").append (KeptRowsTable::selectOf (columnNames.size()));
        // Without a WHERE the parser would take the upsert's ON for the join's.
        if (tail != nullptr)
            text.append (" WHERE true ").append (tail);
        return juce::String::fromUTF8 (text.data(), (int) text.size());
    }

    const char* table;
    std::vector<const char*> columnNames;
    const char* tail = nullptr;
    mutable std::once_flag made;
    mutable juce::String sql;
};

template <typename Row>
Row& integerOrNull (Row& row, const std::optional<std::int64_t>& value)
{
    return value.has_value() ? row.integer (*value) : row.null();
}

template <typename Row>
Row& realOrNull (Row& row, const std::optional<double>& value)
{
    return value.has_value() ? row.real (*value) : row.null();
}

/** A value column and its reason column: the value and NULL, or NULL and the reason. */
template <typename Row, typename T, typename BindValue>
Row& value (Row& row, const tonvik::Value<T>& v, BindValue&& bindValue)
{
    if (v.known)
        return bindValue (row, v.value).null();
    return row.null().text (v.reason);
}

template <typename Row, typename T>
Row& integerValue (Row& row, const tonvik::Value<T>& v)
{
    return value (row, v, [] (Row& r, const T& x) -> Row& { return r.integer ((std::int64_t) x); });
}

template <typename Row>
Row& textValue (Row& row, const tonvik::Value<std::string>& v)
{
    return value (row, v, [] (Row& r, const std::string& x) -> Row& { return r.text (x); });
}
} // namespace RowBinding
