#pragma once

#include "App/Library/LibrarySection.h"

#include <juce_core/juce_core.h>

#include <set>

/** Where the back button of a project page returns to, noted when the page was opened
    from the table. */
struct LibraryReturnPoint
{
    juce::File folder;
    juce::String searchText;
    juce::String uid;
    /** As libraryActiveSectionKey gave it. */
    juce::String sectionKey;
    bool fromRemoved = false;
    bool fromFilterStudio = false;
};

/** "removed" while the removed projects are shown; else "recent", "favorites", "earlier",
    the folder's full path for a folder, "all" otherwise. */
juce::String libraryActiveSectionKey (LibrarySection section, const juce::File& folder, bool showingRemoved);

/** The section a return point goes back to: a folder when it names one, else by its key,
    All for any other key. */
LibrarySection librarySectionToReturnTo (const LibraryReturnPoint& point);

/** The translated caption of the back button for a return point. */
juce::String libraryBackTarget (const LibraryReturnPoint& point);

/** The tree's sections that can be folded, in their stored order. */
inline constexpr const char* foldableLibrarySections[] = { "all", "recent", "favorites", "folders" };

/** "all=0,recent=1,favorites=1,folders=1": each foldable section with 1 when open. */
juce::String librarySectionStateText (const std::set<juce::String>& openSections);
