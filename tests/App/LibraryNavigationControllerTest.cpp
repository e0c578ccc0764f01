/*
 * Drives the library pages of a real MainContent: search, the removed list, DAW chips, favourites,
 * the tree and sorting. Each test stores its projects and import folders first and then calls
 * open(), which loads them. User actions are played by calling the callbacks of the views or the
 * methods of the content directly. The results are read from the table's uids, the stored settings
 * and the log. Writes go through a queue and are reported back as messages, so a test that waits
 * for one has to pump the message loop.
 */
#include "NavigationFixture.h"
#include "App/Library/LibraryFeature.h"

#include "App/MainContent.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/ImportFolders.h"
#include "Library/Writing/ProjectUserData.h"
#include "Library/Writing/ProjectWriter.h"
#include "Support/LogCapture.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
using LibraryNavigation = NavigationFixture;

TEST_F (LibraryNavigation, SearchNarrowsTheWholeLibraryAndABlankTextLiftsIt)
{
    importFolder ("Dub");
    const auto dub = store ("Dub/dub techno.dawproject", "dawproject");
    const auto house = store ("house.dawproject", "dawproject");
    open();
    ASSERT_EQ (tableUids().size(), 2);

    // Starts from a narrowed list, so the search below has to leave the folder again to find
    // house, which lies outside it.
    content->libraryForTest().showFolderProjects (music.getChildFile ("Dub").getFullPathName());
    EXPECT_EQ (tableUids(), uids (dub));

    // Typing in a folder searches the whole library.
    view().libraryBar().setSearchTextSilently ("house");
    content->libraryForTest().searchLibraryLive ("house");
    EXPECT_EQ (content->activeSectionKey(), "all");
    EXPECT_EQ (tableUids(), uids (house));

    view().libraryBar().setSearchTextSilently ("dub");
    content->libraryForTest().searchLibraryLive ("dub");
    EXPECT_EQ (tableUids(), uids (dub));

    view().libraryBar().setSearchTextSilently ("zzz");
    content->libraryForTest().searchLibraryLive ("zzz");
    EXPECT_TRUE (tableUids().isEmpty());
    // The message is emptied first, so the text checked below must have been written by this
    // refresh and not by the search before it.
    view().projectTable().setEmptyMessage ({});
    content->refreshFilteredTable();
    EXPECT_EQ (view().projectTable().emptyMessageForTest(), "No project matches zzz");

    // The bar still holds zzz at this point; the blank text passed to the search is what counts,
    // and both projects come back.
    content->libraryForTest().searchLibraryLive ("   ");
    EXPECT_EQ (tableUids().size(), 2) << "a blank text sets no filter";
}

TEST_F (LibraryNavigation, ASearchTheWordIndexCannotSplitFindsTheProjectsThatHoldIt)
{
    const auto beat = store (juce::String::fromUTF8 ("\xe3\x83\x93\xe3\x83\xbc\xe3\x83\x88\xe2\x99\xaa\xf0\x9f\x98\x80.dawproject"), "dawproject");
    const auto hello = store (juce::String::fromUTF8 ("\xe4\xbd\xa0\xe5\xa5\xbd.dawproject"), "dawproject");
    // Must not turn up in any result below; it is there so that a search which lets everything
    // through would fail.
    store ("Beat.dawproject", "dawproject");
    open();
    ASSERT_EQ (tableUids().size(), 3);

    // The third text has two words, one held by beat and the other by hello. Both projects are
    // expected, so here one matching word is enough.
    const struct
    {
        const char* text;
        juce::StringArray found;
    } cases[] = {
        { "\xf0\x9f\x98\x80", uids (beat) },             // an emoji
        { "\xe2\x99\xaa", uids (beat) },                 // a note sign
        { "\xe2\x99\xaa\xf0\x9f\x98\x80 \xe4\xbd\xa0\xe5\xa5\xbd", uids (beat, hello) },
        { "\xe4\xbd\xa0\xe5\xa5\xbd", uids (hello) },
        { "\xf0\x9f\x8e\xb9", {} },                     // an emoji no project holds
    };
    for (const auto& c : cases)
    {
        const auto text = juce::String::fromUTF8 (c.text);
        SCOPED_TRACE (text);
        view().libraryBar().setSearchTextSilently (text);
        content->libraryForTest().searchLibraryLive (text);
        // Both sides are sorted before comparing, since the order of the table is not the point of
        // this test.
        auto shown = tableUids();
        shown.sort (false);
        auto expected = c.found;
        expected.sort (false);
        EXPECT_EQ (shown, expected);
        if (c.found.isEmpty())
        {
            EXPECT_EQ (view().projectTable().emptyMessageForTest(), "No project matches " + text);
        }
    }
}

TEST_F (LibraryNavigation, TheRemovedListClearsTheSearchAndComesBackForABlankText)
{
    store ("a.dawproject", "dawproject");
    open();
    view().libraryBar().setSearchTextSilently ("a");
    content->libraryForTest().searchLibraryLive ("a");

    // Opening the removed list has to empty the search field as well, or the field would show a
    // text that does not apply to the rows. The list is empty because the stored project was never
    // removed.
    content->showRemovedProjects();
    EXPECT_TRUE (content->libraryForTest().isShowingRemovedForTest());
    EXPECT_EQ (view().libraryBar().searchText(), "");
    EXPECT_EQ (view().projectTable().emptyMessageForTest(), "No removed projects.");
    EXPECT_TRUE (tableUids().isEmpty());

    content->libraryForTest().searchLibraryLive (" ");
    EXPECT_TRUE (content->libraryForTest().isShowingRemovedForTest()) << "a blank search keeps the removed list";
    // A text that is not blank leaves the removed list and searches the library, where the project
    // is found.
    content->libraryForTest().searchLibraryLive ("a");
    EXPECT_FALSE (content->libraryForTest().isShowingRemovedForTest());
    EXPECT_EQ (tableUids().size(), 1);
}

