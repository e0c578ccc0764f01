/*
 * Keeps the recent searches of the library and of the filter studio in step between memory,
 * settings and their search fields, and works out the table's rows when the plugin filter is to be
 * ignored. A search committed in the library bar goes through rememberSearch and is then logged
 * with the timing left by the last live search. The settings key passed along decides which of the
 * two lists is changed, stored and shown.
 */
#include "App/Library/LibraryFeature.h"

#include "App/Library/DisplayedRows.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/ImportFolders.h"
#include "Library/Places/TonvikLibrary.h"
#include "UI/Library/LibraryView.h"
#include "UI/FilterStudio/FilterStudioView.h"
#include "ViewModel/ProjectListModel.h"

namespace
{
const char* const librarySearchesKey = "recent_searches";
const char* const studioSearchesKey = "studio_recent_searches";
constexpr int recentSearchLimit = 20;
} // namespace

// A closed library gives an empty list, the same answer as a library without import folders.
std::vector<juce::String> LibraryFeature::importFolderPaths()
{
    std::vector<ImportFolders::Row> folderRows;
    if (library.isOpen())
        ImportFolders::load (library.reader(), folderRows); // on an error, the folders read before it

    std::vector<juce::String> folderPaths;
    folderPaths.reserve (folderRows.size());
    for (const auto& row : folderRows)
        folderPaths.push_back (row.path);
    return folderPaths;
}

std::vector<ProjectRowView> LibraryFeature::displayedRowsWithoutPluginFilter()
{
    const auto folderPaths = importFolderPaths();

    RowChoice choice;
    choice.section = nav.section;
    choice.currentFolder = nav.currentFolder;
    choice.dawFilter = nav.dawFilter;
    // The leading :: reaches the free function; without it the name would find the class's own
    // displayedRows.
    return ::displayedRows (projectList, choice, NearestImportFolder (folderPaths));
}

void LibraryFeature::wireSearchMemory()
{
    auto& bar = libraryView.libraryBar();
    bar.onSearchCommitted = [this] (const juce::String& text)
    {
        rememberSearch (text, librarySearchesKey);
        // Tested again here because rememberSearch ignores blank text without telling its caller.
        if (text.trim().isNotEmpty())
            logSearch ("project list", librarySearchTiming);
    };
    bar.onClearRecentSearches = [this] { clearRecentSearches (librarySearchesKey); };
}

void LibraryFeature::rememberSearch (const juce::String& text, const juce::String& key)
{
    const auto trimmed = text.trim();
    if (trimmed.isEmpty())
        return;

    // A key other than the library's selects the studio's list, which is reached by reference and
    // edited in place.
    const bool forLibrary = key == librarySearchesKey;
    auto& list = forLibrary ? recentSearches : hooks.studioRecentSearches();
    // Runs backwards so that removing an entry does not shift those still to be looked at. With
    // "Bass, kick, pad" stored, a search for "KICK" leaves "KICK, Bass, pad": the newest spelling
    // replaces the old one.
    for (int i = list.size(); --i >= 0;)
        if (list[i].equalsIgnoreCase (trimmed))
            list.remove (i);
    list.insert (0, trimmed);
    // A loop rather than a single removal, since restoreRecentSearches takes a list of whatever
    // length it is given.
    while (list.size() > recentSearchLimit)
        list.remove (list.size() - 1);

    settings.writeText (forLibrary ? librarySearchesKey : studioSearchesKey, list.joinIntoString ("\n"));
    if (forLibrary)
        libraryView.libraryBar().setRecentSearches (list);
    else
        studioView.searchField().setRecentSearches (list);
}

void LibraryFeature::clearRecentSearches (const juce::String& key)
{
    const bool forLibrary = key == librarySearchesKey;
    auto& list = forLibrary ? recentSearches : hooks.studioRecentSearches();
    list.clear();
    settings.writeText (forLibrary ? librarySearchesKey : studioSearchesKey, {});
    if (forLibrary)
        libraryView.libraryBar().setRecentSearches (list);
    else
        studioView.searchField().setRecentSearches (list);
}

// Fills the library's list and bar without writing settings; the studio's list is not touched
// here.
void LibraryFeature::restoreRecentSearches (juce::StringArray searches)
{
    recentSearches = std::move (searches);
    libraryView.libraryBar().setRecentSearches (recentSearches);
}

void LibraryFeature::logSearch (const juce::String& what, SearchTiming timing)
{
    juce::Logger::writeToLog ("Search | " + what + " | ms " + juce::String (timing.milliseconds) + " | "
                              + juce::String (timing.hits) + " hits");
}

void LibraryFeature::setSearchWhileTyping (bool on)
{
    libraryView.libraryBar().setSearchWhileTyping (on);
    studioView.searchField().setSearchWhileTyping (on);
}
