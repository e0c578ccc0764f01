#pragma once

#include "Scan/Walk/ScanProgress.h"

/** Logs once per file when a single file keeps a scan busy for half a minute, with the stage it
    hangs in: the one trace of a reader that is slow or stuck on some file. Message thread only. */
class SlowFileWatch
{
public:
    /** A file is slow from this many milliseconds on. */
    static constexpr std::int32_t slowAfterMs = 30000;

    /** Looks at one snapshot of the running scan. */
    void inspect (const ScanProgress& progress);

    /** Forgets the file last reported; for the start of the next scan. */
    void reset();

    /** "none", "reading", "saving", "samples" or "finishing"; "none" for any other value. */
    static juce::String phaseName (ScanProgress::Stage stage);

private:
    juce::String lastReported;
};
