#include "App/MainContent.h"

#include "Library/QueriesStudioSearch.h"

// The least of the list controller's slices that the navigation needs, until that controller
// brings them whole.

void MainContent::showTableRows (const juce::String& uid)
{
    auto& table = libraryView.projectTable();
    table.setRows (displayedRowsWithoutPluginFilter());
    if (uid.isNotEmpty())
        table.selectAndShowUid (uid);
}

bool MainContent::ensureProjectSearch()
{
    if (projectSearchReady)
        return true;
    const auto error = TonvikStudioQueries::loadProjectSearch (library.reader());
    projectSearchReady = error.isEmpty();
    if (! projectSearchReady)
        juce::Logger::writeToLog ("Project list | could not prepare search | " + error);
    return projectSearchReady;
}

void MainContent::showProjectTable()
{
    stopClipPluginPreview();
    libraryView.showDetail (false);
}
