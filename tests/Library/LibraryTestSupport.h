#pragma once

#include "Support/LogCapture.h"

#include <juce_core/juce_core.h>

#include <optional>
#include <string>

struct sqlite3;

namespace tonvik::test
{
/** A bare connection for building and inspecting files behind the back of the code under
    test; it knows the word-part tokenizer like every library connection. */
class RawDb
{
public:
    explicit RawDb (const juce::File& file, bool readOnly = false);
    ~RawDb();

    /** Runs statements; the error text, empty on success. */
    std::string exec (const std::string& sql);
    /** The first column of the first row as text; none for NULL or no row. */
    std::optional<std::string> text (const std::string& sql);
    /** The first column of the first row as a number; -1 when there is none. */
    long long number (const std::string& sql);

    sqlite3* db = nullptr;
};

/** A library file that stands at `version`, built by the climb's own steps. */
void makeLibraryAt (const juce::File& file, int version);

/** Makes the library's integrity check fail while its schema stays complete: an index whose
    definition no longer matches its entries. */
void damageAnIndex (const juce::File& file);

/** Another program's database in its own rollback journal mode, at `version`, with a table
    and a row of its own (a browser's places file, say). */
void makeForeignFile (const juce::File& file, int version);

/** A one-page write-ahead log of another database at version 5, put beside `library` as
    "-wal": a valid log SQLite would read into any file it stands beside. */
void putForeignLogBeside (const juce::File& library);

/** The hot rollback journal of another database, in rollback journal mode and larger than
    `library`, put beside it as "-journal": what a process killed inside a transaction leaves,
    which SQLite would play back into whatever file it stands beside. */
void putForeignJournalBeside (const juce::File& library);

/** The log of a process that wrote into `library` and ended without closing it, left beside
    a copy of the library from before those writes, put back in its place: what a user who
    restores a copy after a killed scan has. */
void restoreCopyBesideItsLaterLog (const juce::File& library);

/** The same with the writes given: `checkpointed` reach the file before the process is killed,
    `logged` stay in its log. */
void restoreCopyBesideItsLaterWrites (const juce::File& library, const std::string& checkpointed, const std::string& logged);

/** The SHA-256 of a file, to see that it was left untouched. */
juce::String fileDigest (const juce::File& file);
} // namespace tonvik::test
