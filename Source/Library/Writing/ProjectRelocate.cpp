/*
 * Replaces one folder prefix by another in the tables that store paths: projects, import log,
 * import folders, master files, the last folder setting and the keys of user sample data. run()
 * first reads which projects and import folders would move and counts the clashes, and it starts
 * to write only when there are none. relocatedPath() decides for each of these tables whether a
 * path lies under the old root and how it reads under the new one. Rows are collected into vectors
 * first and changed after the reading statement is gone.
 */
#include "Library/Writing/ProjectRelocate.h"

#include "Library/Database/QueryHelpers.h"
#include "Library/Database/SqlRow.h"
#include "Library/Database/StatementBind.h"
#include "Library/Places/TonvikRead.h"

#include <sqlite3.h>

#include <algorithm>
#include <vector>

namespace ProjectRelocate
{
namespace
{
    // A project whose path will change. The id selects its samples and calculation rows, the uid
    // its row in user_project_data, and the old path its import log entries.
    struct Moved
    {
        std::int64_t id = 0;
        std::string uid, oldPath, newPath;
    };

    struct FolderPair
    {
        std::string oldPath, newPath;
    };

    struct MasterFile
    {
        std::string uid, newPath;
    };

    bool isSeparator (char c) noexcept
    {
        return c == '/' || c == '\\';
    }

    bool contains (std::string_view text, char c) noexcept
    {
        return text.find (c) != std::string_view::npos;
    }

    std::string replaced (std::string text, char from, char to)
    {
        std::replace (text.begin(), text.end(), from, to);
        return text;
    }

    /** "/" and a drive root such as C:\ keep their separator. */
    std::string withoutTrailingSeparator (std::string_view text)
    {
        // "/a/b//" becomes "/a/b". The size test keeps a lone "/", and the look at the character
        // before keeps the separator after a drive colon.
        while (text.size() > 1 && isSeparator (text.back()) && text[text.size() - 2] != ':')
            text.remove_suffix (1);
        return std::string (text);
    }

    /** A column as bytes, empty for NULL. */
    std::string columnText (sqlite3_stmt* stmt, int column)
    {
        return TonvikRead::text (stmt, column).value_or (std::string());
    }

    /** Whether the query with `value` as its first parameter yields a row. */
    juce::String exists (TonvikDatabase& database, const juce::String& sql, const std::string& value, bool& found)
    {
        found = false;
        TonvikDatabase::Statement select (database, sql);
        if (select.stmt == nullptr)
            return database.lastError;
        if (! StatementBind::text (select.stmt, 1, value))
            return TonvikRead::stepError (select.stmt);

        // One step is enough, as only the presence of a row matters. SQLITE_DONE is the normal
        // answer for "no row"; any other code is reported as an error instead of being taken for
        // absence.
        const int rc = sqlite3_step (select.stmt);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            return TonvikRead::stepError (select.stmt);
        found = rc == SQLITE_ROW;
        return {};
    }

    // Binds newValue as ?1 and oldValue as ?2, so every statement passed here must number its
    // parameters that way. It also serves the INSERT ... SELECT copies below, where ?2 is the key
    // copied from.
    juce::String update (TonvikDatabase& database, const juce::String& sql, const std::string& newValue,
                         const std::string& oldValue)
    {
        SqlRow row (database, sql);
        row.text (newValue).text (oldValue).run();
        return row.why;
    }

    /** The stored path as the framework names the file, which drops a trailing separator. */
    std::string asFilePath (const std::string& path)
    {
        const auto text = juce::String::fromUTF8 (path.data(), (int) path.size());
        // juce::File expects an absolute path, so any other text is compared as it is stored.
        if (! juce::File::isAbsolutePath (text))
            return path;
        return juce::File (text).getFullPathName().toStdString();
    }

