/*
 * Runs the library search and switches the table between the library, a folder and the removed
 * projects. Typed text goes from searchLibraryLive to libraryMatches, whose project ids become a
 * filter on projectList, and the table is then filled from that list. The nav state and the
 * showingRemoved flag decide what is listed, so they are settled before the rows are refreshed.
 * The import dialog is opened from here as well.
 */
#include "App/Library/LibraryFeature.h"

#include "App/Scan/ScanQueue.h"
#include "FilterStudio/StudioWordSearch.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Library/Queries/ProjectListQuery.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"
#include "UI/Library/LibraryView.h"
#include "UI/Widgets/TonvikTabBar.h"
#include "ViewModel/ProjectListModel.h"

void LibraryFeature::searchLibraryLive (const juce::String& text)
{
    const auto started = juce::Time::getMillisecondCounterHiRes();
    const bool searching = text.trim().isNotEmpty();

    // A search always runs over the whole library, never inside a section or the removed list.
    if (searching && (nav.section != LibrarySection::All || showingRemoved))
    {
        nav.section = LibrarySection::All;
        nav.selectedFolder = juce::File();
        nav.currentFolder = juce::File();
        showingRemoved = false;
        rebuildProjectTree();
    }

    searchLibraryProjects (text);
    // With the text emptied, the removed list stays and is read again instead of giving way to the
    // library.
    if (! searching && showingRemoved)
        showRemovedProjects();
    else
        refreshFilteredTable();

    if (libraryView.isDetailVisibleForTest())
        libraryView.showDetail (false);
    updateNavigationChrome();

    // Measured last, so the time covers matching and refilling the table. The values stay until
    // the search is committed, when wireSearchMemory logs them.
    librarySearchTiming.milliseconds = juce::roundToInt (juce::Time::getMillisecondCounterHiRes() - started);
    librarySearchTiming.hits = projectList.size();
}

void LibraryFeature::searchLibraryProjects (const juce::String& text)
{
    std::set<std::int64_t> ids;
    for (const auto& [uid, id] : projectIdByUid)
        ids.insert (id);
    projectList.setProjectMatches (libraryMatches (text, ids));
}

// No value means that no search is active and no row is filtered out; an empty set means that
// nothing matched. Callers have to keep the two apart.
std::optional<std::set<std::int64_t>> LibraryFeature::libraryMatches (const juce::String& text,
                                                                   const std::set<std::int64_t>& ids)
{
    const auto terms = parseStudioSearch (text);
    if (terms.empty())
        return std::nullopt;

    // One set per term, in the order of the terms. If the second of three terms fails to read, one
    // set is held, 1 differs from 3, and the result is empty. The same happens when
    // ensureProjectSearch returns false, as no set is added at all.
    std::vector<std::set<std::int64_t>> hits;
    if (ensureProjectSearch())
    {
        for (const auto& term : terms)
        {
            std::vector<std::int64_t> found;
            const auto error = TonvikStudioQueries::searchProjects (
                library.reader(), juce::String::fromUTF8 (term.text.data(), (int) term.text.size()), found);
            if (error.isNotEmpty())
            {
                juce::Logger::writeToLog ("Project list | search failed | " + error);
                break;
            }
            hits.emplace_back (found.begin(), found.end());
        }
    }

    // A search that could not be read shows nothing rather than everything.
    if (hits.size() != terms.size())
        return std::set<std::int64_t> {};
    return matchStudioTerms (terms, hits, ids);
}

void LibraryFeature::refreshFilteredTable()
{
    // The tour shows its own rows; its end lists the library again.
    if (hooks.tourRunning())
        return;
    // While this flag is set, a finished version grouping stores its result but does not redraw
    // the table, so it must be cleared once library rows are back.
    showingRemoved = false;
    auto& table = libraryView.projectTable();
    // Asks the unfiltered rows, so a search without hits does not switch the export off.
    libraryView.libraryBar().setExportAvailable (! projectList.unfilteredRows().empty());
    showTableRows ({});
    // The placeholder is replaced after translation, so the lookup uses a fixed text and a
    // translation can put the search text where its grammar needs it.
    if (projectList.isNameFilterActive())
        table.setEmptyMessage (TRANS ("No project matches SEARCH").replace ("SEARCH", libraryView.libraryBar().searchText()));
    else
        table.setEmptyMessage (TRANS ("No projects in this folder yet."));
}

void LibraryFeature::showRemovedProjects()
{
    clearLibrarySearch();

    std::vector<TonvikQueries::ProjectRow> rows;
    if (TonvikQueries::loadRemovedProjects (library.reader(), rows).isNotEmpty())
        return;

    // Set only after the rows were read: when reading fails, the flag and the table stay as they
    // were, though the search has been cleared by then.
    showingRemoved = true;
    // A model of its own orders these rows, so projectList keeps the library's. They go straight
    // to the table and not through showTableRows, which would list the library and fold versions.
    ProjectListModel removedList;
    removedList.setRows (rows);
    removedList.setProjectMatches (std::nullopt);
    auto& table = libraryView.projectTable();
    table.setRows (removedList.orderedRows());
    table.setEmptyMessage (TRANS ("No removed projects."));
    libraryView.showTable (true);
}

// The removed rows have to be in the table before the uid can be selected among them.
void LibraryFeature::showRemovedProject (const juce::String& uid)
{
    showRemovedProjects();
    libraryView.projectTable().selectUid (uid);
}

// The stored projects of the folder are loaded before the scan is started, so the table does not
// have to wait for it.
void LibraryFeature::setFolder (const juce::File& folder)
{
    hooks.stopPlayers();
    nav.currentFolder = folder;
    nav.selectedFolder = juce::File();
    settings.saveLastFolder (folder);
    loadProjects();
    hooks.repaint();
    // Unchanged projects are skipped, and projects the user had removed come back.
    hooks.startScan (folder, false, true);
}

void LibraryFeature::offerImportIfEmpty()
{
    const auto* scans = hooks.scanQueue();
    if (! library.isOpen() || projectList.size() > 0 || scans->scanRunning() || ! scans->queued().empty() || hooks.tourRunning())
        return;
    tabs.setSelectedTab (0);
    hooks.showTab (0);
    runAddProjects();
}

void LibraryFeature::runAddProjects()
{
    auto& dialog = libraryView.importDialog();
    auto* scans = hooks.scanQueue();
    // A library update also counts as a running scan, but it leaves the dialog on Choose; only
    // another kind of run opens it on Reading.
    const bool updating = scans->updateRunReading();
    dialog.setState (scans->scanRunning() && ! updating ? ImportDialog::State::Reading : ImportDialog::State::Choose);
    dialog.setLibraryUpdateRun (updating);
    dialog.setVisible (true);
    dialog.toFront (true);
    // JUCE expects a component to be showing when it takes the keyboard focus, which being visible
    // alone does not ensure.
    if (dialog.isShowing())
        dialog.grabKeyboardFocus();
    scans->updateImportDialog (false);
}
