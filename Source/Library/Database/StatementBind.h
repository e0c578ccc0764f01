#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <string>
#include <string_view>

struct sqlite3_stmt;

/** Binders for query parameters of a prepared statement, for the queries that SqlRow does
    not fit (one bound lookup stepped for rows). Parameters count from 1; every value is
    copied. Each answers whether SQLite took the value. */
namespace StatementBind
{
/** All bytes of the text, zero bytes included. */
bool text (sqlite3_stmt* stmt, int index, std::string_view value);
bool text (sqlite3_stmt* stmt, int index, const std::string& value);
bool text (sqlite3_stmt* stmt, int index, const juce::String& value);
bool integer (sqlite3_stmt* stmt, int index, std::int64_t value);
} // namespace StatementBind
