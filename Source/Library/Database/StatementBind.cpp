#include "Library/Database/StatementBind.h"

#include <sqlite3.h>

namespace StatementBind
{
bool text (sqlite3_stmt* stmt, int index, std::string_view value)
{
    // SQLite binds NULL for a null pointer; an empty view must stay an empty text.
    const char* bytes = value.data() != nullptr ? value.data() : "";
    return sqlite3_bind_text64 (stmt, index, bytes, (sqlite3_uint64) value.size(), SQLITE_TRANSIENT, SQLITE_UTF8)
           == SQLITE_OK;
}

bool text (sqlite3_stmt* stmt, int index, const std::string& value)
{
    return text (stmt, index, std::string_view (value));
}

bool text (sqlite3_stmt* stmt, int index, const juce::String& value)
{
    return text (stmt, index, std::string_view (value.toRawUTF8(), value.getNumBytesAsUTF8()));
}

bool integer (sqlite3_stmt* stmt, int index, std::int64_t value)
{
    return sqlite3_bind_int64 (stmt, index, (sqlite3_int64) value) == SQLITE_OK;
}
} // namespace StatementBind
