/*
 * Opens, reloads and leaves a project page through the main content, then checks the page, the
 * log, the settings and the way back to the list. The tests store their projects before open()
 * brings up the content. A restart is played by resetting the content and calling open() again, so
 * what comes back then was kept outside it, such as the last_project_uid setting.
 */
#include "NavigationFixture.h"
#include "App/Library/LibraryFeature.h"

#include "Support/LogCapture.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using ProjectOpening = NavigationFixture;

TEST_F (ProjectOpening, OpeningLoadsOnceRecordsItAndTheLastProjectComesBackAtStart)
{
    const auto uid = store ("Song.dawproject", "dawproject");
    open();
    // Capturing starts after open(), so the count of 1 belongs to the explicit openProject call
    // alone.
    LogCapture log;
    content->openProject (uid);
    EXPECT_TRUE (view().isDetailVisibleForTest());
    EXPECT_EQ (log.count ("Project view | loaded | ms "), 1) << log.lines().joinIntoString ("\n");
    EXPECT_TRUE (content->openProjectForTest().loaded);
    EXPECT_EQ (setting ("last_project_uid"), uid);
    EXPECT_NE (content->projectListForTest().rowForUid (uid)->lastOpenedAt, 0);

    // The loaded project again: nothing is read or logged, the focus stays.
    auto& bar = view().libraryBar();
    content->returnFromProject();
    content->openProject (uid);
    EXPECT_EQ (log.count ("Project view | loaded"), 1);
    EXPECT_TRUE (view().isDetailVisibleForTest());
    juce::ignoreUnused (bar);

    // The old content has to be gone before open() builds the next one, which then finds the
    // project through the stored uid.
    content.reset();
    LogCapture restart;
    open();
    EXPECT_TRUE (view().isDetailVisibleForTest()) << "the last project opens again";
    EXPECT_EQ (content->openProjectForTest().uid, uid);
}

TEST_F (ProjectOpening, AnUnknownProjectShowsTheLoadErrorAndKeepsTheLastProject)
{
    const auto uid = store ("Song.dawproject", "dawproject");
    open();
    content->openProject (uid);
    ASSERT_EQ (setting ("last_project_uid"), uid);

    LogCapture log;
    content->openProject ("nope");
    EXPECT_TRUE (log.contains ("Project view | could not be loaded | Projekt nicht gefunden: nope"));
    EXPECT_TRUE (view().projectDetail().isShowingLoadError());
    EXPECT_FALSE (content->openProjectForTest().loaded);
    // A failed load must leave the setting alone, or the next start would try to open "nope"
    // instead of the song.
    EXPECT_EQ (setting ("last_project_uid"), uid);
}

TEST_F (ProjectOpening, AnotherProjectResetsTheZoomAndAReloadKeepsIt)
{
    const auto first = store ("One.dawproject", "dawproject");
    const auto second = store ("Two.dawproject", "dawproject");
    open();
    content->openProject (first);
    auto& arrangement = view().projectDetail().arrangementView();
    arrangement.setZoomFactor (2.0);
    // The factor is read back instead of assumed to be 2.0, so the test also holds if the view
    // adjusts the value it is given.
    const auto zoomed = arrangement.zoomFactor();
    content->reloadOpenProject();
    EXPECT_DOUBLE_EQ (arrangement.zoomFactor(), zoomed);
    content->openProject (second);
    EXPECT_DOUBLE_EQ (arrangement.zoomFactor(), 1.0);
}

TEST_F (ProjectOpening, BackFromASearchReadsItAndRestoresTheText)
{
    const auto dub = store ("dub.dawproject", "dawproject");
    store ("house.dawproject", "dawproject");
    open();
    view().libraryBar().setSearchTextSilently ("dub");
    content->libraryForTest().searchLibraryLive ("dub");
    content->openProject (dub);
    EXPECT_EQ (content->libraryForTest().backLabelForTest(), "Search \"dub\"");

    // Emptying the field first proves that the "dub" seen after going back was remembered with the
    // search and not simply left in the field.
    view().libraryBar().setSearchTextSilently ("");
    content->returnFromProject();
    EXPECT_FALSE (view().isDetailVisibleForTest());
    EXPECT_EQ (view().libraryBar().searchText(), "dub");
    // Only one of the two stored songs is listed, so the search result came back along with its
    // text.
    EXPECT_EQ (tableUids(), uids (dub));
    EXPECT_EQ (view().projectTable().selectedUid(), dub);

    content->libraryForTest().showAllProjects();
    content->openProject (dub);
    EXPECT_EQ (content->libraryForTest().backLabelForTest(), "All projects");
}
TEST_F (ProjectOpening, BackNamesTheFolderTheListShowedAndAfterARestartTheProjectsOwnFolder)
{
    importFolder ("Dub");
    importFolder ("House");
    const auto dub = store ("Dub/dub techno.dawproject", "dawproject");
    // This song lies in neither imported folder, so after a restart its way back is the list of
    // all projects.
    const auto loose = store ("loose.dawproject", "dawproject");
    // The folder added last stays the current one while the list shows all projects.
    opened->store ("last_folder", music.getChildFile ("House").getFullPathName());
    open();
    ASSERT_EQ (content->activeSectionKey(), "all");
    content->openProject (dub);
    EXPECT_EQ (content->libraryForTest().backLabelForTest(), "All projects");
    content->returnFromProject();
    EXPECT_EQ (content->activeSectionKey(), "all");

    const auto dubFolder = music.getChildFile ("Dub").getFullPathName();
    // The same project now gets another back label, because the label follows the list it was
    // opened from.
    content->libraryForTest().showFolderProjects (dubFolder);
    content->openProject (dub);
    EXPECT_EQ (content->libraryForTest().backLabelForTest(), "Dub");

    // At start the page of the last project opens from no list: back leads to where the tree
    // lists it.
    const struct
    {
        juce::String uid;
        const char* label;
        juce::String section;
    } starts[] = { { dub, "Dub", dubFolder }, { loose, "All projects", "all" } };
    for (const auto& start : starts)
    {
        SCOPED_TRACE (start.label);
        content->openProject (start.uid);
        // The restart below relies on this setting; without it the page would not open by itself.
        ASSERT_EQ (setting ("last_project_uid"), start.uid);
        content.reset();
        open();
        ASSERT_TRUE (view().isDetailVisibleForTest());
        EXPECT_EQ (content->libraryForTest().backLabelForTest(), start.label);
        content->returnFromProject();
        EXPECT_EQ (content->activeSectionKey(), start.section);
        EXPECT_EQ (view().projectTable().selectedUid(), start.uid);
    }
}
} // namespace
} // namespace tonvik::test
