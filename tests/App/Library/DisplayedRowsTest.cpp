/*
 * Checks which projects each library section lists, in what order, and how their paths are
 * shortened for display. The helpers build a project list sorted by name, NearestImportFolder
 * assigns a path to the deepest import folder around it, and displayedRows combines both with a
 * RowChoice. Results are compared as lists of uids, so a wrong row and a wrong order both fail.
 * Most paths are made up; the bundle test creates real directories, since its outcome depends on
 * what a directory is.
 */
#include "Support/TestSupport.h"

#include "App/Library/DisplayedRows.h"
#include "Library/Queries/ProjectListQuery.h"

#include <gtest/gtest.h>

namespace
{
// The title comes from the file name, so sorting by name follows the last part of the path:
// "/m/Live/Intro.als" sorts as Intro. A lastOpened of 0 stands for a project that was never
// opened.
TonvikQueries::ProjectRow project (std::int64_t id, const juce::String& path, std::int64_t lastOpened = 0,
                                   const juce::String& daw = "ableton")
{
    TonvikQueries::ProjectRow row;
    row.id = id;
    row.uid = "uid-" + juce::String (id);
    row.path = path;
    row.title = juce::File (path).getFileNameWithoutExtension();
    row.sourceFormat = daw;
    row.lastOpenedAt = lastOpened;
    return row;
}

std::vector<juce::String> uids (const std::vector<ProjectRowView>& rows)
{
    std::vector<juce::String> result;
    for (const auto& row : rows)
        result.push_back (row.uid);
    return result;
}

// Sorted by name going up, which is why Intro is expected before Song although it has the higher
// id.
ProjectListModel listOf (const std::vector<TonvikQueries::ProjectRow>& rows)
{
    ProjectListModel list;
    list.setRows (rows);
    list.sortBy (ProjectListModel::Name, true);
    return list;
}
} // namespace

TEST (NearestImportFolder, TheLongestContainingFolderWins)
{
    const NearestImportFolder folders ({ "/m", "/m/Live", "/m/Live/Old", "/other" });
    EXPECT_EQ (folders.of ("/m/Live/Old/Song.als"), "/m/Live/Old");
    EXPECT_EQ (folders.of ("/m/Live/Song.als"), "/m/Live");
    EXPECT_EQ (folders.of ("/m/Live Sets/Song.als"), "/m") << "a name that only starts like a folder is not inside it";
    // An empty text is the answer for a path that no import folder contains.
    EXPECT_EQ (folders.of ("/elsewhere/Song.als"), "");
}

TEST (NearestImportFolder, ABundleAddedAsAFolderBelongsToItself)
{
    const auto base = juce::File (tonvik::test::freshFolder ("bundles").string());
    const auto bundle = base.getChildFile ("Song.logicx");
    ASSERT_TRUE (bundle.createDirectory());
    const auto plain = base.getChildFile ("Plain");
    ASSERT_TRUE (plain.createDirectory());
    // Each path asked for below is itself an import folder. The bundle is a project, so it is its
    // own nearest folder; the plain folder passes over itself and gets base, the folder around it.
    const NearestImportFolder folders ({ base.getFullPathName(), bundle.getFullPathName(), plain.getFullPathName() });
    EXPECT_EQ (folders.of (bundle.getFullPathName()), bundle.getFullPathName());
    EXPECT_EQ (folders.of (plain.getFullPathName()), base.getFullPathName()) << "a plain folder is no project of its own";
}

TEST (DisplayedRows, SectionsAndFoldersChooseTheirProjectsAndLocations)
{
    const auto list = listOf ({ project (1, "/m/Live/Mixes/Old/Song.als"), project (2, "/m/Live/Intro.als"),
                                project (3, "/loose/Idea.als"), project (4, "/m/Live/Nested/Deep.als", 0, "logic") });
    // Nested lies inside Live, so project 4 is below both folders but belongs to Nested, the
    // nearer one.
    const NearestImportFolder folders ({ "/m/Live", "/m/Live/Nested" });

    RowChoice choice;
    choice.section = LibrarySection::Folder;
    choice.currentFolder = juce::File ("/m/Live");
    auto rows = displayedRows (list, choice, folders);
    EXPECT_EQ (uids (rows), (std::vector<juce::String> { "uid-2", "uid-1" })) << "the nested folder's project is not listed";
    EXPECT_EQ (rows[0].pathText, "Intro.als");
    EXPECT_EQ (rows[1].pathText, "Mixes/Old/Song.als");

    choice.currentFolder = juce::File ("/m/Live/Nested");
    rows = displayedRows (list, choice, folders);
    EXPECT_EQ (uids (rows), (std::vector<juce::String> { "uid-4" }));

    // Resetting the whole choice also drops the current folder, which would otherwise still affect
    // the path texts.
    choice = {};
    choice.section = LibrarySection::Earlier;
    rows = displayedRows (list, choice, folders);
    EXPECT_EQ (uids (rows), (std::vector<juce::String> { "uid-3" }));
    EXPECT_EQ (rows[0].pathText, "/loose/Idea.als") << "outside every import folder: the full path";

    // All lists every project, those outside the import folders included, and each path is cut at
    // the project's own nearest folder.
    choice.section = LibrarySection::All;
    rows = displayedRows (list, choice, folders);
    ASSERT_EQ (rows.size(), 4u);
    for (const auto& row : rows)
        if (row.uid == "uid-4")
        {
            EXPECT_EQ (row.pathText, "Deep.als") << "relative to its own nearest folder";
        }

    // The section is still All, so the folder set here serves as the base of the path text:
    // project 4 shows "Nested/Deep.als" where it showed "Deep.als" before.
    choice.currentFolder = juce::File ("/m/Live");
    for (const auto& row : displayedRows (list, choice, folders))
        if (row.uid == "uid-4")
        {
            EXPECT_EQ (row.pathText, "Nested/Deep.als") << "a current folder wins over a deeper import folder";
        }

    choice = {};
    // Project 4 is the one row built with the logic format; the others have the helper's default.
    choice.dawFilter = { "logic" };
    EXPECT_EQ (uids (displayedRows (list, choice, folders)), (std::vector<juce::String> { "uid-4" }));
}

TEST (DisplayedRows, RecentListsTheEightNewestOpenedAndASearchNarrowsThem)
{
    std::vector<TonvikQueries::ProjectRow> rows;
    // Opened times run from 1001 to 1010, so the eight newest are ids 10 down to 3. Projects 1 and
    // 2 fall off the end.
    for (int i = 1; i <= 10; ++i)
        rows.push_back (project (i, "/m/P" + juce::String (i) + ".als", 1000 + i));
    rows.push_back (project (11, "/m/Never.als", 0));
    auto list = listOf (rows);

    RowChoice choice;
    choice.section = LibrarySection::Recent;
    EXPECT_EQ (uids (displayedRows (list, choice, NearestImportFolder ({}))),
               (std::vector<juce::String> { "uid-10", "uid-9", "uid-8", "uid-7", "uid-6", "uid-5", "uid-4", "uid-3" }))
        << "newest first whatever the table's sort";

    // The eight are picked first and the search is applied to them afterwards. Of the matches, 9
    // and 3 are among the eight, 1 and 2 are too old, and 11 was never opened.
    list.setProjectMatches (std::set<std::int64_t> { 1, 2, 3, 9, 11 });
    EXPECT_EQ (uids (displayedRows (list, choice, NearestImportFolder ({}))), (std::vector<juce::String> { "uid-9", "uid-3" }))
        << "a search does not reach older projects";
}