TEST_F (LibraryNavigation, AFailedSearchLogsAndShowsNoRows)
{
    store ("a.dawproject", "dawproject");
    open();
    LogCapture log;
    // The search tables live on the reader connection; taking them away makes every term fail.
    content->libraryForTest().searchLibraryLive ("a");
    ASSERT_TRUE (library->reader().execute ("DROP TABLE temp.studio_projects"));
    content->libraryForTest().searchLibraryLive ("ab");
    EXPECT_TRUE (log.contains ("Project list | search failed | ")) << log.lines().joinIntoString ("\n");
    EXPECT_TRUE (tableUids().isEmpty());
}

TEST_F (LibraryNavigation, DawChipsFilterAndStoreTheirChoice)
{
    const auto live = store ("a.als", "ableton");
    store ("b.logicx", "logic");
    store ("c.rpp", "reaper");
    store ("d.rpp", "reaper");
    open();
    auto& chips = view().dawFilterBar();
    ASSERT_EQ (chips.entriesForTest().size(), 3u);
    EXPECT_EQ (chips.entriesForTest()[0].key, "reaper");
    EXPECT_EQ (chips.entriesForTest()[1].key, "ableton") << "equal counts by key";

    // Clicked in the opposite order of the keys; the stored text is sorted, so "ableton,logic" is
    // expected either way.
    chips.onDawChipClicked ("logic");
    chips.onDawChipClicked ("ableton");
    EXPECT_EQ (setting ("library_daw_filter"), "ableton,logic");
    EXPECT_EQ (tableUids().size(), 2);
    chips.onAllChipClicked();
    EXPECT_EQ (setting ("library_daw_filter"), "");
    EXPECT_EQ (tableUids().size(), 4);
    juce::ignoreUnused (live);
}

TEST_F (LibraryNavigation, AStoredFilterForADawWithoutProjectsIsPrunedAtTheNextLoad)
{
    store ("a.als", "ableton");
    // The second DAW is needed: with ableton alone the filter would be dropped as a whole and not
    // just lose logic.
    store ("b.rpp", "reaper");
    AppConfig (*library).writeText ("library_daw_filter", "ableton,logic");
    open();
    EXPECT_EQ (setting ("library_daw_filter"), "ableton");
    EXPECT_EQ (tableUids().size(), 1);
}

TEST_F (LibraryNavigation, AFavouriteShowsOnlyOnceItsWriteSucceeded)
{
    const auto uid = store ("a.als", "ableton");
    open();
    content->toggleFavorite (uid, true);
    // Must be checked before any messages are pumped, because the row changes when the answer of
    // the write arrives.
    EXPECT_FALSE (content->projectListForTest().rowForUid (uid)->favorite) << "not before the write";
    ASSERT_TRUE (pumpMessagesUntil ([&] { return content->projectListForTest().rowForUid (uid)->favorite; }));

    // A queue that takes no more jobs answers at once with its error.
    LogCapture log;
    // After this the write fails within the call itself, so the log and the row can be checked
    // without pumping. The row keeps its favourite mark, since nothing was saved.
    library->writeQueue()->stop();
    content->toggleFavorite (uid, false);
    EXPECT_TRUE (log.contains ("Favourite | could not be saved | ")) << log.lines().joinIntoString ("\n");
    EXPECT_TRUE (content->projectListForTest().rowForUid (uid)->favorite);
}

TEST_F (LibraryNavigation, TreeSettingsAreStoredAsTheUserChangesThem)
{
    importFolder ("Kept");
    open();
    auto& tree = view().projectTree();

    // All is folded at first and the other three sections are open, so one toggle brings all four
    // pairs to 1.
    tree.onSectionToggled ("all");
    EXPECT_EQ (setting ("library_section_state"), "all=1,recent=1,favorites=1,folders=1");

    const auto kept = music.getChildFile ("Kept").getFullPathName();
    tree.onFolderToggled (kept);
    // This path is not an import folder, so it must not reach the stored list, which is written as
    // a JSON array of paths.
    tree.onFolderToggled ("/no/longer/imported");
    const auto stored = juce::JSON::parse (setting ("library_expanded_folders"));
    ASSERT_TRUE (stored.isArray());
    ASSERT_EQ (stored.size(), 1);
    EXPECT_EQ (stored[0].toString(), kept);

}

TEST_F (LibraryNavigation, OnlyColumnsTheListCanSortByChangeTheOrder)
{
    // b is stored first, so the expected order of a before b comes from the sort by name and not
    // from the order of storing.
    const auto b = store ("b.dawproject", "dawproject");
    const auto a = store ("a.dawproject", "dawproject");
    open();
    ASSERT_EQ (tableUids(), uids (a, b));
    auto& table = view().projectTable();
    // Each of these columns is offered with the direction reversed and must leave both the sort
    // column and the direction as they were.
    for (const int column : { 0, 1, 9 })
    {
        table.onSortChanged (column, false);
        EXPECT_EQ (tableUids(), uids (a, b)) << column;
    }
    table.onSortChanged (ProjectListModel::Name, false);
    EXPECT_EQ (tableUids(), uids (b, a));
}

TEST_F (LibraryNavigation, AnEmptyLibraryOffersToAddProjects)
{
    // Nothing is stored beforehand, so the dialog has to open by itself as part of this start.
    open();
    EXPECT_EQ (content->shownTab(), 0);
    EXPECT_TRUE (view().importDialog().isVisible());
}
} // namespace
} // namespace tonvik::test
