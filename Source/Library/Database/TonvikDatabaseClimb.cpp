// The schema climb and the checks of an opening: the part of TonvikDatabase that knows
// how older library files become current ones.

#include "Library/Database/TonvikBackup.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Database/TonvikSchema.h"

#include <sqlite3.h>

#include <functional>
#include <set>
#include <string>
#include <utility>

bool TonvikDatabase::roomForBackup()
{
    const int version = schemaVersion();
    if (version < 1 || version >= currentVersion)
        return true;

    const auto wal = file.getSiblingFile (file.getFileName() + "-wal");
    const juce::int64 size = (file.existsAsFile() ? file.getSize() : 0) + (wal.existsAsFile() ? wal.getSize() : 0);
    const juce::int64 needed = TonvikBackup::bytesNeeded (size);
    const juce::int64 free = freeBytesOn (file.getParentDirectory());
    if (free >= needed)
        return true;

    backupBytesNeeded = needed;
    lastError = "Zu wenig Platz fuer die Kopie vor dem Treppenschritt: frei " + juce::File::descriptionOfSizeInBytes (free)
                + ", noetig " + juce::File::descriptionOfSizeInBytes (needed);
    return false;
}

bool TonvikDatabase::integrityCheckOk()
{
    Statement statement (*this, "PRAGMA integrity_check");
    if (statement.stmt == nullptr)
        return false;

    juce::StringArray rows;
    int rowCount = 0;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step (statement.stmt)) == SQLITE_ROW)
    {
        ++rowCount;
        if (const auto* text = sqlite3_column_text (statement.stmt, 0))
            rows.add (juce::String::fromUTF8 (reinterpret_cast<const char*> (text)));
    }

    if (rc == SQLITE_DONE && rowCount == 1 && rows.size() == 1 && rows[0] == "ok")
        return true;

    // A check that was stopped or failed half-way says so after the rows it gave.
    if (rc != SQLITE_DONE)
    {
        rows.add (juce::String::fromUTF8 (sqlite3_errmsg (handle)));
        failureCode = rc;
    }

    lastError = "integrity_check: " + rows.joinIntoString ("; ");
    return false;
}

bool TonvikDatabase::migrate()
{
    const int found = schemaVersion();
    if (found < 0)
    {
        lastError = "user_version nicht lesbar";
        openFailure = failureKind (OpenFailure::damaged);
        return false;
    }
    if (found > currentVersion)
    {
        lastError = "Diese Datei stammt aus einer neueren Fassung (" + juce::String (found) + " statt "
                    + juce::String (currentVersion) + ")";
        openFailure = OpenFailure::newerVersion;
        return false;
    }
    if (found == currentVersion)
        return true;

    if (found >= 1)
    {
        const auto target = TonvikBackup::fileForStep (file, found, juce::Time::currentTimeMillis());
        const auto error = TonvikBackup::writeCopy (*this, target);
        if (error.isNotEmpty())
        {
            lastError = "Kopie vor dem Treppenschritt nicht moeglich: " + error;
            openFailure = failureKind (OpenFailure::other);
            return false;
        }
        TonvikBackup::keepNewest (TonvikBackup::directoryFor (file), TonvikBackup::copiesKept);
    }

    // Each change runs under the write lock, with the version read again under it: another
    // process that opened the same new library at once may have climbed meanwhile, and waiting
    // for it is right where starting the same step again would fail on tables it made.
    const auto underWriteLock = [this] (const std::function<bool (int now)>& change, int& now)
    {
        lastError = {};
        if (! execute ("BEGIN IMMEDIATE"))
            return false;
        now = schemaVersion();
        if (now >= 0 && change (now) && execute ("COMMIT"))
            return true;
        const auto failure = now < 0 ? juce::String ("user_version nicht lesbar") : lastError;
        const auto code = failureCode;
        execute ("ROLLBACK");
        lastError = failure;
        failureCode = code;
        return false;
    };

    int step = found;
    if (found == 0)
    {
        // Only a file that holds nothing yet gets the current schema at once.
        bool empty = false;
        int now = 0;
        const bool ok = underWriteLock (
            [&] (int version)
            {
                empty = version == 0 && ! holdsAnyObject();
                return ! empty || (execute (TonvikSchema::currentSql()) && writeUserVersion (currentVersion));
            },
            now);
        if (! ok)
        {
            if (lastError.isEmpty())
                lastError = "Neue Datei nicht auf Fassung " + juce::String (currentVersion) + " gebracht";
            return false;
        }
        step = empty ? currentVersion : now;
        stepsClimbed = empty ? currentVersion : 0;
    }

    while (step < currentVersion)
    {
        // Each step commits on its own, so a failure leaves the last completed version.
        int now = 0;
        const bool ok = underWriteLock ([&] (int version) { return version > step || (stepUp (step) && writeUserVersion (step + 1)); },
                                        now);
        if (ok && now > step)
        {
            step = now;
            continue;
        }
        if (! ok)
        {
            if (lastError.isEmpty())
                lastError = "Treppenschritt " + juce::String (step) + " nach " + juce::String (step + 1) + " fehlgeschlagen";
            return false;
        }
        ++stepsClimbed;
        ++step;
    }

    juce::Logger::writeToLog ("Database | schema " + juce::String (found) + " -> " + juce::String (currentVersion));
    return true;
}

