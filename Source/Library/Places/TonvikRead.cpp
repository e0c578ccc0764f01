#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace TonvikRead
{
bool isNull (sqlite3_stmt* stmt, int column)
{
    return sqlite3_column_type (stmt, column) == SQLITE_NULL;
}

juce::String string (sqlite3_stmt* stmt, int column)
{
    const auto* bytes = reinterpret_cast<const char*> (sqlite3_column_text (stmt, column));
    if (bytes == nullptr)
        return {};
    return juce::String::fromUTF8 (bytes, sqlite3_column_bytes (stmt, column));
}

std::optional<std::string> text (sqlite3_stmt* stmt, int column)
{
    // The text first: only a column without one needs asking whether it is NULL, which saves a
    // call per column over the many rows a query reads.
    if (const auto* bytes = reinterpret_cast<const char*> (sqlite3_column_text (stmt, column)))
        // The length must be asked after the text, so that it counts the text's bytes.
        return std::string (bytes, (size_t) sqlite3_column_bytes (stmt, column));
    if (isNull (stmt, column))
        return std::nullopt;
    return std::string();
}

juce::String stepError (sqlite3_stmt* stmt)
{
    const char* message = sqlite3_errmsg (sqlite3_db_handle (stmt));
    return message != nullptr && *message != 0 ? juce::String::fromUTF8 (message) : juce::String ("Abfrage abgebrochen");
}
} // namespace TonvikRead
