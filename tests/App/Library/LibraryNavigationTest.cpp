/*
 * Checks the plain functions that name the active library section, find the way back from a
 * project and write the open sections as text. They work on values alone, so no window or database
 * is needed.
 */
#include "App/Library/LibraryNavigation.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
TEST (LibraryNavigationRules, KeysAndTheWayBack)
{
    const juce::File folder ("/music/Mixes");
    EXPECT_EQ (libraryActiveSectionKey (LibrarySection::Folder, folder, false), "/music/Mixes");
    // The removed flag wins over the section and its folder.
    EXPECT_EQ (libraryActiveSectionKey (LibrarySection::Folder, folder, true), "removed");
    EXPECT_EQ (libraryActiveSectionKey (LibrarySection::Earlier, {}, false), "earlier");
    EXPECT_EQ (libraryActiveSectionKey (LibrarySection::All, {}, false), "all");

    // The fields are set one after another and never cleared, so each step shows which one wins:
    // the filter studio over Removed, Removed over a search, and a search over the folder or
    // section.
    LibraryReturnPoint point;
    point.sectionKey = "recent";
    EXPECT_EQ (librarySectionToReturnTo (point), LibrarySection::Recent);
    EXPECT_EQ (libraryBackTarget (point), "Recent");
    point.sectionKey = "/music/Mixes";
    EXPECT_EQ (librarySectionToReturnTo (point), LibrarySection::All) << "a folder key without its folder";
    point.folder = folder;
    EXPECT_EQ (librarySectionToReturnTo (point), LibrarySection::Folder);
    EXPECT_EQ (libraryBackTarget (point), "Mixes");
    point.searchText = "dub";
    EXPECT_EQ (libraryBackTarget (point), "Search \"dub\"");
    point.fromRemoved = true;
    EXPECT_EQ (libraryBackTarget (point), "Removed");
    point.fromFilterStudio = true;
    EXPECT_EQ (libraryBackTarget (point), "Filter studio");
    EXPECT_EQ (libraryBackTarget ({}), "All projects");
}

TEST (LibraryNavigationRules, TheOpenSectionsAreStoredAsFourPairs)
{
    EXPECT_EQ (librarySectionStateText ({ "all", "recent", "favorites", "folders" }), "all=1,recent=1,favorites=1,folders=1");
    // The order of the pairs is fixed whatever the order of the keys, a section not given is
    // written as 0, and "earlier" has no pair and is left out.
    EXPECT_EQ (librarySectionStateText ({ "folders", "recent", "earlier" }), "all=0,recent=1,favorites=0,folders=1");
}
} // namespace
} // namespace tonvik::test