    /** The "arc:" key with its archive path moved; none for a malformed key or an archive
        outside the old folder. The key is "arc:", the archive path's byte length, ":" and
        the sample's path, whose first bytes are the archive path. */
    std::optional<std::string> movedArchiveKey (const std::string& key, std::string_view oldRoot,
                                                std::string_view newRoot)
    {
        // The search starts at 4 to pass the colon of "arc:" itself. In
        // "arc:10:/old/k.zip/kick.wav" it finds the colon at index 6, and the 10 bytes after it
        // are the archive path "/old/k.zip".
        const auto colon = key.find (':', 4);
        if (key.rfind ("arc:", 0) != 0 || colon == std::string::npos)
            return std::nullopt;

        std::size_t length = 0, digits = 0;
        for (auto i = (std::size_t) 4; i < colon && key[i] >= '0' && key[i] <= '9'; ++i, ++digits)
        {
            length = length * 10 + (std::size_t) (key[i] - '0');
            // Giving up as soon as the length exceeds the whole key also keeps the multiplication
            // from overflowing, however many digits follow.
            if (length > key.size())
                return std::nullopt;
        }
        if (digits == 0 || key.size() - (colon + 1) < length)
            return std::nullopt;

        const auto archive = key.substr (colon + 1, length);
        const auto movedArchive = relocatedPath (archive, oldRoot, newRoot);
        if (! movedArchive.has_value())
            return std::nullopt;
        // The length is written anew because the archive path may have grown or shrunk: moving
        // "/old" to "/newer" turns "arc:10:/old/k.zip/kick.wav" into
        // "arc:12:/newer/k.zip/kick.wav".
        return "arc:" + std::to_string (movedArchive->size()) + ":" + *movedArchive + key.substr (colon + 1 + length);
    }

    std::optional<std::string> movedSampleKey (const std::string& key, std::string_view oldRoot,
                                               std::string_view newRoot)
    {
        if (key.rfind ("ext:", 0) == 0)
        {
            if (auto moved = relocatedPath (std::string_view (key).substr (4), oldRoot, newRoot))
                return "ext:" + *moved;
            return std::nullopt;
        }
        return movedArchiveKey (key, oldRoot, newRoot);
    }

