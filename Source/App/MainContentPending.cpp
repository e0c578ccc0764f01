#include "App/MainContent.h"

#include "App/MainContentCommands.h"
#include "Export/DawExportRun.h"
#include "Scan/SampleExport.h"

// Slices of the controller that come with their own features. Each keeps here the least its
// callers need until its feature replaces it.

bool MainContent::backgroundWorkPending() const
{
    // Scans, waveforms, studio waves and similarity searches and exports add their own
    // conditions here as they arrive.
    return scanRunning || waveformsPending || studio.wavesPending || studio.similarRunning || studio.soundSimilarRunning
           || dragOutRunning || batchRun != nullptr || bulkRun != nullptr
           || (dawRun != nullptr && (dawRun->isThreadRunning() || dawRun->result().finished));
}
