#pragma once

#include "Core/Music/Value.h"
#include "Library/Database/SqlRow.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>

/** Small helpers for the inserts of a project write. */
namespace RowBinding
{
/** "INSERT INTO table (a, b) VALUES (?1, ?2)" for the columns in binding order. */
inline juce::String insertSql (const char* table, std::initializer_list<const char*> columns)
{
    juce::String names, places;
    int index = 0;
    for (const auto* column : columns)
    {
        const bool first = index++ == 0;
        names << (first ? "" : ", ") << column;
        places << (first ? "?" : ", ?") << index;
    }
    return juce::String ("INSERT INTO ") + table + " (" + names + ") VALUES (" + places + ")";
}

inline SqlRow& integerOrNull (SqlRow& row, const std::optional<std::int64_t>& value)
{
    return value.has_value() ? row.integer (*value) : row.null();
}

inline SqlRow& realOrNull (SqlRow& row, const std::optional<double>& value)
{
    return value.has_value() ? row.real (*value) : row.null();
}

/** A value column and its reason column: the value and NULL, or NULL and the reason. */
template <typename T, typename BindValue>
SqlRow& value (SqlRow& row, const tonvik::Value<T>& v, BindValue&& bindValue)
{
    if (v.known)
        return bindValue (row, v.value).null();
    return row.null().text (v.reason);
}

template <typename T>
SqlRow& integerValue (SqlRow& row, const tonvik::Value<T>& v)
{
    return value (row, v, [] (SqlRow& r, const T& x) -> SqlRow& { return r.integer ((std::int64_t) x); });
}

inline SqlRow& textValue (SqlRow& row, const tonvik::Value<std::string>& v)
{
    return value (row, v, [] (SqlRow& r, const std::string& x) -> SqlRow& { return r.text (x); });
}
} // namespace RowBinding
