#include "Library/Database/TonvikDatabase.h"

#include "Library/Database/BesideTheLibrary.h"
#include "Library/Database/FoldedTrigramTokenizer.h"
#include "Library/Database/TonvikBackup.h"
#include "Library/Database/KeptRowsTable.h"
#include "Library/Places/ReadOnlyDisk.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace
{
// Retries of the switch to WAL: every 20 ms for up to 30 s, the busy timeout.
constexpr int journalModeRetryMs = 20;
constexpr int journalModeAttempts = 30000 / journalModeRetryMs;

juce::String sqlHead (const juce::String& sql)
{
    return sql.substring (0, 60);
}

bool isBusy (int rc)
{
    const int primary = rc & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

juce::String messageOf (sqlite3* handle)
{
    const char* message = handle != nullptr ? sqlite3_errmsg (handle) : nullptr;
    return message != nullptr && *message != 0 ? juce::String::fromUTF8 (message) : juce::String ("?");
}

/** Whether a text is compiled for every run instead of kept: SQLite applies many pragmas
    while compiling them, and a transaction statement, cheap to compile, then meets the
    connection's authorizer every time, as under sqlite3_exec. Judged by the first word after
    blanks and comments. */
bool compiledEachTime (const char* sql)
{
    for (;;)
    {
        while (*sql == ' ' || *sql == '\t' || *sql == '\n' || *sql == '\r')
            ++sql;
        if (sql[0] == '-' && sql[1] == '-')
        {
            while (*sql != 0 && *sql != '\n')
                ++sql;
            continue;
        }
        if (sql[0] == '/' && sql[1] == '*')
        {
            const char* end = std::strstr (sql + 2, "*/");
            if (end == nullptr)
                return true;
            sql = end + 2;
            continue;
        }
        break;
    }

    std::size_t length = 0;
    while (juce::CharacterFunctions::isLetter (sql[length]))
        ++length;
    const juce::String word (juce::CharPointer_UTF8 (sql), length);
    for (const char* each : { "pragma", "begin", "commit", "end", "rollback", "savepoint", "release" })
        if (word.equalsIgnoreCase (each))
            return true;
    return false;
}

/** Only blanks and semicolons follow the first statement. */
bool nothingFollows (const char* tail)
{
    if (tail == nullptr)
        return true;
    for (; *tail != 0; ++tail)
        if (*tail != ' ' && *tail != '\t' && *tail != '\n' && *tail != '\r' && *tail != ';')
            return false;
    return true;
}

int openFlags (TonvikDatabase::Role role)
{
    switch (role)
    {
        case TonvikDatabase::Role::Writer:    return SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX;
        case TonvikDatabase::Role::Reader:    return SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
        case TonvikDatabase::Role::ReadWrite: return SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX;
    }
    return SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX;
}

// A write-ahead log begins with a header of this many bytes; its pages follow.
constexpr juce::int64 logHeaderBytes = 32;

/** The file as a URI that tells SQLite nobody changes it: no lock is taken and no log looked for. */
juce::String immutableUri (const juce::File& file)
{
    juce::String uri ("file:");
    for (const auto* byte = file.getFullPathName().toRawUTF8(); *byte != 0; ++byte)
    {
        const auto c = static_cast<unsigned char> (*byte);
        if (juce::CharacterFunctions::isLetterOrDigit ((char) c) || c == '/' || c == '.' || c == '-' || c == '_' || c == '~')
            uri << (char) c;
        else
            uri << "%" << juce::String::toHexString ((int) c).paddedLeft ('0', 2);
    }
    return uri + "?immutable=1";
}
} // namespace

//==============================================================================
/** The idle prepared statements of one SQL text. */
struct TonvikDatabase::StatementShelf
{
    std::vector<sqlite3_stmt*> idle;
    /** Statements of this text now in a Statement; the shelf stays while any is out. */
    int out = 0;
};

/** The connection's kept statements, by their SQL text. */
struct TonvikDatabase::StatementCache
{
    /** Texts built with their values inside would fill the cache without end; past this
        many texts the idle shelves are emptied and filling starts again. */
    static constexpr std::size_t maxTexts = 256;

    struct TextHash
    {
        using is_transparent = void;
        std::size_t operator() (std::string_view text) const noexcept { return std::hash<std::string_view>() (text); }
    };

    std::unordered_map<std::string, StatementShelf, TextHash, std::equal_to<>> shelves;
    /** Counts the openings of the connection, so that a statement can tell its own. */
    std::uint64_t opening = 0;

    /** Shelves found lately, by where their text was: most texts are literals or kept strings
        that come back at the same place, and comparing the bytes costs far less than hashing
        a long insert's text. A slot only points the way; the bytes decide. */
    struct Recent
    {
        const char* where = nullptr;
        const std::string* key = nullptr;
        StatementShelf* shelf = nullptr;
    };
    static constexpr std::size_t recentSlots = 64;
    Recent recent[recentSlots];

    Recent& slotOf (const char* where) noexcept
    {
        return recent[(reinterpret_cast<std::uintptr_t> (where) >> 4) % recentSlots];
    }

    StatementShelf* find (std::string_view text)
    {
        auto& slot = slotOf (text.data());
        if (slot.where == text.data() && slot.key->size() == text.size()
            && std::memcmp (slot.key->data(), text.data(), text.size()) == 0)
            return slot.shelf;

        const auto found = shelves.find (text);
        if (found == shelves.end())
            return nullptr;
        slot = { text.data(), &found->first, &found->second };
        return &found->second;
    }

    /** The shelf for a text, made when there is room; nullptr when there is none. */
    StatementShelf* shelfFor (std::string_view text)
    {
        if (auto* shelf = find (text))
            return shelf;
        if (shelves.size() >= maxTexts)
            emptyIdleShelves();
        if (shelves.size() >= maxTexts)
            return nullptr;
        return &shelves.emplace (std::string (text), StatementShelf()).first->second;
    }

    void emptyIdleShelves()
    {
        for (auto it = shelves.begin(); it != shelves.end();)
        {
            for (auto* statement : it->second.idle)
                sqlite3_finalize (statement);
            it->second.idle.clear();
            it = it->second.out == 0 ? shelves.erase (it) : std::next (it);
        }
        for (auto& slot : recent)
            slot = {};
    }
};

TonvikDatabase::TonvikDatabase()
    : freeBytesOn ([] (const juce::File& folder) { return folder.getBytesFreeOnVolume(); }),
      statementCache (std::make_unique<StatementCache>())
{
}

TonvikDatabase::~TonvikDatabase()
{
    close();
}


namespace
{
/** Turns SQLite's allocation counters off before its first use. With them on, every one of its
    many small allocations takes a process-wide lock, which the scan's writer and the readers
    then contend for. Nothing here reads those counters. */
void leaveAllocationsUncounted()
{
    static const bool once = [] { return sqlite3_config (SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }();
    (void) once;
}
} // namespace

bool TonvikDatabase::open (const juce::File& fileToOpen, Role role)
{
    leaveAllocationsUncounted();
    close();
    lastError = {};
    openFailure = OpenFailure::none;
    failureCode = 0;
    stepsClimbed = 0;
    backupBytesNeeded = 0;
    file = fileToOpen;

    // SQLite opens a folder without a word and fails only at its first statement, with no code
    // that tells why.
    if (file.isDirectory())
    {
        lastError = "Ordner statt Datei: " + file.getFullPathName();
        openFailure = OpenFailure::notOpenable;
        return false;
    }

    // SQLite takes what stands beside the file for the file's own at the first read, before any
    // check of an opening could look at it.
    if (const auto folder = besideTheLibrary::folderInTheWay (file); folder != juce::File())
    {
        lastError = "Ordner statt Datei neben der Bibliothek: " + folder.getFullPathName();
        openFailure = OpenFailure::folderInTheWay;
        return false;
    }
    if (besideTheLibrary::foreignJournal (file))
    {
        lastError = "Fremdes Journal neben einer Bibliothek mit Write-Ahead-Log: " + besideTheLibrary::file (file, "-journal").getFullPathName();
        openFailure = OpenFailure::damaged;
        return false;
    }

    if (role == Role::Writer)
    {
        const auto folder = file.getParentDirectory();
        if (! folder.createDirectory().wasOk())
        {
            lastError = "Ordner nicht anlegbar: " + folder.getFullPathName();
            openFailure = OpenFailure::notOpenable;
            return failedOpen (true);
        }
    }
    // An empty file is what a creation that failed leaves; only a writer makes a library of it.
    else if (file.existsAsFile() && file.getSize() == 0)
    {
        lastError = "Leere Datei statt Bibliothek: " + file.getFullPathName();
        openFailure = OpenFailure::notOpenable;
        return false;
    }

    const bool fileWasMade = role == Role::Writer && ! file.exists();
    // On a disk that takes no writes SQLite cannot make the log's index, so a reader could not
    // read a library closed cleanly there; nothing can change it there either.
    const bool unchangeable = role == Role::Reader && onReadOnlyDisk (file) && ! logHoldsFrames (file);

    ++statementCache->opening;
    sqlite3* opened = nullptr;
    const auto name = unchangeable ? immutableUri (file) : file.getFullPathName();
    const int rc = sqlite3_open_v2 (name.toRawUTF8(), &opened, openFlags (role) | (unchangeable ? SQLITE_OPEN_URI : 0), nullptr);
    if (rc != SQLITE_OK)
    {
        lastError = "sqlite_open: " + (opened != nullptr ? juce::String::fromUTF8 (sqlite3_errmsg (opened)) : juce::String ("unbekannt"));
        const int systemError = opened != nullptr ? sqlite3_system_errno (opened) : 0;
        sqlite3_close_v2 (opened);
        failureCode = rc;
        openFailure = systemError == ENOSPC || systemError == EDQUOT ? OpenFailure::diskFull : failureKind (OpenFailure::other);
        return failedOpen (fileWasMade);
    }
    handle = opened;
    // A connection without one leaves SQLite's progress handler to whoever else sets it.
    if (stopCheck)
        installStopCheck();

    // The word-part search table cannot even be read without its tokenizer.
    const auto tokenizerError = FoldedTrigramTokenizer::registerWith (handle);
    const auto rowsError = tokenizerError.isEmpty() ? KeptRowsTable::registerWith (handle) : juce::String();
    if (tokenizerError.isNotEmpty() || rowsError.isNotEmpty())
    {
        lastError = tokenizerError.isNotEmpty() ? tokenizerError : rowsError;
        openFailure = OpenFailure::other;
        return failedOpen (fileWasMade);
    }

    if (! configureConnection (role))
    {
        if (openFailure == OpenFailure::none)
            openFailure = failureKind (OpenFailure::other);
        return failedOpen (fileWasMade);
    }
    if (! openChecked (role))
        return failedOpen (fileWasMade);
    return true;
}

bool TonvikDatabase::failedOpen (bool fileWasMade)
{
    // Closing the last connection writes the log into the file: into one found damaged, or
    // one the log does not even belong to. An empty log it removes, as after any opening.
    if (handle != nullptr && logHoldsFrames (file))
        sqlite3_db_config (handle, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    close();

    // Read through a log beside it, a library looks like another program's file when the log
    // is the other program's.
    if (openFailure == OpenFailure::notALibrary && logHoldsFrames (file))
        openFailure = OpenFailure::damaged;
    if ((openFailure == OpenFailure::notOpenable || openFailure == OpenFailure::other) && (file.exists() || fileWasMade)
        && onReadOnlyDisk (file))
        openFailure = OpenFailure::readOnlyDisk;

    // A new library that found no room is left as nothing, not as an empty file.
    if (fileWasMade && openFailure == OpenFailure::diskFull && file.existsAsFile() && file.getSize() == 0)
        for (const auto& made : { file, besideTheLibrary::file (file, "-wal"), besideTheLibrary::file (file, "-shm"), besideTheLibrary::file (file, "-journal") })
            made.deleteFile();
    return false;
}

TonvikDatabase::OpenFailure TonvikDatabase::failureKind (OpenFailure fallback) const
{
    // SQLite names a full disk met while making the log's index an I/O error; the system's
    // own error tells.
    const int systemError = handle != nullptr ? sqlite3_system_errno (handle) : 0;
    switch (failureCode & 0xff)
    {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:   return OpenFailure::damaged;
        case SQLITE_FULL:     return OpenFailure::diskFull;
        case SQLITE_BUSY:
        case SQLITE_LOCKED:   return OpenFailure::inUse;
        case SQLITE_IOERR:
            return systemError == ENOSPC || systemError == EDQUOT ? OpenFailure::diskFull : OpenFailure::other;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY:
        case SQLITE_AUTH:
            return systemError == ENOSPC || systemError == EDQUOT ? OpenFailure::diskFull : OpenFailure::notOpenable;
        default:              return fallback;
    }
}

bool TonvikDatabase::openChecked (Role role)
{
    // Each check starts with no SQLite failure of its own, so that what it refuses for is told
    // by the code of its own failure, else by the check.
    const auto refused = [this] (OpenFailure kind)
    {
        if (openFailure == OpenFailure::none)
            openFailure = failureKind (kind);
        return false;
    };
    const auto incompleteSchema = [&]
    {
        lastError = "Das Schema in der Datei ist nicht vollstaendig: " + lastError;
        return refused (OpenFailure::damaged);
    };

    failureCode = 0;
    if (role != Role::Writer)
    {
        const int version = schemaVersion();
        if (version != currentVersion)
        {
            // Another program's file may state any version; an older library is one by its tables.
            if (version >= 1 && libraryTablesMissing (version))
                return false;
            lastError = "Die Datei steht auf Fassung " + juce::String (version) + ", erwartet ist "
                        + juce::String (currentVersion) + ". Der Leser faehrt keine Treppe.";
            return refused (version < 0                ? OpenFailure::damaged
                            : version == 0             ? OpenFailure::notALibrary
                            : version < currentVersion ? OpenFailure::olderVersion
                                                       : OpenFailure::newerVersion);
        }
        failureCode = 0;
        if (schemaSanityCheck())
            return true;
        const auto missing = lastError;
        if (libraryTablesMissing (version) && openFailure == OpenFailure::notALibrary)
            return false;
        openFailure = OpenFailure::none;
        lastError = missing;
        return incompleteSchema();
    }

    // A copy a killed opening left unfinished would take the room the next one needs.
    TonvikBackup::removePartialCopies (file);
    if (! roomForBackup())
        return refused (OpenFailure::noRoomForCopy);

    // A log that a killed process left is read into the file at the first checkpoint, and so
    // is one that does not belong to it (beside a library put back from a copy, or another
    // program's): the file must be whole with it before anything is written.
    failureCode = 0;
    const bool older = schemaVersion() < currentVersion;
    if (older || logHoldsFrames (file))
    {
        const double started = juce::Time::getMillisecondCounterHiRes();
        const bool intact = integrityCheckOk();
        juce::Logger::writeToLog (juce::String (older ? "Database | integrity_check before step | ms "
                                                      : "Database | integrity_check with the log beside it | ms ")
                                  + juce::String (juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started)));
        if (! intact)
            return refused (OpenFailure::damaged);
    }

    // A step that fails on what the file holds means its tables do not fit its version.
    failureCode = 0;
    if (! migrate())
        return refused (OpenFailure::damaged);

    failureCode = 0;
    if (! schemaSanityCheck())
        return incompleteSchema();

    failureCode = 0;
    if (! ftsIntegrityOk())
        return refused (OpenFailure::damaged);

    if (! walCheckpoint ("TRUNCATE"))
        juce::Logger::writeToLog ("Database | wal_checkpoint(TRUNCATE) on open incomplete | " + lastError);

    lastError = {};
    return true;
}

void TonvikDatabase::close()
{
    if (handle == nullptr)
        return;

    statementCache->emptyIdleShelves();
    ++statementCache->opening;

    // The deferred close lets statements that outlive the connection still be finalised.
    const int rc = sqlite3_close_v2 (handle);
    const int stillOpen = openStatements.load();
    if (rc != SQLITE_OK || stillOpen != 0)
        juce::Logger::writeToLog ("Database | close_v2 returned " + juce::String (rc) + ", " + juce::String (stillOpen)
                                  + " statement(s) still open");
    handle = nullptr;
}

bool TonvikDatabase::execute (const juce::String& sql)
{
    if (handle == nullptr)
    {
        lastError = "Keine Verbindung";
        return false;
    }

    const char* text = sql.toRawUTF8();
    const std::string_view whole (text);

    // Each statement of the text is compiled once and stepped in turn, as sqlite3_exec does;
    // a text of a single statement is kept and taken again the next time.
    const char* rest = text;
    for (bool first = true; ! nothingFollows (rest); first = false)
    {
        sqlite3_stmt* statement = nullptr;
        const char* tail = nullptr;
        StatementShelf* kept = first ? statementCache->find (whole) : nullptr;
        if (kept != nullptr && ! kept->idle.empty())
        {
            statement = kept->idle.back();
            kept->idle.pop_back();
            tail = text + whole.size();
        }
        else
        {
            const bool keepable = first && ! compiledEachTime (rest);
            const int prepared = sqlite3_prepare_v3 (handle, rest, -1, keepable ? SQLITE_PREPARE_PERSISTENT : 0, &statement, &tail);
            if (prepared != SQLITE_OK)
            {
                lastWasBusy = isBusy (prepared);
                lastError = sqlHead (sql) + ": " + messageOf (handle);
                failureCode = prepared;
                return false;
            }
            if (statement == nullptr) // nothing but comments left
                break;
            kept = keepable && nothingFollows (tail) ? statementCache->shelfFor (whole) : nullptr;
        }

        int rc = sqlite3_step (statement);
        while (rc == SQLITE_ROW)
            rc = sqlite3_step (statement);
        lastWasBusy = rc != SQLITE_DONE && isBusy (rc);
        if (rc != SQLITE_DONE)
        {
            lastError = sqlHead (sql) + ": " + messageOf (handle);
            failureCode = rc;
        }

        if (kept != nullptr)
        {
            sqlite3_reset (statement);
            kept->idle.push_back (statement);
        }
        else
        {
            sqlite3_finalize (statement);
        }

        if (rc != SQLITE_DONE)
            return false;
        rest = tail;
    }
    return true;
}

bool TonvikDatabase::isFullError (const juce::String& error)
{
    return error.contains (sqlite3_errstr (SQLITE_FULL));
}

bool TonvikDatabase::isDamageError (const juce::String& error)
{
    return error.contains (sqlite3_errstr (SQLITE_CORRUPT)) || error.contains (sqlite3_errstr (SQLITE_NOTADB));
}

bool TonvikDatabase::logHoldsFrames (const juce::File& databaseFile)
{
    const auto log = besideTheLibrary::file (databaseFile, "-wal");
    return log.existsAsFile() && log.getSize() > logHeaderBytes;
}

bool TonvikDatabase::inTransaction (const std::function<bool()>& fn)
{
    if (! execute ("BEGIN"))
        return false;

    if (fn())
        return execute ("COMMIT");

    execute ("ROLLBACK");
    return false;
}

int TonvikDatabase::schemaVersion()
{
    Statement statement (*this, "PRAGMA user_version");
    if (statement.stmt == nullptr)
        return -1;
    // The first read of a file meets what keeps it from being read at all: its kind is kept.
    if (const int rc = sqlite3_step (statement.stmt); rc != SQLITE_ROW)
    {
        failureCode = rc == SQLITE_DONE ? 0 : sqlite3_extended_errcode (handle);
        return -1;
    }
    return sqlite3_column_int (statement.stmt, 0);
}

bool TonvikDatabase::walCheckpoint (const juce::String& mode)
{
    if (handle == nullptr)
    {
        lastError = "Keine Verbindung";
        return false;
    }

    const int sqliteMode = mode == "TRUNCATE" ? SQLITE_CHECKPOINT_TRUNCATE
                         : mode == "RESTART"  ? SQLITE_CHECKPOINT_RESTART
                                              : SQLITE_CHECKPOINT_PASSIVE;
    int framesInLog = 0;
    int framesCheckpointed = 0;
    const int rc = sqlite3_wal_checkpoint_v2 (handle, nullptr, sqliteMode, &framesInLog, &framesCheckpointed);
    if (rc != SQLITE_OK)
    {
        lastError = "wal_checkpoint(" + mode + "): " + messageOf (handle);
        return false;
    }
    return framesInLog == framesCheckpointed;
}

bool TonvikDatabase::updateStatistics()
{
    return execute ("ANALYZE");
}

juce::int64 TonvikDatabase::lastInsertRowId() const
{
    return handle != nullptr ? (juce::int64) sqlite3_last_insert_rowid (handle) : 0;
}

int TonvikDatabase::changes() const
{
    return handle != nullptr ? sqlite3_changes (handle) : 0;
}

bool TonvikDatabase::hasColumn (const juce::String& table, const juce::String& column)
{
    return yieldsRow ("SELECT 1 FROM pragma_table_info(?1) WHERE name=?2", table, column);
}

bool TonvikDatabase::hasObject (const juce::String& type, const juce::String& name)
{
    return yieldsRow ("SELECT 1 FROM sqlite_master WHERE type=?1 AND name=?2", type, name);
}

bool TonvikDatabase::yieldsRow (const char* sql, const juce::String& first, const juce::String& second)
{
    Statement statement (*this, sql);
    if (statement.stmt == nullptr)
        return false;
    sqlite3_bind_text (statement.stmt, 1, first.toRawUTF8(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text (statement.stmt, 2, second.toRawUTF8(), -1, SQLITE_TRANSIENT);
    return sqlite3_step (statement.stmt) == SQLITE_ROW;
}

void TonvikDatabase::interrupt()
{
    if (auto* current = handle)
        sqlite3_interrupt (current);
}

void TonvikDatabase::stopWhen (std::function<bool()> asked)
{
    const bool hadOne = static_cast<bool> (stopCheck);
    stopCheck = std::move (asked);
    if (stopCheck || hadOne)
        installStopCheck();
}

bool TonvikDatabase::stopAsked() const
{
    return stopCheck && stopCheck();
}

void TonvikDatabase::installStopCheck()
{
    if (handle == nullptr)
        return;
    if (! stopCheck)
    {
        sqlite3_progress_handler (handle, 0, nullptr, nullptr);
        return;
    }
    // Often enough that a long scan of a table ends within a few milliseconds of the request.
    constexpr int stepsBetweenChecks = 1000;
    sqlite3_progress_handler (handle, stepsBetweenChecks,
                              [] (void* connection) { return static_cast<TonvikDatabase*> (connection)->stopAsked() ? 1 : 0; },
                              this);
}

bool TonvikDatabase::configureConnection (Role role)
{
    if (! execute ("PRAGMA foreign_keys=ON") || ! execute ("PRAGMA busy_timeout=30000")
        || ! execute ("PRAGMA temp_store=MEMORY"))
        return false;

    // Read-only connections find the journal mode stored in the file.
    if (role == Role::Reader)
        return true;

    // Before the switch to WAL, which writes into the file.
    if (role == Role::Writer && refusedAsForeign())
        return false;

    // Turning a new file to WAL needs it to itself, and SQLite asks no busy handler for that:
    // a second program opening the same new library at that moment tries again for as long
    // as the busy timeout would have waited.
    for (int attempt = 0; ! execute ("PRAGMA journal_mode=WAL"); ++attempt)
    {
        const auto code = sqlite3_errcode (handle) & 0xff;
        if ((code != SQLITE_BUSY && code != SQLITE_LOCKED) || attempt >= journalModeAttempts)
            return false;
        juce::Thread::sleep (journalModeRetryMs);
    }
    // A scan's writer touches the pages of every table and index in turn, and the default
    // cache of 2 MiB let it evict and read again pages it needed a moment later.
    return execute ("PRAGMA synchronous=NORMAL") && execute ("PRAGMA cache_size=-32768");
}

//==============================================================================
TonvikDatabase::Statement::Statement (TonvikDatabase& db, const juce::String& sql) : Statement (db, sql.toRawUTF8())
{
}

TonvikDatabase::Statement::Statement (TonvikDatabase& db, const char* text) : database (db)
{
    const auto sql = [text] { return juce::String::fromUTF8 (text); };
    if (database.handle == nullptr)
    {
        database.lastError = "Anweisung ohne Verbindung: " + sqlHead (sql());
        return;
    }

    auto& cache = *database.statementCache;
    const std::string_view key (text);
    if (auto* kept = cache.find (key); kept != nullptr && ! kept->idle.empty())
    {
        stmt = kept->idle.back();
        kept->idle.pop_back();
        ++kept->out;
        shelf = kept;
        opening = cache.opening;
        ++database.openStatements;
        return;
    }

    const bool keep = ! compiledEachTime (text);
    const int rc = sqlite3_prepare_v3 (database.handle, text, -1, keep ? SQLITE_PREPARE_PERSISTENT : 0, &stmt, nullptr);
    if (rc != SQLITE_OK)
    {
        database.lastError = sqlHead (sql()) + ": " + messageOf (database.handle);
        database.lastWasBusy = isBusy (rc);
        database.failureCode = rc;
        stmt = nullptr;
        return;
    }

    if (stmt == nullptr)
    {
        database.lastError = "Leere Anweisung: " + sqlHead (sql());
        return;
    }

    if (keep)
        if ((shelf = cache.shelfFor (key)) != nullptr)
            ++shelf->out;
    opening = cache.opening;
    ++database.openStatements;
}

TonvikDatabase::Statement::~Statement()
{
    if (stmt != nullptr)
    {
        database.giveBack (stmt, shelf, opening);
        --database.openStatements;
    }
}

void TonvikDatabase::giveBack (sqlite3_stmt* statement, StatementShelf* shelf, std::uint64_t preparedIn)
{
    if (shelf == nullptr)
    {
        sqlite3_finalize (statement);
        return;
    }

    --shelf->out;
    if (handle == nullptr || preparedIn != statementCache->opening)
    {
        sqlite3_finalize (statement);
        return;
    }

    sqlite3_reset (statement);
    sqlite3_clear_bindings (statement);
    shelf->idle.push_back (statement);
}

void TonvikDatabase::Statement::reset()
{
    if (stmt != nullptr)
    {
        sqlite3_reset (stmt);
        sqlite3_clear_bindings (stmt);
    }
}
