#pragma once

#include "Core/Music/Value.h"
#include "Library/Database/SqlRow.h"

#include <algorithm>
#include <array>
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

/** The inserts of one table for 1 to maxRows rows: a table's rows go in statements of
    maxRows rows and the rest in powers of two, which spares a statement's start and end for
    most rows and keeps to a few texts. Each text is made the first
    time it is needed, once, from any thread; table and column names must outlive the object
    (string literals). */
class RowsInsert
{
public:
    static constexpr std::size_t maxRows = 64;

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

    /** Writes `count` rows; `bindRow (row, i)` binds every value of the i-th. An error text,
        empty on success. */
    template <typename BindRow>
    juce::String write (TonvikDatabase& database, std::size_t count, BindRow&& bindRow) const
    {
        // Most chunks are of the largest size: their statement is taken and given back once.
        std::optional<SqlRow> row;
        std::size_t prepared = 0;
        for (std::size_t first = 0, rows = 0; first < count; first += rows)
        {
            rows = chunk (count - first);
            if (rows != prepared)
            {
                row.reset();
                row.emplace (database, text (rows));
                prepared = rows;
            }
            for (std::size_t i = first; i < first + rows; ++i)
                bindRow (*row, i);
            // Every value is bound again for the next chunk.
            if (! row->runKeepingValues())
                return row->why;
        }
        return {};
    }

    std::size_t columns() const noexcept { return columnNames.size(); }

    /** The rows the next statement takes of `left`: maxRows, else the largest power of two
        not above `left`. Groups come in every size, and a text per size would be prepared
        again and again and crowd the connection's statement cache; these few are kept. */
    static std::size_t chunk (std::size_t left) noexcept
    {
        if (left >= maxRows)
            return maxRows;
        std::size_t rows = 1;
        while (rows * 2 <= left)
            rows *= 2;
        return rows;
    }

private:
    const juce::String& text (std::size_t rows) const
    {
        std::call_once (made[rows - 1], [&] { texts[rows - 1] = insertSql (table, columnNames.data(), columnNames.size(), rows, tail); });
        return texts[rows - 1];
    }

    const char* table;
    std::vector<const char*> columnNames;
    const char* tail = nullptr;
    mutable std::array<std::once_flag, maxRows> made;
    mutable std::array<juce::String, maxRows> texts;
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
