/*
 * Compares snapshots of a running scan with the one path it remembers, so a file that stays in
 * hand is logged a single time however often it is polled.
 */
#include "Scan/Walk/SlowFileWatch.h"

void SlowFileWatch::inspect (const ScanProgress& progress)
{
    if (progress.currentPath.isEmpty() || progress.currentMs < slowAfterMs || progress.currentPath == lastReported)
        return;
    lastReported = progress.currentPath;
    // Whole seconds by integer division: 30999 ms is logged as 30.
    juce::Logger::writeToLog ("Scan | slow file | " + progress.currentPath + " | phase " + phaseName (progress.stage) + " | s "
                              + juce::String (progress.currentMs / 1000));
}

void SlowFileWatch::reset()
{
    lastReported = {};
}

juce::String SlowFileWatch::phaseName (ScanProgress::Stage stage)
{
    switch (stage)
    {
        case ScanProgress::Stage::reading: return "reading";
        case ScanProgress::Stage::saving: return "saving";
        case ScanProgress::Stage::samples: return "samples";
        case ScanProgress::Stage::finishing: return "finishing";
        case ScanProgress::Stage::none:
        default: return "none";
    }
}
