#include "App/MainContent.h"

#include "App/MainContentCommands.h"
#include "Scan/SampleExport.h"

// Slices of the controller that come with their own features. Each keeps here the least its
// callers need until its feature replaces it.


void MainContent::stopClipPluginPreview() {}
void MainContent::stopPluginSoundWarmup() {}
void MainContent::stopPluginSoundPreview() {}
void MainContent::requestPluginScan (bool) {}
void MainContent::refreshProjectPluginCounts() {}

void MainContent::collectExport() {}

// The Filter studio's plugin filter: until it comes, the studio lists no plugins.
void MainContent::showStudioPluginChoices (const std::set<std::int64_t>&) {}
void MainContent::refreshStudioPluginFilters() {}
void MainContent::runPendingStudioPluginFilter() {}
void MainContent::dropPendingStudioPluginFilter() {}

// The "Save as..." command comes with the export window's controller.
void MainContentCommands::saveAs (const juce::StringArray&) {}

bool MainContent::backgroundWorkPending() const
{
    // Scans, waveforms, studio waves and similarity searches and exports add their own
    // conditions here as they arrive.
    return scanRunning || waveformsPending || studio.wavesPending || studio.similarRunning || studio.soundSimilarRunning
           || dragOutRunning;
}
