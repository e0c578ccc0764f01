/*
 * Reads and changes the rows of import_folders for the callers that own the connection and the
 * transaction. Each operation hands its error up as text instead of logging it.
 * addParentUnlessCovered() is the only one that decides by what is stored: it loads the list first
 * and may leave the table as it is.
 */
#include "Library/Places/ImportFolders.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/SqlRow.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

namespace ImportFolders
{
namespace
{
    bool liesInside (const juce::File& file, const juce::String& folderPath)
    {
        // A stored text that is no absolute path covers nothing; the framework would take
        // it relative to the working folder.
        if (! juce::File::isAbsolutePath (folderPath))
            return false;
        // Whole path levels are compared: /music/a/song lies inside /music, /music2/song does not.
        return file.isAChildOf (juce::File (folderPath));
    }
} // namespace

juce::String load (TonvikDatabase& database, std::vector<Row>& rows)
{
    rows.clear();
    TonvikDatabase::Statement select (database, "SELECT path, added_at, last_read_at FROM import_folders ORDER BY path");
    if (select.stmt == nullptr)
        return database.lastError;

    auto error = QueryHelpers::eachRow (select.stmt, [&]
    {
        rows.push_back ({ TonvikRead::string (select.stmt, 0), sqlite3_column_int64 (select.stmt, 1),
                          sqlite3_column_int64 (select.stmt, 2) });
    });
    // A reading that breaks off halfway gives no rows, so that a part is never taken for the whole
    // list.
    if (error.isNotEmpty())
        rows.clear();
    return error;
}

juce::String addOrTouch (TonvikDatabase& database, const juce::File& folder, std::int64_t now)
{
    // A folder stored at time 100 and added again at 500 keeps added_at 100 and gets last_read_at
    // 500.
    SqlRow row (database, "INSERT INTO import_folders (path, added_at, last_read_at) VALUES (?1, ?2, ?3) "
                          "ON CONFLICT (path) DO UPDATE SET last_read_at = excluded.last_read_at");
    row.text (folder.getFullPathName().toStdString()).integer (now).integer (now).run();
    return row.why;
}

juce::String addParentUnlessCovered (TonvikDatabase& database, const juce::File& file, std::int64_t now)
{
    std::vector<Row> rows;
    if (auto error = load (database, rows); error.isNotEmpty())
        return error;

    for (const auto& stored : rows)
        if (liesInside (file, stored.path))
            return {};

    // A plain insert is enough: a row for this very parent would have covered the file in the loop
    // above.
    SqlRow row (database, "INSERT INTO import_folders (path, added_at, last_read_at) VALUES (?1, ?2, 0)");
    row.text (file.getParentDirectory().getFullPathName().toStdString()).integer (now).run();
    return row.why;
}

juce::String remove (TonvikDatabase& database, const juce::String& path)
{
    // The path must be given as load() returned it: "/music/" does not find the row "/music".
    SqlRow row (database, "DELETE FROM import_folders WHERE path = ?1");
    row.text (path.toStdString()).run();
    return row.why;
}
} // namespace ImportFolders
