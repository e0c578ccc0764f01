#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

struct sqlite3;
struct sqlite3_stmt;

/** One SQLite connection to the library file, opened in a role.

    A connection is used by one thread at a time (it is opened without SQLite's connection
    mutex); only interrupt() and the openStatements count may be touched from another
    thread. A background job's connection can be made to stop with its job (stopWhen). Nothing throws: every failure leaves its German text in lastError.

    Every connection knows the folding trigram tokenizer of the word-part search and the
    table of kept rows that writes take their rows from (KeptRowsTable), so it must be opened
    through this class, never with a bare sqlite3_open.

    Prepared statements are kept for reuse: a Statement or an execute() of a text that was
    prepared before takes the kept statement instead of compiling the text again. Pragmas
    and transaction statements are compiled every time.
*/
class TonvikDatabase
{
public:
    /** The schema version this program reads and writes. */
    static constexpr int currentVersion = 25;

    enum class Role
    {
        /** Read-write; creates the file and its folder, backs up and climbs an older schema. */
        Writer = 0,
        /** Read-only; the file must be at the current version with a complete schema. */
        Reader = 1,
        /** Read-write without creating or climbing; the file must be current. */
        ReadWrite = 2
    };

    /** What kind of trouble made an open() fail, for the sentence the user is given; the
        details stay in lastError. */
    enum class OpenFailure
    {
        none,
        /** SQLite or the checks found the file damaged, or its tables do not fit its version. */
        damaged,
        /** A database of another program. */
        notALibrary,
        /** Older than the current version, which only a Writer climbs. */
        olderVersion,
        /** Written by a newer program. */
        newerVersion,
        /** Too little room for the safety copy before a climb (backupBytesNeeded). */
        noRoomForCopy,
        diskFull,
        /** The file lies on a disk that takes no writes, and could not be opened there as the role needs. */
        readOnlyDisk,
        /** Another connection kept it locked beyond the busy timeout. */
        inUse,
        /** Missing, or the file or its folder may not be opened as the role needs. */
        notOpenable,
        /** A folder stands beside the file under the name of its log, the log's index or its
            journal (besideTheLibrary::folderInTheWay). */
        folderInTheWay,
        other
    };

    class Statement;

    TonvikDatabase();
    ~TonvikDatabase();

    //==============================================================================
    /** Opens and checks the file in the role; false with lastError set on failure, and the
        connection is closed again. A Writer opening may back up and climb the file. */
    bool open (const juce::File& file, Role role);

    /** Closes the connection (SQLite's deferred close); logs when statements are still open
        or the close did not succeed. Does nothing when already closed. */
    void close();

    bool isOpen() const noexcept { return handle != nullptr; }

    /** The raw connection for SQLite's own calls; nullptr while closed. */
    sqlite3* getHandle() const noexcept { return handle; }

    /** The file given to the last open(). */
    const juce::File& getFile() const noexcept { return file; }

    //==============================================================================
    /** Runs one or more statements that return no rows. On failure lastError is the first
        60 characters of the SQL, ": " and SQLite's message, and lastWasBusy tells whether
        SQLite answered busy or locked. */
    bool execute (const juce::String& sql);

    /** Whether a failure's text is SQLite's answer that the database or its disk is full, as
        lastError and the write jobs pass it on. */
    static bool isFullError (const juce::String& error);

    /** Whether a failure's text is SQLite's answer that the file is damaged. */
    static bool isDamageError (const juce::String& error);

    /** Whether the write-ahead log beside a database file holds pages that are not in the file
        yet: left by a process that ended without closing, or put there from elsewhere. */
    static bool logHoldsFrames (const juce::File& databaseFile);

    /** BEGIN; fn; COMMIT when fn returns true, else ROLLBACK and false. */
    bool inTransaction (const std::function<bool()>& fn);

    /** "PRAGMA user_version"; -1 when it cannot be read. */
    int schemaVersion();

    /** Checkpoints the write-ahead log: "TRUNCATE", "RESTART", anything else passive.
        True when every frame of the log was checkpointed. */
    bool walCheckpoint (const juce::String& mode);

    /** ANALYZE. */
    bool updateStatistics();

    juce::int64 lastInsertRowId() const;
    int changes() const;

    bool hasColumn (const juce::String& table, const juce::String& column);
    bool hasObject (const juce::String& type, const juce::String& name);

    /** Abandons the statement now running; callable from any thread while the connection
        stays open. */
    void interrupt();

