#pragma once

#include "Library/Database/TonvikDatabase.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace RowBinding
{
class RowsInsert;
}

struct sqlite3_context;

/** The values of rows of one table, kept until they are written together: rows that nothing
    reads back before the transaction ends go in with those of other projects, in one
    statement that takes them as they lie here (RowsInsert), instead of one statement per
    project or row.

    It offers the binding calls of SqlRow, so one chain of calls fills either. Texts and blobs
    are copied into one buffer, except those kept in place; an empty blob stays apart from NULL
    as it does in SqlRow. Used by one thread at a time. */
class RowBuffer
{
public:
    RowBuffer& text (std::string_view value);
    /** SQL NULL when empty. */
    RowBuffer& text (const std::optional<std::string>& value);
    RowBuffer& text (const std::string& value) { return text (std::string_view (value)); }
    RowBuffer& text (const char* value);
    /** Kept without a copy: the bytes must stay as they are until the rows are written or
        cleared, as the model's texts do for its write. */
    RowBuffer& textInPlace (std::string_view value)
    {
        auto& added = add (Value::Kind::textInPlace);
        added.bytes = value.data() != nullptr ? value.data() : "";
        added.length = value.size();
        return *this;
    }
    RowBuffer& integer (std::int64_t value)
    {
        add (Value::Kind::integer).integer = value;
        return *this;
    }

    RowBuffer& real (double value)
    {
        add (Value::Kind::real).real = value;
        return *this;
    }

    RowBuffer& blob (const std::vector<std::uint8_t>& value);

    RowBuffer& null()
    {
        add (Value::Kind::null);
        return *this;
    }

    /** Values kept, of all rows. */
    std::size_t values() const noexcept { return kept.size(); }
    bool empty() const noexcept { return kept.empty(); }

    /** Writes the kept rows in the order they were filled, `insert` telling the table and its
        columns, and forgets them; an error text, empty on success. Values that do not make
        whole rows, or rows wider than KeptRowsTable takes, are a programmer's mistake and
        refused. */
    juce::String writeAndClear (TonvikDatabase& database, const RowBinding::RowsInsert& insert);

    void clear() noexcept;

    /** The bytes held for values, whether kept or only room left by clear(). */
    std::size_t heldBytes() const noexcept { return kept.capacity() * sizeof (Value) + bytes.capacity(); }

private:
    struct Value
    {
        enum class Kind : std::uint8_t
        {
            null,
            integer,
            real,
            text,
            blob,
            textInPlace
        };
        Kind kind = Kind::null;
        union
        {
            std::int64_t integer;
            double real;
            /** Of a text or blob in `bytes`. */
            std::size_t offset;
            const char* bytes;
        };
        std::size_t length = 0;
    };

    // Inline, as a scan keeps over a million values a run.
    Value& add (Value::Kind kind)
    {
        auto& added = kept.emplace_back();
        added.kind = kind;
        return added;
    }

    RowBuffer& bytesOf (Value::Kind kind, const char* data, std::size_t size);

    /** Puts a value of the rows being written into SQLite's result; `writing` is a Writing. */
    static void put (const void* writing, sqlite3_context* result, std::size_t row, std::size_t column);
    struct Writing;

    std::vector<Value> kept;
    /** The bytes of every text and blob, one after the other. */
    std::string bytes;
};