bool TonvikDatabase::refusedAsForeign()
{
    // This program writes a file's first tables together with its version, so a file at
    // version 0 that holds tables was made elsewhere, or lost its version; climbing it would
    // write a library's tables into it.
    const int version = schemaVersion();
    if (version != 0)
        return version > 0 && libraryTablesMissing (version);
    {
        // A list that cannot be read is left to the checks that follow to name.
        Statement any (*this, "SELECT 1 FROM sqlite_schema LIMIT 1");
        if (any.stmt == nullptr || sqlite3_step (any.stmt) != SQLITE_ROW)
            return false;
    }
    // Each read sees the file as it is then: a program that made a new library's first tables
    // between the two reads above wrote its version with them, and the version says so now.
    if (schemaVersion() != 0)
        return false;

    if (hasObject ("table", "projects"))
    {
        lastError = "Die Datei steht auf Fassung 0, haelt aber schon die Tabellen einer Bibliothek";
        openFailure = OpenFailure::damaged;
    }
    else
    {
        lastError = "Die Datei ist keine Bibliothek: Fassung 0 mit Tabellen eines anderen Programms";
        openFailure = OpenFailure::notALibrary;
    }
    return true;
}

bool TonvikDatabase::libraryTablesMissing (int version)
{
    // Another program's file may carry any version, and would be copied and climbed for it.
    std::set<std::string> tables;
    {
        const auto errorBefore = lastError;
        Statement listing (*this, "SELECT name FROM sqlite_schema WHERE type = 'table'");
        int rc = SQLITE_ERROR;
        if (listing.stmt != nullptr)
            while ((rc = sqlite3_step (listing.stmt)) == SQLITE_ROW)
                if (const auto* name = reinterpret_cast<const char*> (sqlite3_column_text (listing.stmt, 0)))
                    tables.emplace (name);
        // A list that cannot be read is left to the checks that follow to name.
        if (rc != SQLITE_DONE)
        {
            lastError = errorBefore;
            return false;
        }
    }

    const char* firstMissing = nullptr;
    int present = 0;
    for (const auto* name : TonvikSchema::firstStepTables())
    {
        if (tables.count (name) != 0)
            ++present;
        else if (firstMissing == nullptr)
            firstMissing = name;
    }
    if (firstMissing == nullptr)
        return false;

    if (present == 0)
    {
        lastError = "Die Datei ist keine Bibliothek: Fassung " + juce::String (version) + " ohne die Tabellen einer Bibliothek";
        openFailure = OpenFailure::notALibrary;
    }
    else
    {
        lastError = juce::String ("Das Schema in der Datei ist nicht vollstaendig: Tabelle fehlt: ") + firstMissing;
        openFailure = OpenFailure::damaged;
    }
    return true;
}

bool TonvikDatabase::holdsAnyObject()
{
    Statement any (*this, "SELECT 1 FROM sqlite_schema LIMIT 1");
    return any.stmt == nullptr || sqlite3_step (any.stmt) == SQLITE_ROW;
}

bool TonvikDatabase::stepUp (int step)
{
    const auto texts = TonvikSchema::stepSql (step);
    if (texts.empty())
    {
        lastError = "Kein Treppenschritt von Fassung " + juce::String (step);
        return false;
    }

    // These steps may meet files that already carry their change.
    if ((step == 20 && hasColumn ("tracks", "volume") && hasColumn ("tracks", "pan"))
        || (step == 21 && hasObject ("table", "channels") && hasColumn ("tracks", "destination"))
        || (step == 22 && hasColumn ("project_analysis", "bar_offset") && hasColumn ("project_analysis", "bar_offset_reason"))
        || (step == 23 && hasColumn ("project_devices", "container")))
        return true;

    for (const auto* sql : texts)
        if (! execute (sql))
            return false;

    return step != 4 || carryOverLastFolder();
}

