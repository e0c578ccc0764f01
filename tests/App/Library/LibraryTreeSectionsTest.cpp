/*
 * Checks how the flat project rows become the sections of the library tree: import folders,
 * earlier imports, favourites, recent and all. Each test fills an Input, calls
 * LibraryTreeSections::build and reads the sections from the returned value. The map of expanded
 * folders is passed in and also written to, so it carries the fold state from one build to the
 * next. The last tests cover the DAW filter: its chips, its stored text and the pruning of formats
 * that have no projects. Real directories are created where it matters whether a folder is on
 * disk.
 */
#include "App/Library/LibraryDawFilter.h"
#include "App/Library/LibraryTreeSections.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
ProjectRowView row (const juce::String& uid, const juce::String& path, const juce::String& daw = "ableton")
{
    ProjectRowView r;
    r.uid = uid;
    r.path = path;
    r.nameText = juce::File (path).getFileNameWithoutExtension();
    r.sourceFormat = daw;
    return r;
}

// The two numbers are the same for each folder, and no expectation in these tests refers to them.
std::vector<ImportFolders::Row> folderRows (std::initializer_list<juce::String> paths)
{
    std::vector<ImportFolders::Row> rows;
    for (const auto& p : paths)
        rows.push_back ({ p, 1, 2 });
    return rows;
}

juce::StringArray uidsOf (const std::vector<ProjectRowView>& rows)
{
    juce::StringArray uids;
    for (const auto& r : rows)
        uids.add (r.uid);
    return uids;
}

// The pointer leads into s.folders, so it is valid only as long as s lives. A path that has no row
// gives null.
const ProjectTree::Folder* folderAt (const LibraryTreeSections& s, const juce::String& path)
{
    for (const auto& f : s.folders)
        if (f.path == path)
            return &f;
    return nullptr;
}

TEST (LibraryTreeSections, AFolderThatIsAProjectBundleIsMissingAndHoldsThatProject)
{
    const auto base = juce::File (freshFolder ("bundle").string());
    const auto bundle = base.getChildFile ("Song.logicx");
    ASSERT_TRUE (bundle.createDirectory());

    LibraryTreeSections::Input input;
    // The first project's path is the import folder itself, so it has to land in that folder and
    // not in the parent, which keeps t alone.
    input.allRows = { row ("s", bundle.getFullPathName(), "logic"), row ("t", base.getChildFile ("t.als").getFullPathName()) };
    input.importFolders = folderRows ({ base.getFullPathName(), bundle.getFullPathName() });
    std::map<juce::String, bool> expanded;
    const auto s = LibraryTreeSections::build (input, expanded);

    const auto* inBundle = folderAt (s, bundle.getFullPathName());
    ASSERT_NE (inBundle, nullptr);
    // The directory exists, but as a bundle it is a project and not a folder to read from, so it
    // counts as missing.
    EXPECT_TRUE (inBundle->missing);
    EXPECT_EQ (inBundle->depth, 1);
    EXPECT_EQ (uidsOf (inBundle->projects), juce::StringArray ({ "s" }));
    EXPECT_EQ (uidsOf (folderAt (s, base.getFullPathName())->projects), juce::StringArray ({ "t" }));
    EXPECT_FALSE (folderAt (s, base.getFullPathName())->singleProject) << "it holds another folder";
}

TEST (LibraryTreeSections, ProjectsGoUnderTheirNearestFolderOrImportedEarlier)
{
    LibraryTreeSections::Input input;
    // w lies in "/a/bc", whose path starts with the text "/a/b" without being inside it. Both
    // folders are therefore children of "/a" at depth 1, and w must not end up in "/a/b".
    input.allRows = { row ("x", "/a/b/c/x.als"), row ("y", "/a/y.als"), row ("z", "/other/z.als"), row ("w", "/a/bc/w.als") };
    input.allRows[1].favorite = true;
    // Given out of order on purpose of the check that follows: the result has to start with "/a".
    input.importFolders = folderRows ({ "/a/bc", "/a", "/a/b" });
    // Only "/a" is known beforehand. The build adds "/a/b" and "/a/bc" as folded, which makes
    // three entries.
    std::map<juce::String, bool> expanded { { "/a", true } };

    const auto s = LibraryTreeSections::build (input, expanded);
    ASSERT_EQ (s.folders.size(), 3u);
    EXPECT_EQ (s.folders[0].path, "/a") << "folders in path order";
    EXPECT_EQ (uidsOf (folderAt (s, "/a")->projects), juce::StringArray ({ "y" }));
    EXPECT_EQ (uidsOf (folderAt (s, "/a/b")->projects), juce::StringArray ({ "x" }));
    EXPECT_EQ (uidsOf (folderAt (s, "/a/bc")->projects), juce::StringArray ({ "w" }));
    EXPECT_EQ (folderAt (s, "/a")->depth, 0);
    EXPECT_EQ (folderAt (s, "/a/b")->depth, 1);
    EXPECT_EQ (folderAt (s, "/a/bc")->depth, 1);
    EXPECT_TRUE (folderAt (s, "/a")->expanded);
    EXPECT_FALSE (folderAt (s, "/a/b")->expanded);
    EXPECT_TRUE (folderAt (s, "/a/b")->missing) << "not on disk";
    EXPECT_FALSE (folderAt (s, "/a/b")->singleProject) << "a missing folder keeps its row";
    EXPECT_EQ (expanded.size(), 3u) << "folders seen for the first time are noted folded";
    EXPECT_EQ (uidsOf (s.earlier), juce::StringArray ({ "z" }));
    // The sections overlap: y is listed here, under its folder "/a" and in the list of all
    // projects.
    EXPECT_EQ (uidsOf (s.favorites), juce::StringArray ({ "y" }));
    // Ordered by name, not by input or path; by path, x would come before w.
    EXPECT_EQ (uidsOf (s.all), juce::StringArray ({ "w", "x", "y", "z" }));
    // No searched rows are given, and the count still takes in all four projects.
    EXPECT_EQ (s.shownCount, 4);
}

