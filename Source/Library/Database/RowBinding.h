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
#include <vector>

/** Small helpers for the inserts of a project write. */
namespace RowBinding
{
/** "INSERT INTO table (a, b) VALUES (?1, ?2), (?3, ?4)" for the columns in binding order,
    `rows` rows of them. */
inline juce::String insertSql (const char* table, const char* const* columns, std::size_t columnCount, std::size_t rows)
{
    // Built as one growing buffer: the texts of many rows hold thousands of parameters.
    std::string sql ("INSERT INTO ");
    sql.append (table).append (" (");
    for (std::size_t column = 0; column < columnCount; ++column)
        sql.append (column == 0 ? "" : ", ").append (columns[column]);
    sql.append (") VALUES ");
    std::size_t index = 0;
    for (std::size_t row = 0; row < rows; ++row)
    {
        sql.append (row == 0 ? "(" : ", (");
        for (std::size_t column = 0; column < columnCount; ++column)
            sql.append (column == 0 ? "?" : ", ?").append (std::to_string (++index));
        sql.append (")");
    }
    return juce::String::fromUTF8 (sql.data(), (int) sql.size());
}

inline juce::String insertSql (const char* table, std::initializer_list<const char*> columns, std::size_t rows = 1)
{
    return insertSql (table, columns.begin(), columns.size(), rows);
}

/** The inserts of one table for 1 to maxRows rows: a table's rows go in as few statements as
    that allows, which spares a statement's start and end for each. Each text is made the first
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

    /** Writes `count` rows; `bindRow (row, i)` binds every value of the i-th. An error text,
        empty on success. */
    template <typename BindRow>
    juce::String write (TonvikDatabase& database, std::size_t count, BindRow&& bindRow) const
    {
        for (std::size_t first = 0; first < count; first += maxRows)
        {
            const auto rows = std::min (maxRows, count - first);
            SqlRow row (database, text (rows));
            for (std::size_t i = first; i < first + rows; ++i)
                bindRow (row, i);
            if (! row.run())
                return row.why;
        }
        return {};
    }

    std::size_t columns() const noexcept { return columnNames.size(); }

private:
    const juce::String& text (std::size_t rows) const
    {
        std::call_once (made[rows - 1], [&] { texts[rows - 1] = insertSql (table, columnNames.data(), columnNames.size(), rows); });
        return texts[rows - 1];
    }

    const char* table;
    std::vector<const char*> columnNames;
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
