// A library that cannot be opened: the scan says so in one sentence of the user's language that
// names the file and what to do, keeps SQLite's words for the log, and leaves the file as it was.

#include "Library/Database/TonvikBackup.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/LibraryTestSupport.h"
#include "Library/Places/LibraryOpenText.h"
#include "Support/TestSupport.h"
#include "Tools/InspectRun.h"
#include "Tools/ScanToolFixtures.h"

#include <gtest/gtest.h>
#include <sys/mount.h>

#include <functional>

namespace
{
using namespace tonvik::test;
using Failure = TonvikDatabase::OpenFailure;

struct DamagedKind
{
    const char* name;
    // Gets the path of a library that does not exist yet, in a fresh data folder, and has to make
    // the folders above it as well as the file.
    std::function<void (const juce::File&)> make;
    /** What the scan says in English, with FILE for the library's path. */
    const char* english;
    // Picks the sentence expected in German, while the English one is spelled out in `english`.
    Failure failure;
    /** The file is a library whose climb starts, and fails: its safety copy is written first. */
    bool copied = false;
};

// Changes only the number: the tables stay those of version 25, so the number and the schema
// contradict each other.
void setVersion (const juce::File& library, int version)
{
    makeLibraryAt (library, 25);
    RawDb raw (library);
    ASSERT_EQ (raw.exec ("PRAGMA user_version = " + std::to_string (version)), "");
}

// FILE is replaced by the library's full path when the test runs, since each run has a new folder.
const char* const damagedSentence = "The library FILE is damaged: replace it with a backup, or move it elsewhere to start a new library.";
const char* const damagedBesideSentence = "The library FILE is damaged, or the files tonvik.db-wal and tonvik.db-shm beside it do not belong "
                                          "to it: move all three elsewhere, then put a backup in its place or start a new library.";

// Each entry pairs a way to spoil the library with the sentence and failure it must lead to.
// Entries that need a good library make it first and then damage it or put something beside it.
const DamagedKind damagedKinds[] = {
    { "a malformed file",
      [] (const juce::File& library)
      {
          makeLibraryAt (library, 25);
          // Cuts off the second half, so the file still begins as a database but lacks pages that
          // its header counts.
          ASSERT_EQ (::truncate (library.getFullPathName().toRawUTF8(), library.getSize() / 2), 0);
      },
      damagedSentence, Failure::damaged },
    { "random bytes",
      [] (const juce::File& library)
      {
          juce::MemoryBlock bytes (65536);
          // The fixed seed gives the same 64 KiB in each run, so a failure can be repeated.
          juce::Random (176).fillBitsRandomly (bytes.getData(), bytes.getSize());
          library.getParentDirectory().createDirectory();
          ASSERT_TRUE (library.replaceWithData (bytes.getData(), bytes.getSize()));
      },
      damagedSentence, Failure::damaged },
    { "a foreign SQLite file",
      [] (const juce::File& library)
      {
          // SQLite creates a missing database file but not the folder it lies in.
          library.getParentDirectory().createDirectory();
          RawDb raw (library);
          // The version number stays at SQLite's default of 0 here; the next entry covers a
          // foreign file that has one.
          ASSERT_EQ (raw.exec ("CREATE TABLE notes (id INTEGER PRIMARY KEY, body TEXT); INSERT INTO notes (body) VALUES ('hi')"), "");
      },
      "The file FILE is not a Tonvik library: move it elsewhere to start a new library.", Failure::notALibrary },
    { "a foreign SQLite file with a version", [] (const juce::File& library) { makeForeignFile (library, 7); },
      "The file FILE is not a Tonvik library: move it elsewhere to start a new library.", Failure::notALibrary },
    { "another database's log beside a good library",
      [] (const juce::File& library)
      {
          makeLibraryAt (library, 25);
          putForeignLogBeside (library);
      },
      damagedBesideSentence, Failure::damaged },
    { "a copy put back beside the log of a killed scan",
      [] (const juce::File& library)
      {
          makeLibraryAt (library, 25);
          restoreCopyBesideItsLaterLog (library);
      },
      damagedBesideSentence, Failure::damaged },
    { "another database's journal beside a good library",
      [] (const juce::File& library)
      {
          makeLibraryAt (library, 25);
          putForeignJournalBeside (library);
      },
      "The file tonvik.db-journal beside the library FILE belongs to another database: move it elsewhere, then try again.",
      Failure::damaged },
    { "a folder where the log goes",
      [] (const juce::File& library)
      {
          makeLibraryAt (library, 25);
          // A directory under the log's name keeps SQLite from creating its log there, although
          // the library itself is good.
          ASSERT_TRUE (library.getSiblingFile ("tonvik.db-wal").createDirectory());
      },
      "The library FILE has a folder named tonvik.db-wal beside it, where Tonvik keeps a file of the library's own: move the "
      "folder elsewhere, then try again.",
      Failure::folderInTheWay },
    { "a newer version", [] (const juce::File& library) { setVersion (library, 26); },
      "The library FILE is from a newer version of Tonvik: update Tonvik to open it.", Failure::newerVersion },
    { "version 0 with its tables", [] (const juce::File& library) { setVersion (library, 0); }, damagedSentence, Failure::damaged },
    { "version 1 with its tables", [] (const juce::File& library) { setVersion (library, 1); }, damagedSentence, Failure::damaged, true },
    { "an incomplete schema",
      [] (const juce::File& library)
      {
          makeLibraryAt (library, 25);
          RawDb raw (library);
          // The version still says 25, so the missing index can only be noticed by looking at the
          // schema.
          ASSERT_EQ (raw.exec ("DROP INDEX idx_contents_project"), "");
      },
      damagedSentence, Failure::damaged },
};

struct ScanRun
{
    // Differs from both 0 and the expected 1, so a run that never set it cannot pass for a result.
    int exitCode = -1;
    std::string output;
    juce::String errors;
    juce::String log;
};

/** The scan of an empty folder into the library of `data`, under the system language `lang`. */
ScanRun scanInto (const juce::File& data, const char* lang)
{
    // Both guards must outlive runTool, because the tool inherits the environment they set. The
    // folder is not created here, as the callers have already put a library into it.
    const OwnDataFolder own (data, false);
    const OwnSystemLanguage language (lang);
    const auto music = juce::File (freshFolder ("library-music").string());
    // Errors go to a file of their own, so that the test can require an empty standard output and
    // still compare the message exactly.
    const auto errors = juce::File (freshFolder ("library-errors").string()).getChildFile ("stderr");
    ScanRun run;
    std::tie (run.output, run.exitCode) = runTool (TONVIK_SCAN, { music.getFullPathName() }, errors);
    run.errors = errors.loadFileAsString();
    // A log that was not written reads as an empty text, which then fails the caller's search for
    // its entry.
    run.log = data.getChildFile ("Tonvik/logs/tonvik.log").loadFileAsString();
    return run;
}

/** The sentence for a failure in a shipped language, as the tool words it. */
juce::String sentenceIn (const char* code, Failure failure, const juce::File& library, juce::int64 bytesNeeded = 0)
{
    // The language is installed only while the sentence is put together. The returned string is
    // complete before the destructor clears the mappings again.
    const InstalledLanguage installed (code);
    return libraryOpenText (failure, library, bytesNeeded);
}

TEST (ScanToolLibrary, EveryDamagedLibraryIsNamedInOneSentenceOfTheUsersLanguageAndLeftAsItWas)
{
    for (const auto& kind : damagedKinds)
    {
        for (const char* lang : { "en_US.UTF-8", "de_DE.UTF-8" })
        {
            // Names the kind and the language in each failure, as all combinations pass through
            // the same assertions.
            SCOPED_TRACE (std::string (kind.name) + " in " + lang);
            // A data folder for each run: a file whose climb fails leaves a copy named to the second.
            const auto data = juce::File (freshFolder ("damaged-library").string());
            const auto library = data.getChildFile ("Tonvik/tonvik.db");
            // An assertion that fails in here ends only this call, not the test.
            kind.make (library);
            // A reader leaves an empty log where there was none, which holds nothing to lose.
            const auto log = library.getSiblingFile ("tonvik.db-wal");
            const auto journal = library.getSiblingFile ("tonvik.db-journal");
            const auto digests = [&]
            {
                // Joins the digests of the library, of a log that holds frames and of a journal if
                // there is one. An empty log that appears during the scan therefore changes
                // nothing, while a changed or deleted journal does.
                return fileDigest (library) + (TonvikDatabase::logHoldsFrames (library) ? " " + fileDigest (log) : juce::String())
                     + (journal.existsAsFile() ? " " + fileDigest (journal) : juce::String());
            };
            // Has to be taken after the damage is done and before the scan starts, or it would not
            // describe the file that the scan found.
            const auto before = digests();

            const auto run = scanInto (data, lang);
            EXPECT_EQ (run.exitCode, 1);
            EXPECT_EQ (run.output, "");
            const auto english = juce::String (kind.english).replace ("FILE", library.getFullPathName());
            // English is checked against the words in the table, so a change in libraryOpenText
            // shows up here. The German words come from libraryOpenText itself.
            const auto expected = lang[0] == 'e' ? english : sentenceIn ("de", kind.failure, library);
            EXPECT_EQ (run.errors, "tonvik-scan: " + expected + "\n");
            if (lang[0] == 'd')
            {
                // A missing translation falls back to the English text in the tool and in
                // sentenceIn alike, so the comparison above would still pass. Only this check
                // notices it.
                EXPECT_NE (expected, english) << "the German words are missing";
            }
            EXPECT_TRUE (run.log.contains ("Database | not open | ")) << run.log;
            EXPECT_EQ (digests(), before) << "the library and the log beside it are left byte for byte";
            // True only for version 1, the one entry with `copied` set; for the others not even
            // the backup folder may appear.
            EXPECT_EQ (TonvikBackup::directoryFor (library).exists(), kind.copied) << "nothing was copied for a climb";
        }
    }
}

TEST (ScanToolLibrary, TooLittleRoomForTheCopyBeforeAnUpdateNamesTheRoomNeeded)
{
    const auto data = juce::File (freshFolder ("no-room").string());
    // The whole data folder becomes a disk of 16 MB, so library, copy and log have to share that
    // room. Mounting needs privileges, and without them the test is skipped.
    if (::mount ("tonvik-no-room", data.getFullPathName().toRawUTF8(), "tmpfs", 0, "size=16m") != 0)
        GTEST_SKIP() << "a small tmpfs cannot be mounted here (the test needs to run as root)";
    // Unmounted however the test ends, so that no later test writes into the small disk.
    struct Unmount
    {
        // Only a reference, so `data` must be declared before this guard and outlive it.
        // MNT_DETACH takes the disk out of the folder tree even if something still has a file open
        // on it.
        const juce::File& folder;
        ~Unmount() { ::umount2 (folder.getFullPathName().toRawUTF8(), MNT_DETACH); }
    } const mounted { data };

    const auto library = data.getChildFile ("Tonvik/tonvik.db");
    // One version behind the 25 used above, so that opening it calls for an update and for the
    // copy that precedes one.
    makeLibraryAt (library, 24);
    const auto before = fileDigest (library);
    // Worked out from the library's size before any run and used in both languages, which holds
    // because a refused update leaves the file unchanged.
    const auto needed = TonvikBackup::bytesNeeded (library.getSize());
    // Both runs use the same library and disk: the second can expect the same refusal only if the
    // first altered nothing, which the digest confirms.
    for (const char* lang : { "en_US.UTF-8", "de_DE.UTF-8" })
    {
        SCOPED_TRACE (lang);
        const auto run = scanInto (data, lang);
        EXPECT_EQ (run.exitCode, 1);
        const auto english = "Tonvik needs about " + juce::File::descriptionOfSizeInBytes (needed) + " of free disk space to update the library "
                           + library.getFullPathName() + " safely: free up space and try again.";
        const auto expected = lang[0] == 'e' ? english : sentenceIn ("de", Failure::noRoomForCopy, library, needed);
        EXPECT_EQ (run.errors, "tonvik-scan: " + expected + "\n");
        // The log entry is the same German text in both runs; only the sentence on the error
        // stream follows the system language.
        EXPECT_TRUE (run.log.contains ("Database | not open | Zu wenig Platz fuer die Kopie vor dem Treppenschritt")) << run.log;
        EXPECT_EQ (fileDigest (library), before);
        // The refusal has to come before the backup folder is made, so that no empty or partial
        // copy is left on the full disk.
        EXPECT_FALSE (TonvikBackup::directoryFor (library).exists());
    }
}
} // namespace
