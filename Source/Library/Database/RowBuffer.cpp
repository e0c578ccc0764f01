/*
 * Gathers cell values one after another in a flat list and writes them all with a single insert.
 * Each filling call appends one value; copied texts and blobs also append their bytes to one
 * shared string, where the value finds them by offset and length. writeAndClear checks that the
 * list divides into whole rows, then binds a Writing that lets put look up a cell by row and
 * column. The list and the bytes must stay unchanged while that statement lives, because SQLite is
 * given pointers into them.
 */
#include "Library/Database/RowBuffer.h"

#include "Library/Database/KeptRowsTable.h"
#include "Library/Database/RowBinding.h"

#include <sqlite3.h>

RowBuffer& RowBuffer::bytesOf (Value::Kind kind, const char* data, std::size_t size)
{
    auto& added = add (kind);
    // An offset is kept, not a pointer, since a later append may move the whole string. After
    // "abc", the text "de" gets offset 3 and length 2.
    added.offset = bytes.size();
    added.length = size;
    bytes.append (data, size);
    return *this;
}

RowBuffer& RowBuffer::text (std::string_view value)
{
    return bytesOf (Value::Kind::text, value.data(), value.size());
}

RowBuffer& RowBuffer::text (const std::optional<std::string>& value)
{
    return value.has_value() ? text (std::string_view (*value)) : null();
}

RowBuffer& RowBuffer::text (const char* value)
{
    return value != nullptr ? text (std::string_view (value)) : null();
}

RowBuffer& RowBuffer::blob (const std::vector<std::uint8_t>& value)
{
    return bytesOf (Value::Kind::blob, reinterpret_cast<const char*> (value.data()), value.size());
}

void RowBuffer::clear() noexcept
{
    // Both are emptied together, because the offsets in `kept` mean nothing without these bytes.
    kept.clear();
    bytes.clear();
}

/** The rows of one write as KeptRowsTable hands them out. */
struct RowBuffer::Writing
{
    const RowBuffer& buffer;
    std::size_t columns;
};

void RowBuffer::put (const void* writing, sqlite3_context* result, std::size_t row, std::size_t column)
{
    const auto& [buffer, columns] = *static_cast<const Writing*> (writing);
    // Values lie row by row: with 3 columns, row 2 and column 1 is value 2 * 3 + 1 = 7, all
    // counted from 0.
    const auto& value = buffer.kept[row * columns + column];
    switch (value.kind)
    {
        case Value::Kind::null: sqlite3_result_null (result); break;
        case Value::Kind::integer: sqlite3_result_int64 (result, (sqlite3_int64) value.integer); break;
        case Value::Kind::real: sqlite3_result_double (result, value.real); break;
        case Value::Kind::text:
            // The pointer is formed only now, when the string no longer grows; SQLITE_STATIC makes
            // SQLite use these bytes without copying them.
            sqlite3_result_text64 (result, buffer.bytes.data() + value.offset, (sqlite3_uint64) value.length, SQLITE_STATIC,
                                   SQLITE_UTF8);
            break;
        case Value::Kind::textInPlace:
            sqlite3_result_text64 (result, value.bytes, (sqlite3_uint64) value.length, SQLITE_STATIC, SQLITE_UTF8);
            break;
        case Value::Kind::blob:
            // SQLite takes a blob without data for NULL; a packet column must keep "empty" apart.
            if (value.length == 0)
                sqlite3_result_zeroblob (result, 0);
            else
                sqlite3_result_blob64 (result, buffer.bytes.data() + value.offset, (sqlite3_uint64) value.length, SQLITE_STATIC);
            break;
    }
}

juce::String RowBuffer::writeAndClear (TonvikDatabase& database, const RowBinding::RowsInsert& insert)
{
    const auto columns = insert.columns();
    // The zero test comes first, as it guards the division. Seven values for 3 columns leave a
    // remainder of 1 and are refused; an empty buffer passes and goes on with zero rows.
    if (columns == 0 || columns > KeptRowsTable::maxColumns || kept.size() % columns != 0)
    {
        jassertfalse;
        clear();
        return "Zeilenpuffer passt nicht zu seiner Tabelle";
    }

    juce::String error;
    {
        // This inner block ends the statement before clear() below drops the bytes it was handed.
        TonvikDatabase::Statement statement (database, insert.text());
        const Writing writing { *this, columns };
        const KeptRowsTable::Rows rows { kept.size() / columns, &writing, &RowBuffer::put };
        if (statement.stmt == nullptr)
            error = database.lastError;
        else if (! KeptRowsTable::bindRows (statement.stmt, 1, rows))
            error = "Zeilen nicht gebunden: " + juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));
        else if (sqlite3_step (statement.stmt) != SQLITE_DONE)
            error = "Zeile nicht geschrieben: " + juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));
    }
    // The values go on failure too, so a caller that wants to try again has to fill the buffer
    // anew.
    clear();
    return error;
}
