#include "App/MainContent.h"

#include "Library/ProjectListQuery.h"

// Slices of the controller that come with their own features. Each keeps here the least its
// callers need until its feature replaces it.

bool MainContent::loadProjects()
{
    // The full list load (master look-ups, counts, versions, tree and search) comes with the
    // library list controller; until then the table shows the model's rows.
    std::vector<TonvikQueries::ProjectRow> rows;
    auto& table = libraryView.projectTable();
    if (const auto error = TonvikQueries::loadAllProjects (library.reader(), rows); error.isNotEmpty())
    {
        juce::Logger::writeToLog ("Project list | could not be read | " + error);
        table.setRows ({});
        table.setEmptyMessage (TRANS ("The project list could not be read. Details are in the log."));
        projectIdByUid.clear();
        return false;
    }

    projectIdByUid.clear();
    projectPathByUid.clear();
    storedMasterByUid.clear();
    for (const auto& row : rows)
    {
        projectIdByUid[row.uid] = row.id;
        projectPathByUid[row.uid] = row.path;
        if (row.masterPath.isNotEmpty())
            storedMasterByUid[row.uid] = row.masterPath;
    }
    projectList.setRows (rows);
    projectList.sortBy ((ProjectListModel::Column) sortColumn, sortAscending);
    projectSearchReady = false;
    pruneDawFilter();
    searchLibraryProjects (libraryView.libraryBar().searchText());
    rebuildProjectTree();
    table.setEmptyMessage (TRANS ("No projects in this folder yet."));
    table.setRows (displayedRowsWithoutPluginFilter());
    libraryView.showTable (true);
    return true;
}


void MainContent::startIntegrityProbe (bool) {}
void MainContent::loadStudio() {}
void MainContent::loadDna() {}
void MainContent::startUsage() {}

void MainContent::startTour()
{
    tourRunning = true;
    folderDropOverlay.setTourNote (true);
}

void MainContent::showAbout() {}
void MainContent::stopArrangement() {}
void MainContent::stopClipPluginPreview() {}
void MainContent::stopPluginSoundWarmup() {}
void MainContent::stopPluginSoundPreview() {}
void MainContent::requestPluginScan (bool) {}
void MainContent::refreshProjectPluginCounts() {}
void MainContent::countUsageFeature (const juce::String&, int) {}

void MainContent::collectWaveforms() {}
void MainContent::collectStudioWaves() {}
void MainContent::collectSimilarities() {}
void MainContent::collectSoundSimilarities() {}
void MainContent::collectExport() {}

void MainContent::showMasterPlayback() {}
void MainContent::studioSampleChanged() {}
void MainContent::showLocatePlayback() {}
void MainContent::dropSampleChoiceWork (bool) {}

bool MainContent::studioHoldsProgrammeFor (long long) const
{
    return false;
}

void MainContent::toggleStudioPlayback() {}

bool MainContent::backgroundWorkPending() const
{
    // Scans, waveforms, studio waves and similarity searches and exports add their own
    // conditions here as they arrive.
    return scanRunning || studio.wavesPending || studio.similarRunning || studio.soundSimilarRunning
           || dragOutRunning;
}
