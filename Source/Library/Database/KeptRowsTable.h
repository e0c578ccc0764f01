#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

struct sqlite3;
struct sqlite3_context;
struct sqlite3_stmt;

/** A table-valued function that hands SQLite rows kept in memory, so that a table's kept rows
    go in with one "INSERT ... SELECT" as SQLite copies a table, instead of statements of a
    few rows each whose every value is bound first:

        INSERT INTO markers (project_id, time) SELECT c0, c1 FROM kept_rows (?1)

    with ?1 bound to a KeptRowsTable::Rows by bindRows. The function has `maxColumns` columns
    c0, c1, ...; a statement names those its rows fill. Every connection knows it (TonvikDatabase
    makes it known), and only statements may name it, never triggers or views. */
namespace KeptRowsTable
{
/** The function's name in a statement. */
constexpr const char* name = "kept_rows";

/** Columns the function offers; a table of more columns cannot be filled through it. */
constexpr std::size_t maxColumns = 64;

/** Rows for one statement. The function puts row r's value of column c into the statement's
    result through `put`, which must leave the value unchanged until the statement is done. */
struct Rows
{
    std::size_t count = 0;
    const void* owner = nullptr;
    void (*put) (const void* owner, sqlite3_context* result, std::size_t row, std::size_t column) = nullptr;
};

/** Makes the function known to the connection; an error text, empty on success. */
juce::String registerWith (sqlite3* connection);

/** Binds `rows` to the statement's parameter `index`; they must outlive its run. False when
    SQLite refused them. */
bool bindRows (sqlite3_stmt* statement, int index, const Rows& rows);

/** " SELECT c0, c1, ... FROM kept_rows (?1)" for the first `columns` columns, to follow an
    "INSERT INTO table (columns)". */
std::string selectOf (std::size_t columns);
} // namespace KeptRowsTable
