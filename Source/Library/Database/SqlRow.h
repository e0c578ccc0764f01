#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <sqlite3.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

/** Binds the values of one row after another to one prepared insert and runs it, as many
    rows as needed. The first failure is kept in `why` and every later call does nothing,
    so a whole row is written as one chain and checked once:

        SqlRow row (db, "INSERT INTO markers (project_id, position, time) VALUES (?1, ?2, ?3)");
        if (! row.integer (projectId).integer (0).text (time).run())
            return row.why;

    Every value is copied when it is bound.
*/
class SqlRow
{
public:
    /** Prepares the statement; on failure `why` holds the connection's error text. */
    SqlRow (TonvikDatabase& database, const juce::String& sql);
    /** The same for a text in UTF-8, taken without a copy. */
    SqlRow (TonvikDatabase& database, const char* sql);

    /** All bytes of the string, zero bytes included. */
    SqlRow& text (const std::string& value);
    /** SQL NULL when empty. */
    SqlRow& text (const std::optional<std::string>& value);
    /** Up to the terminating zero. */
    SqlRow& text (const char* value);
    /** Bound without a copy: the bytes must stay as they are until run() has returned. */
    SqlRow& textInPlace (std::string_view value)
    {
        if (canBind())
            bound (sqlite3_bind_text64 (statement.stmt, nextIndex + 1, value.data(), (sqlite3_uint64) value.size(), SQLITE_STATIC,
                                        SQLITE_UTF8),
                   "bind text");
        return *this;
    }

    SqlRow& integer (std::int64_t value)
    {
        if (canBind())
            bound (sqlite3_bind_int64 (statement.stmt, nextIndex + 1, (sqlite3_int64) value), "bind integer");
        return *this;
    }

    SqlRow& real (double value);
    /** An empty vector is stored as an empty blob, not as NULL. */
    SqlRow& blob (const std::vector<std::uint8_t>& value);
    /** Bound without a copy, as textInPlace; an empty blob is still not NULL. */
    SqlRow& blobInPlace (const void* data, std::size_t size);

    SqlRow& null()
    {
        if (canBind())
            bound (sqlite3_bind_null (statement.stmt, nextIndex + 1), "bind null");
        return *this;
    }

    /** Steps the statement once and makes it ready for the next row; false with `why` set
        when the row was not written. */
    bool run();

    /** As run(), but the values stay bound, for a caller that binds every one of them again
        before the next run: clearing walks all values of a many-row insert. The statement
        still lets go of them when it goes back to the connection. */
    bool runKeepingValues();

    TonvikDatabase& database;
    TonvikDatabase::Statement statement;
    int nextIndex = 0;
    juce::String why;

private:
    bool canBind() const noexcept { return statement.stmt != nullptr && why.isEmpty(); }
    // Inline, as a many-row insert binds thousands of values; a failure is rare.
    SqlRow& bound (int rc, const char* kind)
    {
        if (rc == SQLITE_OK)
            ++nextIndex;
        else
            failed (kind);
        return *this;
    }
    void failed (const char* kind);
    bool step (bool clearValues);

    JUCE_DECLARE_NON_COPYABLE (SqlRow)
};