    // Carries ratings, comments and tags over to the new keys of the samples that the moved
    // projects use. Each key is copied first and deleted afterwards only if no other project needs
    // it, so a sample shared with a project that stays keeps its data under the old key too. It
    // finds the keys through the samples rows, which still hold the old paths at this point.
    juce::String moveSampleData (TonvikDatabase& database, const std::string& oldRoot, const std::string& newRoot,
                                 const juce::String& idList)
    {
        // The keys are read to the end in a block of their own, since the loop below inserts into
        // and deletes from the table that this statement reads.
        std::vector<std::string> keys;
        {
            TonvikDatabase::Statement select (database, "SELECT u.sample_key FROM user_sample_data u "
                                                        "WHERE substr (u.sample_key, 1, 4) IN ('ext:', 'arc:') "
                                                        "AND EXISTS (SELECT 1 FROM samples s WHERE s.sample_key = u.sample_key "
                                                        "AND s.project_id IN (" + idList + ")) ORDER BY u.sample_key");
            if (select.stmt == nullptr)
                return database.lastError;
            if (auto error = QueryHelpers::eachRow (select.stmt, [&] { keys.push_back (columnText (select.stmt, 0)); });
                error.isNotEmpty())
                return error;
        }

        for (const auto& oldKey : keys)
        {
            const auto newKey = movedSampleKey (oldKey, oldRoot, newRoot);
            // A move onto the same place must not delete the data it would copy.
            if (! newKey.has_value() || *newKey == oldKey)
                continue;

            // Data already stored under the new key wins: nothing is copied or merged into it, and
            // the old row is still removed below when it is no longer used. If two old keys lead
            // to the same new key, the first one in sort order therefore supplies the data.
            bool taken = false;
            if (auto error = exists (database, "SELECT 1 FROM user_sample_data WHERE sample_key = ?1", *newKey, taken);
                error.isNotEmpty())
                return error;

            if (! taken)
            {
                if (auto error = update (database, "INSERT INTO user_sample_data (sample_key, rating, favourite, comment, updated_at) "
                                                   "SELECT ?1, rating, favourite, comment, updated_at FROM user_sample_data "
                                                   "WHERE sample_key = ?2",
                                         *newKey, oldKey);
                    error.isNotEmpty())
                    return error;
                if (auto error = update (database, "INSERT INTO sample_tags (sample_key, tag_id) "
                                                   "SELECT ?1, tag_id FROM sample_tags WHERE sample_key = ?2",
                                         *newKey, oldKey);
                    error.isNotEmpty())
                    return error;
            }

            // Only projects outside the moved set are asked, because the samples rows of the moved
            // ones still name the old key and would always keep it in use.
            bool stillUsed = false;
            if (auto error = exists (database, "SELECT 1 FROM samples WHERE sample_key = ?1 AND project_id NOT IN (" + idList + ")",
                                     oldKey, stillUsed);
                error.isNotEmpty())
                return error;

            if (! stillUsed)
            {
                // The key's tags go with it through the schema.
                SqlRow row (database, "DELETE FROM user_sample_data WHERE sample_key = ?1");
                if (! row.text (oldKey).run())
                    return row.why;
            }
        }
        return {};
    }
} // namespace

std::optional<std::string> relocatedPath (std::string_view path, std::string_view oldRoot, std::string_view newRoot)
{
    // Trimming makes "/music/" and "/music" the same root. An empty old root would be a prefix of
    // everything, so it matches nothing.
    const auto old = withoutTrailingSeparator (oldRoot);
    if (old.empty())
        return std::nullopt;

    // Both sides are compared with "/" as the only separator. The replacement keeps the length, so
    // old.size() remains a valid index into the path itself. rfind with position 0 tests the start
    // only.
    if (replaced (std::string (path), '\\', '/').rfind (replaced (old, '\\', '/'), 0) != 0)
        return std::nullopt;

    // The new root changes style only when the path and the root each use a single, different
    // separator. For "C:/old/a.wav" and "D:\new" the root becomes "D:/new" and the result
    // "D:/new/a.wav". A path or root that mixes both is left as it is.
    auto moved = withoutTrailingSeparator (newRoot);
    if (! contains (path, '\\') && ! contains (moved, '/'))
        moved = replaced (moved, '\\', '/');
    else if (! contains (path, '/') && ! contains (moved, '\\'))
        moved = replaced (moved, '/', '\\');

    // The path is the old root itself, so the answer is the new root without anything to join.
    if (path.size() == old.size())
        return moved;

    // The prefix must end at a folder boundary: for "/a/bc" and the root "/a/b", index 4 holds
    // "c", so the path is outside. A root such as "/" already ends in a separator, and any
    // character may follow it. The size test above makes sure that the index exists.
    if (! isSeparator (path[old.size()]) && ! isSeparator (old.back()))
        return std::nullopt;

    // Joins the two with a single separator. From "/" to "/music", "/a.wav" leaves "a.wav" and a
    // "/" is added, giving "/music/a.wav". From "/music" to "/", both sides bring a separator and
    // one is removed, giving "/a.wav".
    auto rest = path.substr (old.size());
    const bool newEndsWithSeparator = ! moved.empty() && isSeparator (moved.back());
    const bool restStartsWithSeparator = ! rest.empty() && isSeparator (rest.front());
    if (newEndsWithSeparator && restStartsWithSeparator)
        rest.remove_prefix (1);
    else if (! newEndsWithSeparator && ! restStartsWithSeparator)
        moved += '/';
    moved += rest;
    return moved;
}

// The order matters: the checks need the paths as they were before any update, and the sample data
// needs the list of moved ids. Every error returns at once, in the middle of the updates if need
// be, so the caller has to undo what was written.
juce::String run (TonvikDatabase& database, const std::string& oldRoot, const std::string& newRoot,
                  const std::string& onlyProject, Result& result)
{
    result = {};
    const bool folderMove = onlyProject.empty();

    // relocatedPath serves as the "lies inside" test here, once in each direction. Equal folders
    // are caught as well, since a path equal to the root counts as under it. Moving a single
    // project skips this test.
    if (folderMove
        && (relocatedPath (newRoot, oldRoot, newRoot).has_value() || relocatedPath (oldRoot, newRoot, oldRoot).has_value()))
    {
        result.nested = true;
        return {};
    }

    std::vector<Moved> moves;
    {
        TonvikDatabase::Statement select (database, "SELECT id, uid, path FROM projects");
        if (select.stmt == nullptr)
            return database.lastError;
        auto error = QueryHelpers::eachRow (select.stmt, [&]
        {
            auto path = columnText (select.stmt, 2);
            if (! folderMove && asFilePath (path) != onlyProject)
                return;
            // A single project must lie at or below oldRoot too; otherwise it is passed over
            // without an error and result.moved ends as 0.
            if (auto newPath = relocatedPath (path, oldRoot, newRoot))
                moves.push_back ({ sqlite3_column_int64 (select.stmt, 0), columnText (select.stmt, 1), std::move (path),
                                   std::move (*newPath) });
        });
        if (error.isNotEmpty())
            return error;
    }

    // The ids are integers from the database, so they can be joined into the SQL text without
    // quoting. With no moves the list is a lone "0", so that the IN (...) conditions still have a
    // value to compare with.
    juce::StringArray ids;
    for (const auto& move : moves)
        ids.add (juce::String (move.id));
    const auto idList = ids.isEmpty() ? juce::String ("0") : ids.joinIntoString (",");

    // A target path held by a project that itself moves is not counted, as the id list leaves
    // those out. Only projects that stay where they are can clash.
    for (const auto& move : moves)
    {
        bool taken = false;
        if (auto error = exists (database, "SELECT 1 FROM projects WHERE path = ?1 AND id NOT IN (" + idList + ")",
                                 move.newPath, taken);
            error.isNotEmpty())
            return error;
        if (taken)
            ++result.conflicts;
    }

    std::vector<FolderPair> folders;
    if (folderMove)
    {
        std::vector<std::string> stored;
        {
            TonvikDatabase::Statement select (database, "SELECT path FROM import_folders");
            if (select.stmt == nullptr)
                return database.lastError;
            int rc;
            while ((rc = sqlite3_step (select.stmt)) == SQLITE_ROW)
                stored.push_back (columnText (select.stmt, 0));
            if (rc != SQLITE_DONE)
                return TonvikRead::stepError (select.stmt);
        }

        for (const auto& path : stored)
            if (auto newPath = relocatedPath (path, oldRoot, newRoot))
                folders.push_back ({ path, std::move (*newPath) });

        // `stored` holds every import folder with its old path, including those that do not move,
        // so a target equal to any of them counts as a clash.
        for (const auto& pair : folders)
            if (std::find (stored.begin(), stored.end(), pair.newPath) != stored.end())
                ++result.conflicts;
    }

    // Up to here the database was only read, so returning now leaves it unchanged, with the count
    // in result.conflicts.
    if (result.conflicts > 0)
        return {};

    for (const auto& move : moves)
    {
        if (auto error = update (database, "UPDATE projects SET path = ?1 WHERE path = ?2", move.newPath, move.oldPath);
            error.isNotEmpty())
            return error;
        // The import log keeps its own copy of the path and is matched by that text, not by the
        // project's id.
        if (auto error = update (database, "UPDATE import_log SET project_path = ?1 WHERE project_path = ?2", move.newPath,
                                 move.oldPath);
            error.isNotEmpty())
            return error;
    }

    for (const auto& pair : folders)
        if (auto error = update (database, "UPDATE import_folders SET path = ?1 WHERE path = ?2", pair.newPath, pair.oldPath);
            error.isNotEmpty())
            return error;

    // In a folder move every master file below the old folder follows, whether its own
    // project moved or not.
    std::vector<MasterFile> masters;
    {
        TonvikDatabase::Statement select (database, "SELECT project_uid, master_path FROM user_project_data "
                                                    "WHERE master_path IS NOT NULL");
        if (select.stmt == nullptr)
            return database.lastError;
        int rc;
        while ((rc = sqlite3_step (select.stmt)) == SQLITE_ROW)
        {
            auto uid = columnText (select.stmt, 0);
            // When a single project moves, master files of other projects stay as they are, even
            // if they lie below the old folder.
            if (! folderMove
                && std::none_of (moves.begin(), moves.end(), [&uid] (const Moved& move) { return move.uid == uid; }))
                continue;
            if (auto newPath = relocatedPath (columnText (select.stmt, 1), oldRoot, newRoot))
                masters.push_back ({ std::move (uid), std::move (*newPath) });
        }
        if (rc != SQLITE_DONE)
            return TonvikRead::stepError (select.stmt);
    }
    for (const auto& master : masters)
        if (auto error = update (database, "UPDATE user_project_data SET master_path = ?1 WHERE project_uid = ?2",
                                 master.newPath, master.uid);
            error.isNotEmpty())
            return error;

    if (folderMove)
    {
        // Stays empty when the setting has no row, and then there is nothing to move.
        std::optional<std::string> lastFolder;
        {
            TonvikDatabase::Statement select (database, "SELECT value FROM app_config WHERE key = 'last_folder'");
            if (select.stmt == nullptr)
                return database.lastError;
            const int rc = sqlite3_step (select.stmt);
            if (rc != SQLITE_ROW && rc != SQLITE_DONE)
                return TonvikRead::stepError (select.stmt);
            if (rc == SQLITE_ROW)
                lastFolder = TonvikRead::text (select.stmt, 0);
        }
        if (lastFolder.has_value())
            if (auto newPath = relocatedPath (*lastFolder, oldRoot, newRoot))
                if (auto error = update (database, "UPDATE app_config SET value = ?1 WHERE key = ?2", *newPath, "last_folder");
                    error.isNotEmpty())
                    return error;
    }

    if (auto error = moveSampleData (database, oldRoot, newRoot, idList); error.isNotEmpty())
        return error;

    // Without its calculation rows a project counts as out of date and is read again.
    if (! database.execute ("DELETE FROM project_calcs WHERE project_id IN (" + idList + ")"))
        return database.lastError;

    // Set after the last step that can fail, so an error return leaves the 0 from the start of the
    // run.
    result.moved = (std::int32_t) moves.size();
    return {};
}
} // namespace ProjectRelocate