    /** From now on, also across later opens, every statement of the connection ends with
        SQLite's "interrupted" once `asked` answers true, so that a background job stops within
        its query when its owner goes. SQLite asks it every thousand steps of its engine, on
        the thread that runs the statement; an empty function turns this off again. */
    void stopWhen (std::function<bool()> asked);

    /** Whether the function given to stopWhen answers true now. Whatever such a connection
        read may be cut short, so a load checks this before it hands out what it read. */
    bool stopAsked() const;

    /** What a load answers when it was cut short by stopWhen. */
    static constexpr const char* stoppedText = "Lesen angehalten";

    /** The pragmas of the role, each as its own statement. */
    bool configureConnection (Role role);

    //==============================================================================
    // The schema climb and the checks of an opening.

    /** For versions 1 to 24: whether the folder has room for the safety copy; otherwise
        sets backupBytesNeeded and lastError. True for every other version. */
    bool roomForBackup();

    /** "PRAGMA integrity_check" must answer exactly one row "ok". */
    bool integrityCheckOk();

    /** Writes the safety copy and climbs to the current version one step at a time. */
    bool migrate();

    /** Runs the SQL of the step from version `step` to `step + 1`; the caller holds the
        transaction. */
    bool stepUp (int step);

    bool writeUserVersion (int version);
    /** Whether the file has any table, index, trigger or view; true when that cannot be read. */
    bool holdsAnyObject();

    /** Every expected table, index, trigger and added column exists. */
    bool schemaSanityCheck();

    /** FTS5's own check of the word index against its documents. */
    bool ftsIntegrityOk();

    //==============================================================================
    /** Free bytes on the volume of a folder; replaceable for tests. */
    std::function<juce::int64 (const juce::File&)> freeBytesOn;

    /** The text of the last failure. */
    juce::String lastError;

    /** Why the last open() failed; none after a successful one. */
    OpenFailure openFailure = OpenFailure::none;

    /** Climb steps completed during the last open(). */
    int stepsClimbed = 0;

    /** What the safety copy would have needed when roomForBackup() refused. */
    juce::int64 backupBytesNeeded = 0;

    /** The last failed execute or preparation ended with SQLite's busy or locked result. */
    bool lastWasBusy = false;

    /** Statements prepared on this connection and not yet finalised. */
    std::atomic<int> openStatements { 0 };

private:
    struct StatementShelf;
    struct StatementCache;

    bool openChecked (Role role);
    /** Closes after a failed open without writing the log into the file, and settles what the
        failure was from the disk the file lies on; false. `fileWasMade`: a writer opened a file
        that did not exist. */
    bool failedOpen (bool fileWasMade);
    bool refusedAsForeign();
    /** Refuses a file at `version` (1 or more) that lacks tables every library holds. */
    bool libraryTablesMissing (int version);
    /** The kind of the last SQLite failure, or `fallback` when it gave none that tells. */
    OpenFailure failureKind (OpenFailure fallback) const;
    void giveBack (sqlite3_stmt* statement, StatementShelf* shelf, std::uint64_t opening);
    bool yieldsRow (const char* sql, const juce::String& first, const juce::String& second);
    bool carryOverLastFolder();
    void installStopCheck();

    sqlite3* handle = nullptr;
    std::function<bool()> stopCheck;
    juce::File file;
    /** SQLite's result code of the last failure that had one; cleared as each check of an
        opening begins. */
    int failureCode = 0;
    std::unique_ptr<StatementCache> statementCache;

    JUCE_DECLARE_NON_COPYABLE (TonvikDatabase)
};

/** A prepared statement for one scope. When preparation fails, stmt stays nullptr and
    the connection's lastError says why; callers check stmt before binding or stepping. */
class TonvikDatabase::Statement
{
public:
    /** Prepares the first statement of the text. */
    Statement (TonvikDatabase& database, const juce::String& sql);
    /** The same for a text in UTF-8, which is not copied: statements run per row are often
        written out where they run, and a copy costs as much as finding the prepared one. */
    Statement (TonvikDatabase& database, const char* sql);

    /** Finalises the statement. */
    ~Statement();

    /** Resets the statement and clears its bindings. */
    void reset();

    TonvikDatabase& database;
    sqlite3_stmt* stmt = nullptr;

private:
    friend class TonvikDatabase;
    /** Where the statement goes back to, or nullptr when it is finalised at the end. */
    StatementShelf* shelf = nullptr;
    /** The opening of the connection it was prepared on; one that outlives it is finalised. */
    std::uint64_t opening = 0;

    JUCE_DECLARE_NON_COPYABLE (Statement)
};
