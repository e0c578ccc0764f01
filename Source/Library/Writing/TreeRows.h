#pragma once

#include "Library/Database/RowBuffer.h"
#include "Library/Database/SqlRow.h"

#include <array>
#include <cstdint>
#include <string>
#include <unordered_set>

/** The rows of a group's project trees (projects, tracks, scenes, clips, samples, contents,
    missing samples), kept to go in together as the other deferred rows do: a statement per
    row cost the writer more than SQLite's own storing of it.

    Later rows name earlier ones by id, so each kept row takes at once the id SQLite would have
    given it, one above the largest in its table; the ids, like the rows, come out as if each
    row had been inserted at its step. Nothing in the transaction may look for a kept row or
    delete rows of these tables before the kept rows are written (writeAndClear), and after a
    deletion the next ids are asked for again (forgetIds).

    Lives on the writer thread for one transaction. */
struct TreeRows
{
    enum Table
    {
        projects,
        tracks,
        scenes,
        clips,
        samples,
        contents,
        missingSamples,
        tableCount
    };

    /** The columns of each table's rows, id left out, in binding order. */
    static const std::vector<const char*>& columns (Table table);

    /** Keeps a new row of `table`: sets `id` to the row's id and returns its buffer, the id
        bound, for the other columns; nullptr with `error` set when the id cannot be known. */
    RowBuffer* add (TonvikDatabase& database, Table table, std::int64_t& id, juce::String& error);

    /** Projects kept, by path and by checksum: their rows are written before a lookup of either. */
    std::unordered_set<std::string> paths, checksums;

    /** Writes the kept rows when a project of `path`, or of `checksum` when one is given, is
        among them, so that a lookup of the project by either sees it. An error text, empty on
        success. */
    juce::String writeBeforeLookup (TonvikDatabase& database, const std::string& path, const std::string* checksum = nullptr)
    {
        if (paths.count (path) == 0 && (checksum == nullptr || checksums.count (*checksum) == 0))
            return {};
        return writeAndClear (database);
    }

    bool empty() const noexcept;

    /** Writes the kept rows, table by table in the order of their references, and forgets
        them; the ids stay known. An error text, empty on success. */
    juce::String writeAndClear (TonvikDatabase& database);

    void forgetIds() noexcept { idsKnown.fill (false); }

    /** Forgets the kept rows and ids without writing, as a new object would be; the buffers
        keep their room for the next transaction. */
    void clear() noexcept;

    /** The bytes the row buffers hold, kept or room. */
    std::size_t heldBytes() const noexcept;

private:
    std::array<RowBuffer, tableCount> rows;
    std::array<std::int64_t, tableCount> lastIds {};
    std::array<bool, tableCount> idsKnown {};
};

/** Inserts one row of a tree table: into `tree` under the id it will have when there is a
    tree, else at once through `immediate`. `bind (row)` binds every column but the id, on
    either kind of row. An error text, empty on success. */
template <typename Bind>
juce::String insertTreeRow (TonvikDatabase& database, TreeRows* tree, TreeRows::Table table, SqlRow* immediate, std::int64_t& id,
                            Bind&& bind)
{
    if (tree != nullptr)
    {
        juce::String error;
        if (auto* row = tree->add (database, table, id, error))
            bind (*row);
        return error;
    }
    bind (*immediate);
    if (! immediate->run())
        return immediate->why;
    id = database.lastInsertRowId();
    return {};
}
