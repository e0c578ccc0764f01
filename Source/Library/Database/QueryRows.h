#pragma once

#include "Library/Database/QueryHelpers.h"

/** Row walks over statements without parameters, for the library-wide reads that take
    whole tables at once. */
namespace QueryRows
{
/** Prepares `sql` and calls onRow (stmt) for every row. Returns the connection's last error
    text when the statement cannot be prepared, else as QueryHelpers::eachRow. */
template <typename OnRow>
juce::String eachRowOfQuery (TonvikDatabase& database, const juce::String& sql, OnRow&& onRow)
{
    TonvikDatabase::Statement statement (database, sql);
    auto* stmt = statement.stmt;
    if (stmt == nullptr)
        return database.lastError;
    return QueryHelpers::eachRow (stmt, [&] { onRow (stmt); });
}
} // namespace QueryRows