bool TonvikDatabase::carryOverLastFolder()
{
    // The folder chosen last becomes the first import folder when it holds a project.
    Statement setting (*this, "SELECT value FROM app_config WHERE key='last_folder'");
    if (setting.stmt == nullptr)
        return false;
    if (sqlite3_step (setting.stmt) != SQLITE_ROW || sqlite3_column_type (setting.stmt, 0) == SQLITE_NULL)
        return true;

    const auto folder = juce::File::createFileWithoutCheckingPath (
        juce::String::fromUTF8 (reinterpret_cast<const char*> (sqlite3_column_text (setting.stmt, 0))));

    Statement projects (*this, "SELECT path FROM projects");
    if (projects.stmt == nullptr)
        return false;

    while (sqlite3_step (projects.stmt) == SQLITE_ROW)
    {
        const auto path = juce::String::fromUTF8 (reinterpret_cast<const char*> (sqlite3_column_text (projects.stmt, 0)));
        if (! juce::File::isAbsolutePath (path) || ! juce::File (path).isAChildOf (folder))
            continue;

        Statement insert (*this, "INSERT INTO import_folders (path, added_at, last_read_at) VALUES (?1,?2,?2)");
        if (insert.stmt == nullptr)
            return false;
        sqlite3_bind_text (insert.stmt, 1, folder.getFullPathName().toRawUTF8(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64 (insert.stmt, 2, juce::Time::currentTimeMillis());
        return sqlite3_step (insert.stmt) == SQLITE_DONE;
    }
    return true;
}

bool TonvikDatabase::writeUserVersion (int version)
{
    return execute ("PRAGMA user_version = " + juce::String (version));
}

bool TonvikDatabase::schemaSanityCheck()
{
    // The schema's objects are listed once: a look per expected object read the whole list
    // again for each of the hundred. Should the list not be read, each is looked for alone.
    std::set<std::pair<std::string, std::string>> present;
    bool listed = false;
    {
        const auto errorBefore = lastError;
        Statement objects (*this, "SELECT type, name FROM sqlite_master");
        if (objects.stmt != nullptr)
        {
            int rc = SQLITE_OK;
            while ((rc = sqlite3_step (objects.stmt)) == SQLITE_ROW)
            {
                const auto* type = reinterpret_cast<const char*> (sqlite3_column_text (objects.stmt, 0));
                const auto* name = reinterpret_cast<const char*> (sqlite3_column_text (objects.stmt, 1));
                if (type != nullptr && name != nullptr)
                    present.emplace (std::string (type, (std::size_t) sqlite3_column_bytes (objects.stmt, 0)),
                                     std::string (name, (std::size_t) sqlite3_column_bytes (objects.stmt, 1)));
            }
            listed = rc == SQLITE_DONE;
        }
        if (! listed)
            lastError = errorBefore;
    }
    const auto has = [&] (const char* type, const char* name)
    { return listed ? present.count ({ type, name }) != 0 : hasObject (type, name); };

    for (const auto* name : TonvikSchema::expectedTables())
        if (! has ("table", name))
            return (lastError = juce::String ("Tabelle fehlt: ") + name), false;

    for (const auto* name : TonvikSchema::expectedIndexes())
        if (! has ("index", name))
            return (lastError = juce::String ("Index fehlt: ") + name), false;

    for (const auto* name : TonvikSchema::expectedTriggers())
        if (! has ("trigger", name))
            return (lastError = juce::String ("Trigger fehlt: ") + name), false;

    Statement statement (*this, "SELECT 1 FROM pragma_table_info (?1) WHERE name = ?2");
    if (statement.stmt == nullptr)
        return false;

    for (const auto& added : TonvikSchema::expectedAddedColumns())
    {
        statement.reset();
        sqlite3_bind_text (statement.stmt, 1, added.table, -1, SQLITE_STATIC);
        sqlite3_bind_text (statement.stmt, 2, added.column, -1, SQLITE_STATIC);
        if (sqlite3_step (statement.stmt) != SQLITE_ROW)
        {
            lastError = juce::String ("Spalte fehlt: ") + added.table + "." + added.column;
            return false;
        }
    }
    return true;
}

bool TonvikDatabase::ftsIntegrityOk()
{
    return execute ("INSERT INTO search_fts (search_fts, rank) VALUES ('integrity-check', 1)");
}
