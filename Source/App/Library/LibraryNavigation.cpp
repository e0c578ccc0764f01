/*
 * Translates between the library's place in its navigation, the text keys that stand for it, and
 * the captions shown to the user. The functions hold no state and work from their arguments alone.
 * A key made when a project page is opened can later be turned back into a section or a back
 * button caption.
 */
#include "App/Library/LibraryNavigation.h"

juce::String libraryActiveSectionKey (LibrarySection section, const juce::File& folder, bool showingRemoved)
{
    if (showingRemoved)
        return "removed";
    switch (section)
    {
        case LibrarySection::Recent: return "recent";
        case LibrarySection::Favorites: return "favorites";
        case LibrarySection::Earlier: return "earlier";
        case LibrarySection::Folder: return folder.getFullPathName();
        // Leaves the switch for the shared return below; having no default lets a compiler warn
        // about a section added later.
        case LibrarySection::All: break;
    }
    return "all";
}

// The folder is tested first because a folder's key is its path, which none of the fixed keys
// stands for.
LibrarySection librarySectionToReturnTo (const LibraryReturnPoint& point)
{
    if (point.folder != juce::File())
        return LibrarySection::Folder;
    if (point.sectionKey == "recent")
        return LibrarySection::Recent;
    if (point.sectionKey == "favorites")
        return LibrarySection::Favorites;
    if (point.sectionKey == "earlier")
        return LibrarySection::Earlier;
    return LibrarySection::All;
}

// The order of the tests is the order of precedence: a return point with both the search text
// "bass" and a folder is captioned with the search.
juce::String libraryBackTarget (const LibraryReturnPoint& point)
{
    if (point.fromFilterStudio)
        return TRANS ("Filter studio");
    if (point.fromRemoved)
        return TRANS ("Removed");
    if (point.searchText.isNotEmpty())
        return TRANS ("Search \"TEXT\"").replace ("TEXT", point.searchText);
    if (point.folder != juce::File())
        return point.folder.getFileName();
    if (point.sectionKey == "recent")
        return TRANS ("Recent");
    if (point.sectionKey == "favorites")
        return TRANS ("Favorites");
    if (point.sectionKey == "earlier")
        return TRANS ("Imported earlier");
    return TRANS ("All projects");
}

// Pairs follow the fixed array, not the order of the set, and names outside the array are dropped.
// With only "recent" open the text is "all=0,recent=1,favorites=0,folders=0".
juce::String librarySectionStateText (const std::set<juce::String>& openSections)
{
    juce::StringArray pairs;
    for (const auto* key : foldableLibrarySections)
        pairs.add (juce::String (key) + "=" + (openSections.contains (key) ? "1" : "0"));
    return pairs.joinIntoString (",");
}
