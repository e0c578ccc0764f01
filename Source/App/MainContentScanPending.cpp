#include "App/MainContent.h"

// What the scan queue calls of slices that come with their own features: the Filter
// studio's stale mark, the usage report's error count and the follow-up of a sample choice. Each does nothing until its feature replaces it here.

void MainContent::markStudioStale()
{
    if (laterSlices.markStudioStale)
        laterSlices.markStudioStale();
}
void MainContent::countScanErrors (const ScanProgress&) {}
void MainContent::noteChoiceRun (const ScanProgress&) {}
void MainContent::endChoiceRunUnread (int) {}
void MainContent::showSampleChoiceResult (bool) {}
