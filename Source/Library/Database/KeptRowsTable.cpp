/*
 * Implements a read-only SQLite virtual table over rows that stay in the caller's memory. bindRows
 * passes their address as a typed pointer, bestIndex has SQLite hand it to filter, and filter
 * stores it in the cursor. SQLite then walks the cursor with eof, column and next, and column lets
 * the rows' own put function deliver each value. Nothing here copies or frees the rows.
 */
#include "Library/Database/KeptRowsTable.h"

#include <sqlite3.h>

#include <new>

namespace
{
/** The type the rows' pointer is bound under: SQLite hands it only to a reader that names it. */
const char* const pointerType = "tonvik-kept-rows";

/** The hidden column that takes the rows, after the value columns. */
constexpr int rowsColumn = (int) KeptRowsTable::maxColumns;

// Gives "CREATE TABLE x (c0, c1, ..., c63, rows HIDDEN)". SQLite takes a hidden column as the
// function's argument, and its index 64 here must equal rowsColumn.
std::string schema()
{
    std::string text ("CREATE TABLE x (");
    for (std::size_t c = 0; c < KeptRowsTable::maxColumns; ++c)
        text.append ("c").append (std::to_string (c)).append (", ");
    return text.append ("rows HIDDEN)");
}

struct Cursor
{
    // Must stay the first member: SQLite holds only its address, and the methods cast that back to
    // the whole Cursor.
    sqlite3_vtab_cursor base {};
    const KeptRowsTable::Rows* rows = nullptr;
    std::size_t row = 0;
};

int connect (sqlite3* connection, void*, int, const char* const*, sqlite3_vtab** table, char**)
{
    static const auto declared = schema();
    if (const int rc = sqlite3_declare_vtab (connection, declared.c_str()); rc != SQLITE_OK)
        return rc;
    sqlite3_vtab_config (connection, SQLITE_VTAB_DIRECTONLY);
    *table = static_cast<sqlite3_vtab*> (sqlite3_malloc (sizeof (sqlite3_vtab)));
    if (*table == nullptr)
        return SQLITE_NOMEM;
    **table = {};
    return SQLITE_OK;
}

int disconnect (sqlite3_vtab* table)
{
    sqlite3_free (table);
    return SQLITE_OK;
}

/** Only a plan that is given the rows is a plan. */
int bestIndex (sqlite3_vtab*, sqlite3_index_info* info)
{
    // The argument in "kept_rows (?1)" arrives as an equality constraint on the hidden column.
    for (int i = 0; i < info->nConstraint; ++i)
    {
        const auto& constraint = info->aConstraint[i];
        if (constraint.iColumn != rowsColumn || constraint.op != SQLITE_INDEX_CONSTRAINT_EQ)
            continue;
        // The argument's value is not available in this join order; the refusal makes the planner
        // try another.
        if (! constraint.usable)
            return SQLITE_CONSTRAINT;
        // Position 1 makes the value arguments[0] in filter.
        info->aConstraintUsage[i].argvIndex = 1;
        // Asks SQLite not to test the equality again: column() sets no result for the hidden
        // column, so it reads as NULL and would equal nothing.
        info->aConstraintUsage[i].omit = 1;
        info->estimatedCost = 1;
        return SQLITE_OK;
    }
    return SQLITE_CONSTRAINT;
}

int open (sqlite3_vtab*, sqlite3_vtab_cursor** cursor)
{
    auto* made = new (std::nothrow) Cursor();
    if (made == nullptr)
        return SQLITE_NOMEM;
    *cursor = &made->base;
    return SQLITE_OK;
}

int close (sqlite3_vtab_cursor* cursor)
{
    delete reinterpret_cast<Cursor*> (cursor);
    return SQLITE_OK;
}

int filter (sqlite3_vtab_cursor* base, int, const char*, int argumentCount, sqlite3_value** arguments)
{
    auto& cursor = *reinterpret_cast<Cursor*> (base);
    // A value that was not bound under pointerType gives nullptr, and the walk then has no rows
    // instead of an error.
    cursor.rows = argumentCount == 1 ? static_cast<const KeptRowsTable::Rows*> (sqlite3_value_pointer (arguments[0], pointerType))
                                     : nullptr;
    // SQLite may filter the same cursor again, so each walk starts anew.
    cursor.row = 0;
    return SQLITE_OK;
}

int next (sqlite3_vtab_cursor* base)
{
    ++reinterpret_cast<Cursor*> (base)->row;
    return SQLITE_OK;
}

int eof (sqlite3_vtab_cursor* base)
{
    // Asked after filter and after each next: with a count of 2, rows 0 and 1 are read and row 2
    // ends the walk.
    const auto& cursor = *reinterpret_cast<Cursor*> (base);
    return cursor.rows == nullptr || cursor.row >= cursor.rows->count;
}

int column (sqlite3_vtab_cursor* base, sqlite3_context* result, int index)
{
    const auto& cursor = *reinterpret_cast<Cursor*> (base);
    if (index >= 0 && index < rowsColumn)
        cursor.rows->put (cursor.rows->owner, result, cursor.row, (std::size_t) index);
    return SQLITE_OK;
}

int rowid (sqlite3_vtab_cursor* base, sqlite3_int64* id)
{
    *id = (sqlite3_int64) reinterpret_cast<Cursor*> (base)->row;
    return SQLITE_OK;
}

sqlite3_module makeModule()
{
    // Methods not set below stay null; without xUpdate the table cannot be written to.
    sqlite3_module module {};
    // Without xCreate the function exists only under its own name and cannot become a table.
    module.xConnect = connect;
    module.xBestIndex = bestIndex;
    module.xDisconnect = disconnect;
    module.xOpen = open;
    module.xClose = close;
    module.xFilter = filter;
    module.xNext = next;
    module.xEof = eof;
    module.xColumn = column;
    module.xRowid = rowid;
    return module;
}
} // namespace

namespace KeptRowsTable
{
juce::String registerWith (sqlite3* connection)
{
    // SQLite keeps the address of the module and not a copy, so it must outlive every connection.
    static const sqlite3_module module = makeModule();
    if (sqlite3_create_module_v2 (connection, name, &module, nullptr, nullptr) != SQLITE_OK)
        return "Zeilentabelle nicht anmeldbar: " + juce::String::fromUTF8 (sqlite3_errmsg (connection));
    return {};
}

bool bindRows (sqlite3_stmt* statement, int index, const Rows& rows)
{
    // The null destructor leaves the rows with the caller. The cast only fits SQLite's signature,
    // as filter reads them back as const.
    return sqlite3_bind_pointer (statement, index, const_cast<Rows*> (&rows), pointerType, nullptr) == SQLITE_OK;
}

std::string selectOf (std::size_t columns)
{
    std::string text (" SELECT ");
    for (std::size_t c = 0; c < columns; ++c)
        text.append (c == 0 ? "c" : ", c").append (std::to_string (c));
    return text.append (" FROM ").append (name).append (" (?1)");
}
} // namespace KeptRowsTable
