/*
 * Fills the parameters of one prepared insert from left to right and steps it once per row.
 * nextIndex counts the values bound so far, and each successful bind moves it on by one. The first
 * failure fills `why`, after which canBind turns every further bind and run into a no-op, so a row
 * with a failed value is never stepped. A finished step rewinds the statement and the count for
 * the next row.
 */
#include "Library/Database/SqlRow.h"

#include <sqlite3.h>

SqlRow::SqlRow (TonvikDatabase& db, const juce::String& sql) : SqlRow (db, sql.toRawUTF8())
{
}

SqlRow::SqlRow (TonvikDatabase& db, const char* sql) : database (db), statement (db, sql)
{
    if (statement.stmt == nullptr)
        why = database.lastError;
}

void SqlRow::failed (const char* kind)
{
    if (why.isEmpty())
        why = juce::String (kind) + ": " + juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));
}

SqlRow& SqlRow::text (const std::string& value)
{
    if (! canBind())
        return *this;
    // SQLite counts parameters from 1: with two values bound, nextIndex is 2 and this one goes to
    // ?3.
    return bound (sqlite3_bind_text64 (statement.stmt, nextIndex + 1, value.data(), (sqlite3_uint64) value.size(),
                                       SQLITE_TRANSIENT, SQLITE_UTF8),
                  "bind text");
}

SqlRow& SqlRow::text (const std::optional<std::string>& value)
{
    return value.has_value() ? text (*value) : null();
}

SqlRow& SqlRow::text (const char* value)
{
    if (value == nullptr)
        return null();
    if (! canBind())
        return *this;
    return bound (sqlite3_bind_text (statement.stmt, nextIndex + 1, value, -1, SQLITE_TRANSIENT), "bind text");
}

SqlRow& SqlRow::real (double value)
{
    if (! canBind())
        return *this;
    return bound (sqlite3_bind_double (statement.stmt, nextIndex + 1, value), "bind real");
}

SqlRow& SqlRow::blob (const std::vector<std::uint8_t>& value)
{
    if (! canBind())
        return *this;
    // SQLite binds a blob without data as NULL; a packet column must keep "empty" apart.
    if (value.empty())
        return bound (sqlite3_bind_zeroblob (statement.stmt, nextIndex + 1, 0), "bind blob");
    return bound (sqlite3_bind_blob64 (statement.stmt, nextIndex + 1, value.data(), (sqlite3_uint64) value.size(),
                                       SQLITE_TRANSIENT),
                  "bind blob");
}

SqlRow& SqlRow::blobInPlace (const void* data, std::size_t size)
{
    if (! canBind())
        return *this;
    // With size 0 `data` is not looked at and may be null.
    if (size == 0)
        return bound (sqlite3_bind_zeroblob (statement.stmt, nextIndex + 1, 0), "bind blob");
    return bound (sqlite3_bind_blob64 (statement.stmt, nextIndex + 1, data, (sqlite3_uint64) size, SQLITE_STATIC), "bind blob");
}

bool SqlRow::run()
{
    return step (true);
}

bool SqlRow::runKeepingValues()
{
    return step (false);
}

bool SqlRow::step (bool clearValues)
{
    if (! canBind())
        return false;

    const int rc = sqlite3_step (statement.stmt);
    // The message is copied before the reset, while the connection still reports this step.
    const auto message = rc == SQLITE_DONE ? juce::String() : juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));
    // A parameter the next row leaves unbound is NULL after a clearing reset; after the plain one
    // it still holds the previous row's value, or a pointer to it if it was bound in place.
    if (clearValues)
        statement.reset();
    else
        sqlite3_reset (statement.stmt);
    // The next row starts again at ?1, also after a failed step, though `why` then blocks further
    // binding.
    nextIndex = 0;
    if (rc == SQLITE_DONE)
        return true;

    why = "Zeile nicht geschrieben: " + message;
    return false;
}
