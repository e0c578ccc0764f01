/*
 * Checks how raw database errors turn into the sentence a user reads. Load errors are told apart
 * by their text, while a library that would not open is judged from the reader that tried.
 */
#include "Export/Run/ProjectLoadError.h"
#include "Library/Database/TonvikDatabase.h"
#include "Library/Places/LibraryOpenText.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

// What the export says names the library and what to do, after the loader's own words.
TEST (ProjectLoadError, TheSentenceFollowsWhatTheLoaderMet)
{
    const juce::File library ("/music/Tonvik/tonvik.db");
    struct Case
    {
        const char* loadError;
        juce::String shown;
    };
    // The first error has the failed statement in front of SQLite's words and the second has the
    // words alone; both must count as damage. A disk I/O error does not, and gets the general
    // sentence with the library's path.
    const Case cases[] = {
        { "SELECT id, name FROM clips WHERE project_id = ?1: database disk image is malformed",
          libraryOpenText (TonvikDatabase::OpenFailure::damaged, library) },
        { "file is not a database", libraryOpenText (TonvikDatabase::OpenFailure::damaged, library) },
        { TonvikQueries::projectNotFound, "Project no longer in library" },
        { "SELECT id FROM tracks: disk I/O error",
          "The project data could not be read from the library /music/Tonvik/tonvik.db: try again, and look in the log if it keeps failing." },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvikExportRun::projectLoadError (c.loadError, library), c.shown) << c.loadError;

    const auto missing = juce::File (tonvik::test::freshFolder ("load-error").string()).getChildFile ("tonvik.db");
    TonvikDatabase reader;
    // The open has to fail first, because the reader is then asked what went wrong.
    ASSERT_FALSE (reader.open (missing, TonvikDatabase::Role::Reader));
    EXPECT_EQ (tonvikExportRun::libraryReadError (reader, missing), libraryOpenText (TonvikDatabase::OpenFailure::notOpenable, missing));
}
