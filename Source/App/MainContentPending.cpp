#include "App/MainContent.h"

// Slices of the controller that come with their own features. Each keeps here the least its
// callers need until its feature replaces it.


void MainContent::loadStudio() {}
void MainContent::loadDna() {}
void MainContent::startUsage() {}

void MainContent::startTour()
{
    tourRunning = true;
    folderDropOverlay.setTourNote (true);
}

void MainContent::showAbout() {}
void MainContent::stopClipPluginPreview() {}
void MainContent::stopPluginSoundWarmup() {}
void MainContent::stopPluginSoundPreview() {}
void MainContent::dragTrack (int, juce::Component&, juce::String&, bool) {}
void MainContent::requestPluginScan (bool) {}
void MainContent::refreshProjectPluginCounts() {}
void MainContent::countUsageFeature (const juce::String&, int) {}

void MainContent::collectStudioWaves() {}
void MainContent::collectSimilarities() {}
void MainContent::collectSoundSimilarities() {}
void MainContent::collectExport() {}

void MainContent::studioSampleChanged() {}

bool MainContent::studioHoldsProgrammeFor (long long) const
{
    return false;
}

void MainContent::toggleStudioPlayback() {}

bool MainContent::backgroundWorkPending() const
{
    // Scans, waveforms, studio waves and similarity searches and exports add their own
    // conditions here as they arrive.
    return scanRunning || waveformsPending || studio.wavesPending || studio.similarRunning || studio.soundSimilarRunning
           || dragOutRunning;
}