TEST (LibraryTreeSections, AFoldedAllSectionKeepsNoRowsAndChangesNothingElse)
{
    LibraryTreeSections::Input input;
    // Each row brings one thing to compare: y is a favourite with another format, z has been
    // opened and lies outside the folders, and r is removed and so must stay out of the list.
    input.allRows = { row ("x", "/a/b/x.als"), row ("y", "/a/y.als", "reaper"), row ("z", "/other/z.als"), row ("r", "/a/r.als") };
    input.allRows[1].favorite = true;
    input.allRows[2].lastOpenedAt = 5;
    input.allRows[3].removed = true;
    input.importFolders = folderRows ({ "/a", "/a/b" });
    std::map<juce::String, bool> expanded;
    const auto listed = LibraryTreeSections::build (input, expanded);
    // The same input is built again with this one flag changed, so any other difference between
    // the two results comes from the flag.
    input.listAll = false;
    const auto folded = LibraryTreeSections::build (input, expanded);

    EXPECT_EQ (uidsOf (listed.all), juce::StringArray ({ "x", "y", "z" }));
    EXPECT_TRUE (folded.all.empty());
    EXPECT_EQ (folded.shownCount, listed.shownCount);
    EXPECT_EQ (folded.total, listed.total);
    EXPECT_EQ (folded.active, listed.active);
    EXPECT_EQ (folded.chips.size(), listed.chips.size());
    EXPECT_EQ (uidsOf (folded.earlier), uidsOf (listed.earlier));
    EXPECT_EQ (uidsOf (folded.favorites), uidsOf (listed.favorites));
    EXPECT_EQ (uidsOf (folded.recent), uidsOf (listed.recent));
    ASSERT_EQ (folded.folders.size(), listed.folders.size());
    for (size_t i = 0; i < folded.folders.size(); ++i)
        EXPECT_EQ (uidsOf (folded.folders[i].projects), uidsOf (listed.folders[i].projects)) << folded.folders[i].path;
}

TEST (LibraryTreeSections, RecentHoldsTheEightLastOpenedAndNeverAnUnopenedOne)
{
    LibraryTreeSections::Input input;
    for (int i = 0; i < 11; ++i)
    {
        auto r = row ("p" + juce::String (i), "/p" + juce::String (i) + ".als");
        // p0 to p9 get the times 1000 to 1009 and p10 gets 0, meaning never opened. The eight
        // newest are p9 down to p2.
        r.lastOpenedAt = i < 10 ? 1000 + i : 0;
        input.allRows.push_back (r);
    }
    std::map<juce::String, bool> expanded;
    const auto s = LibraryTreeSections::build (input, expanded);
    EXPECT_EQ (uidsOf (s.recent), juce::StringArray ({ "p9", "p8", "p7", "p6", "p5", "p4", "p3", "p2" }));
}

