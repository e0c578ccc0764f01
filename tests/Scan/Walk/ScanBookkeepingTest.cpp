/*
 * Exercises the database and folder bookkeeping around a scan: which stored projects need
 * recalculating, which import folders get read, and which sample rows are cleaned away. The
 * database tests change rows through jobs handed to writeNow and then read the result back through
 * a loader or a count. The folder test works on real directories, since the selection depends on
 * what exists on disk.
 */
#include "Scan/ScanFixtures.h"

#include "Library/Writing/ProjectUserData.h"
#include "Scan/Walk/FolderScanCleanup.h"
#include "Scan/Walk/FoldersToRead.h"
#include "Scan/Walk/OutdatedProjects.h"

using namespace tonvik::test;

namespace
{
// Wraps SQL as a write job that yields an empty string on success and the database's last error
// otherwise. The text is captured by value, so the job does not depend on the caller's string.
WriteQueue::Job sql (std::string statements)
{
    return [statements] (TonvikDatabase& db) { return db.execute (statements) ? juce::String() : db.lastError; };
}
} // namespace

TEST_F (ScanLibrary, OutdatedProjectsAreTheAvailableKeptOnesWithAnyCalculationMissing)
{
    // The capital B matters: the expected list has B before a, as byte order gives, while a sort
    // that ignores case would swap them.
    const auto upper = writeDawProject (music.getChildFile ("B.dawproject"));
    const auto lower = writeDawProject (music.getChildFile ("a.dawproject"));
    const auto current = writeDawProject (music.getChildFile ("current.dawproject"));
    const auto removed = writeDawProject (music.getChildFile ("removed.dawproject"));
    const auto gone = writeDawProject (music.getChildFile ("gone.dawproject"));
    ASSERT_EQ (scan (music).written, 5);

    juce::StringArray paths;
    ASSERT_EQ (OutdatedProjects::load (library->reader(), paths), "");
    EXPECT_TRUE (paths.isEmpty());

    // Four of the five projects lose a calculation, including the two excluded below, so their
    // absence from the result can only come from being removed or unavailable.
    writeNow (sql ("DELETE FROM project_calcs WHERE calc_name = 'klang-merkmale' AND project_id IN "
                   "(SELECT id FROM projects WHERE path NOT LIKE '%current.dawproject')"));
    const auto removedUid = juce::String (text ("SELECT uid FROM projects WHERE path LIKE '%removed.dawproject'"));
    writeNow ([removedUid] (TonvikDatabase& db) { return ProjectUserData::remove (db, removedUid, 5); });
    writeNow (sql ("UPDATE projects SET available = 0 WHERE path LIKE '%gone.dawproject'"));

    // The stale element proves that load replaces the contents of the array instead of appending
    // to it.
    paths.add ("left over");
    ASSERT_EQ (OutdatedProjects::load (library->reader(), paths), "");
    EXPECT_EQ (paths, juce::StringArray (upper.getFullPathName(), lower.getFullPathName()));
}

TEST (OutdatedProjects, AnUpdateIsCompleteWhenOnlyUnreadableFilesRemainOutdated)
{
    const juce::StringArray none;
    EXPECT_TRUE (OutdatedProjects::libraryUpdateComplete (none, none));
    EXPECT_TRUE (OutdatedProjects::libraryUpdateComplete (none, { "/a" }));
    // Each path of the first list must occur in the second; order and the surplus /c do not
    // matter. Below, /b is left over in one case, and /a does not match /A in the other.
    EXPECT_TRUE (OutdatedProjects::libraryUpdateComplete ({ "/a", "/b" }, { "/b", "/a", "/c" }));
    EXPECT_FALSE (OutdatedProjects::libraryUpdateComplete ({ "/a", "/b" }, { "/a" }));
    EXPECT_FALSE (OutdatedProjects::libraryUpdateComplete ({ "/a" }, { "/A" }));
}

TEST (FoldersToRead, ExistingFoldersNotInsideAnotherExistingOneInTheirOrder)
{
    const auto base = juce::File (freshFolder ("folders").string());
    const auto outer = base.getChildFile ("Music");
    const auto inner = outer.getChildFile ("Album");
    const auto other = base.getChildFile ("Other");
    const auto lonely = base.getChildFile ("Gone/Album");
    // Creating inner also creates its parent outer, while lonely does not exist yet.
    for (const auto& folder : { inner, other })
        ASSERT_TRUE (folder.createDirectory());

    const auto rows = [] (std::initializer_list<juce::File> folders)
    {
        std::vector<ImportFolders::Row> list;
        for (const auto& folder : folders)
            list.push_back ({ folder.getFullPathName(), 1, 2 });
        return list;
    };

    // inner comes before outer in the input and is still dropped, so coverage cannot depend on
    // order. A covered folder does not count as gone.
    auto chosen = FoldersToRead::select (rows ({ other, inner, outer }));
    EXPECT_EQ (chosen.folders, (std::vector<juce::File> { other, outer }));
    EXPECT_EQ (chosen.gone, 0);

    // The outer folder is gone: what it covered stands on its own.
    ASSERT_TRUE (outer.getChildFile ("Album").moveFileTo (base.getChildFile ("Album")));
    ASSERT_TRUE (outer.deleteRecursively());
    // This also creates the parent Gone, which then covers lonely in the next selection.
    ASSERT_TRUE (lonely.createDirectory());
    chosen = FoldersToRead::select (rows ({ base.getChildFile ("Gone"), lonely, outer }));
    EXPECT_EQ (chosen.folders, (std::vector<juce::File> { base.getChildFile ("Gone") }));
    // Only listed folders cover others: Gone still exists on disk, but without its row lonely is
    // kept.
    chosen = FoldersToRead::select (rows ({ outer, lonely }));
    EXPECT_EQ (chosen.folders, (std::vector<juce::File> { lonely }));
    EXPECT_EQ (chosen.gone, 1);

    // The same path twice does not cover itself; a row that is no absolute path is gone.
    chosen = FoldersToRead::select (rows ({ other, other }));
    EXPECT_EQ (chosen.folders, (std::vector<juce::File> { other, other }));
    chosen = FoldersToRead::select ({ { "relative/path", 1, 2 } });
    EXPECT_TRUE (chosen.folders.empty());
    EXPECT_EQ (chosen.gone, 1);
}

TEST_F (ScanLibrary, TheCleanUpDropsSoundRowsOfSamplesNoProjectUses)
{
    writeNow (sql ("INSERT INTO sample_sound_features (sample_key, calc_version, source_size, source_modified, reason) "
                   "VALUES ('ext:/gone.wav', 1, 1, 1, 'silent');"
                   "INSERT INTO sample_key_fits (sample_key, calc_version, source_size, source_modified, reason) "
                   "VALUES ('ext:/gone.wav', 1, 1, 1, 'silent');"));
    writeNow ([] (TonvikDatabase& db) { return FolderScanCleanup::deleteOrphaned (db); });
    EXPECT_EQ (number ("SELECT count(*) FROM sample_sound_features"), 0);
    EXPECT_EQ (number ("SELECT count(*) FROM sample_key_fits"), 0);

    // Every scan ends with it.
    writeNow (sql ("INSERT INTO sample_key_fits (sample_key, calc_version, source_size, source_modified, reason) "
                   "VALUES ('ext:/gone.wav', 1, 1, 1, 'silent');"));
    // The row was inserted again above, so a count of 0 afterwards must be the work of the scan
    // itself.
    scan (music);
    EXPECT_EQ (number ("SELECT count(*) FROM sample_key_fits"), 0);
}
