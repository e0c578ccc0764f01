#include "Library/Database/RowBuffer.h"

#include "Library/Database/KeptRowsTable.h"
#include "Library/Database/RowBinding.h"

#include <sqlite3.h>

#include <algorithm>
#include <numeric>

RowBuffer& RowBuffer::bytesOf (Value::Kind kind, const char* data, std::size_t size)
{
    auto& added = add (kind);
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

void RowBuffer::orderWithinRuns (std::size_t columns, std::size_t runColumn, std::size_t keyColumn)
{
    if (columns == 0 || runColumn >= columns || keyColumn >= columns || kept.size() % columns != 0)
    {
        jassertfalse;
        return;
    }

    const auto rows = kept.size() / columns;
    // Rows already put in an order are ordered again from where they stand in it.
    std::vector<std::size_t> before;
    before.swap (rowOrder);
    const auto stored = [&] (std::size_t row) { return row < before.size() ? before[row] : row; };
    const auto at = [&] (std::size_t row, std::size_t column) -> const Value& { return kept[stored (row) * columns + column]; };
    const auto key = [&] (std::size_t row)
    {
        const auto& value = at (row, keyColumn);
        if (value.kind == Value::Kind::textInPlace)
            return std::string_view (value.bytes, value.length);
        return value.kind == Value::Kind::text || value.kind == Value::Kind::blob ? std::string_view (bytes.data() + value.offset, value.length)
                                                                                  : std::string_view();
    };
    const auto sameRun = [&] (std::size_t a, std::size_t b)
    {
        const auto &first = at (a, runColumn), &second = at (b, runColumn);
        return first.kind == Value::Kind::integer && second.kind == Value::Kind::integer && first.integer == second.integer;
    };

    std::vector<std::size_t> order (rows);
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    // Runs often repeat the keys of the one before (every project has the same calculations),
    // and equal keys sort alike: the last run's order is taken over instead of sorting again.
    std::size_t sortedStart = 0, sortedLength = 0;
    for (std::size_t start = 0, end = 0; start < rows; start = end)
    {
        for (end = start + 1; end < rows && sameRun (start, end); ++end) {}
        const auto length = end - start;
        bool repeats = length == sortedLength;
        for (std::size_t i = 0; repeats && i < length; ++i)
            repeats = key (start + i) == key (sortedStart + i);
        if (repeats)
        {
            for (std::size_t i = 0; i < length; ++i)
                order[start + i] = order[sortedStart + i] - sortedStart + start;
            continue;
        }
        std::stable_sort (order.begin() + (std::ptrdiff_t) start, order.begin() + (std::ptrdiff_t) end,
                          [&] (std::size_t a, std::size_t b) { return key (a) < key (b); });
        sortedStart = start;
        sortedLength = length;
    }

    // The rows stay where they lie; the write takes them in this order, which spares copying
    // every value of a scan's largest table.
    for (auto& row : order)
        row = stored (row);
    rowOrder.swap (order);
}

void RowBuffer::clear() noexcept
{
    kept.clear();
    bytes.clear();
    rowOrder.clear();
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
    // Rows added after an ordering follow it as they were filled.
    const auto& order = buffer.rowOrder;
    const auto& value = buffer.kept[(row < order.size() ? order[row] : row) * columns + column];
    switch (value.kind)
    {
        case Value::Kind::null: sqlite3_result_null (result); break;
        case Value::Kind::integer: sqlite3_result_int64 (result, (sqlite3_int64) value.integer); break;
        case Value::Kind::real: sqlite3_result_double (result, value.real); break;
        case Value::Kind::text:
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
    if (columns == 0 || columns > KeptRowsTable::maxColumns || kept.size() % columns != 0)
    {
        jassertfalse;
        clear();
        return "Zeilenpuffer passt nicht zu seiner Tabelle";
    }

    juce::String error;
    {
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
    clear();
    return error;
}