TEST (LibraryTreeSections, ADawFilterLeavesOutFoldersThatShowNothingForIt)
{
    const auto base = juce::File (freshFolder ("filter").string());
    const auto folder = [&base] (const char* name) {
        auto f = base.getChildFile (name);
        // ASSERT_TRUE cannot be used here: it returns without a value, and this lambda returns a
        // string.
        EXPECT_TRUE (f.createDirectory());
        return f.getFullPathName();
    };
    const auto parent = folder ("Parent"), inner = folder ("Parent/Inner"), empty = folder ("Empty"),
               shown = folder ("Shown"), reading = folder ("Reading"), single = folder ("Single");
    // Never created, so this import folder counts as missing.
    const auto gone = base.getChildFile ("Gone").getFullPathName();

    LibraryTreeSections::Input input;
    input.allRows = { row ("a", inner + "/a.als"), row ("b", empty + "/b.rpp", "reaper"), row ("c", single + "/c.als"),
                      row ("d", shown + "/d.rpp", "reaper") };
    // The search leaves a alone, while allRows still holds all four projects.
    input.searchedRows = { input.allRows[0] };
    input.importFolders = folderRows ({ parent, inner, empty, shown, reading, gone, single });
    input.dawFilter = { "ableton" };
    input.readingFolders = { { reading, "reading 1 / 4" } };
    input.currentFolder = shown;
    std::map<juce::String, bool> expanded;

    const auto s = LibraryTreeSections::build (input, expanded);
    juce::StringArray kept;
    for (const auto& f : s.folders)
        kept.add (juce::File (f.path).getFileName());
    // Empty is left out because its one project is a reaper one. Shown has the same problem but is
    // the current folder, Reading is being read, and Gone is missing, so these three stay. Parent
    // has no project of its own and stays for the sake of Inner.
    EXPECT_EQ (kept, juce::StringArray ({ "Gone", "Parent", "Inner", "Reading", "Shown", "Single" }));
    EXPECT_EQ (folderAt (s, reading)->readingText, "reading 1 / 4");
    EXPECT_TRUE (folderAt (s, single)->singleProject);
    EXPECT_TRUE (folderAt (s, inner)->singleProject);
    EXPECT_FALSE (folderAt (s, parent)->singleProject) << "it holds another folder";
    // This list follows the DAW filter but not the search, so c is still in it. The total of 4
    // ignores both, and the shown count of 1 respects both.
    EXPECT_EQ (uidsOf (s.all), juce::StringArray ({ "a", "c" }));
    EXPECT_EQ (s.total, 4);
    EXPECT_EQ (s.shownCount, 1) << "the filter counts what the search leaves";
}

TEST (LibraryTreeSections, ThePluginFilterNarrowsTheShownCountOnly)
{
    LibraryTreeSections::Input input;
    input.allRows = { row ("a", "/a.als"), row ("b", "/b.als"), row ("c", "/c.als") };
    input.searchedRows = input.allRows;
    // Refuses b, so the count drops from 3 to 2 while the list keeps all three rows.
    input.passesPluginFilter = [] (const ProjectRowView& r) { return r.uid != "b"; };
    std::map<juce::String, bool> expanded;
    const auto s = LibraryTreeSections::build (input, expanded);
    EXPECT_EQ (s.shownCount, 2);
    EXPECT_EQ (s.all.size(), 3u);
}

TEST (LibraryDawFilter, ChipsByCountThenKeyWithoutRemovedOrUnknownFormats)
{
    std::vector<ProjectRowView> rows { row ("1", "/1", "reaper"), row ("2", "/2", "ableton"), row ("3", "/3", "logic"),
                                       row ("4", "/4", "logic"), row ("5", "/5", "nosuchdaw"), row ("6", "/6", "logic") };
    // Logic has three rows, and this removal brings its count down to 2. It still leads; ableton
    // and reaper have one each and follow in the order of their keys.
    rows[5].removed = true;
    const auto chips = dawEntries (rows, { "reaper" });
    ASSERT_EQ (chips.size(), 3u);
    EXPECT_EQ (chips[0].key, "logic");
    EXPECT_EQ (chips[0].count, 2);
    EXPECT_EQ (chips[1].key, "ableton");
    EXPECT_EQ (chips[2].key, "reaper");
    EXPECT_TRUE (chips[2].selected);
    EXPECT_FALSE (chips[1].selected);

    // Row 5 has the format that gets no chip. It passes as long as nothing is selected and is held
    // back by any selection that does not name it.
    EXPECT_TRUE (passesDawFilter ({}, rows[4])) << "no filter lets every format pass";
    EXPECT_FALSE (passesDawFilter ({ "logic" }, rows[4]));
}

TEST (LibraryDawFilter, TheStoredTextAndItsPruning)
{
    // The keys are written in sorted order, so the same selection always gives the same text,
    // whatever the order of the clicks.
    EXPECT_EQ (dawFilterText ({ "logic", "ableton" }), "ableton,logic");
    EXPECT_EQ (dawFilterText ({}), "");
    EXPECT_EQ (dawFilterFromText ("ableton,logic"), (DawFilter { "ableton", "logic" }));
    EXPECT_TRUE (dawFilterFromText ("").empty());

    const std::vector<ProjectRowView> two { row ("1", "/1", "ableton"), row ("2", "/2", "logic") };
    EXPECT_EQ (prunedDawFilter (two, { "logic", "reaper" }), (DawFilter { "logic" })) << "a DAW without projects drops out";
    // Two projects but a single DAW: ableton does have projects here and is dropped all the same.
    const std::vector<ProjectRowView> one { row ("1", "/1", "ableton"), row ("2", "/2", "ableton") };
    EXPECT_TRUE (prunedDawFilter (one, { "ableton" }).empty()) << "one DAW shows no chips, so no filter";
}
} // namespace
} // namespace tonvik::test
