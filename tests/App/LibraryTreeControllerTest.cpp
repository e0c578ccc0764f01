/*
 * Drives the project tree through the main content and reads back the value text its rows show.
 * One test replaces the real scan with a fake whose progress it changes by hand, pumping messages
 * until the row follows. The other switches the plugin filter, and there the tree changes after an
 * explicit rebuild.
 */
#include "NavigationFixture.h"
#include "App/Library/LibraryFeature.h"
#include "ScanQueueFixture.h"
#include "App/Plugins/PluginsFeature.h"
#include "App/Scan/ScanFeature.h"

namespace tonvik::test
{
namespace
{
using LibraryTree = NavigationFixture;

/** The value of the tree row of that folder; "none" when the tree lists no such folder. */
juce::String folderValue (ProjectTree& tree, const juce::File& folder)
{
    // Both the folder flag and the full path must match, so a row that is no folder cannot answer
    // for one.
    for (int row = 0; row < tree.rowCountForTest(); ++row)
        if (const auto& entry = tree.entryForTest (row); entry.folder && entry.key == folder.getFullPathName())
            return entry.value;
    return "none";
}

TEST_F (LibraryTree, TheFolderBeingReadShowsHowFarTheReadHasCome)
{
    importFolder ("Dub");
    importFolder ("House");
    store ("Dub/a.als", "ableton");
    store ("House/b.logicx", "logic");
    open();
    auto& tree = view().projectTree();
    const auto dub = music.getChildFile ("Dub");

    // Stays null until the queue calls the maker, so it is dereferenced only after the wait for
    // "Reading..." below. The test and the fake share this state.
    std::shared_ptr<FakeScanState> scan;
    content->scanForTest().queue().setScanMaker ([&] (const ScanQueue::Request&, ScanQueue::ScanSetup) {
        scan = std::make_shared<FakeScanState>();
        scan->progress.walking = true;
        return std::make_unique<FakeScan> (scan);
    });

    // With a filter for the other DAW the folder stays while it reads.
    content->libraryForTest().navigationForTest().dawFilter = { "logic" };
    content->rebuildProjectTree();
    ASSERT_EQ (folderValue (tree, dub), "none");

    content->startScan (dub, false, false, {});
    ASSERT_TRUE (pumpMessagesUntil ([&] { return folderValue (tree, dub) == "Reading..."; }))
        << folderValue (tree, dub).toStdString();

    // Ending the walk makes the row show counts: 1 written of 4 found reads "reading 1 / 4".
    scan->progress.walking = false;
    scan->progress.found = 4;
    scan->progress.written = 1;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return folderValue (tree, dub) == "reading 1 / 4"; }))
        << folderValue (tree, dub).toStdString();

    scan->progress.finished = true;
    EXPECT_TRUE (pumpMessagesUntil ([&] { return folderValue (tree, dub) == "none"; })) << "read, and nothing for the filter";
}

TEST_F (LibraryTree, ThePluginFilterNarrowsTheCountOfAllProjects)
{
    const auto first = store ("a.als", "ableton");
    store ("b.als", "ableton");
    open();
    auto& tree = view().projectTree();
    ASSERT_EQ (tree.rowValueForTest (0), "2");

    // Only the first project gets a known plugin count, 3, so the filter keeps one project and the
    // row shows "1 of 2".
    auto& count = content->pluginsForTest().pluginCountsForTest().counts[content->libraryForTest().projectIdForTest (first)];
    count.known = true;
    count.pluginCount = 3;
    content->libraryForTest().pluginFilterForTest().kind = ProjectPluginFilterState::Kind::WithPluginList;
    content->rebuildProjectTree();
    EXPECT_EQ (tree.rowValueForTest (0), "1 of 2");

    content->libraryForTest().pluginFilterForTest().kind = ProjectPluginFilterState::Kind::None;
    content->rebuildProjectTree();
    EXPECT_EQ (tree.rowValueForTest (0), "2");
}
} // namespace
} // namespace tonvik::test
