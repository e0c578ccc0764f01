#include "App/MainContent.h"

#include "App/MainContentCommands.h"
#include "Scan/SampleExport.h"

// Slices of the controller that come with their own features. Each keeps here the least its
// callers need until its feature replaces it.



void MainContent::startTour()
{
    tourRunning = true;
    studio.playing = false;
    folderDropOverlay.setTourNote (true);
}

void MainContent::stopClipPluginPreview() {}
void MainContent::stopPluginSoundWarmup() {}
void MainContent::stopPluginSoundPreview() {}
void MainContent::requestPluginScan (bool) {}
void MainContent::refreshProjectPluginCounts() {}

void MainContent::collectStudioWaves() {}
void MainContent::collectSimilarities() {}
void MainContent::collectSoundSimilarities() {}
void MainContent::collectExport() {}

void MainContent::studioSampleChanged() {}

// The Filter studio's result lists, similar clips and sounds, its sample side and its plugin
// filter: until they come, the studio shows no results and finds nothing similar.
struct MainContent::StudioResultParts
{
};
void MainContent::updateStudioMidi (StudioResultParts*) {}
void MainContent::updateStudioAudio (StudioResultParts*) {}
void MainContent::updateStudioBoth() {}
void MainContent::leaveStudioSimilarView() {}
void MainContent::showStudioSimilarView() {}
void MainContent::selectStudioAudio (long long, bool) {}
void MainContent::toggleStudioAudio() {}
void MainContent::previewSimilarSample (const juce::String&) {}
long long MainContent::studioAudioIdForSampleKey (const juce::String&) const
{
    return 0;
}
void MainContent::revealStudioSample() {}
void MainContent::chooseStudioMore (int, int) {}
void MainContent::chooseStudioType (int, int) {}
void MainContent::requestStudioWaves() {}
void MainContent::findSimilarClips() {}
std::array<juce::String, 4> MainContent::studioTypeDock (const std::vector<TonvikStudioQueries::Label>&, bool) const
{
    return {};
}
void MainContent::studioTypeTags (const std::vector<TonvikStudioQueries::Label>&, bool, StudioDockData&) const {}
tonvik::ExportedSample MainContent::exportStudioSample (long long, juce::Component*)
{
    return {};
}
void MainContent::reloadStudioProbes (bool) {}
void MainContent::restartStudioSimilarity() {}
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
