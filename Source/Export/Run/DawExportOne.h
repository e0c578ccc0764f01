#pragma once

#include "Export/Run/ExportRunResult.h"

#include <functional>

class TonvikDatabase;

namespace tonvikExportRun
{
/** Exports one stored project into a new folder "NAME - FORMAT" in the request's target folder:
    loads it, settles tempo and time signature, builds the plan with the source's plugin
    settings and the chosen instrument, stages samples, renders stretched audio, runs the
    format's writer and writes "Export report.txt", all inside a temporary folder that is moved
    to its final name only when complete. A failed or stopped export leaves nothing behind.
    `database` is an open reader connection; `shouldStop` is required, the other two may be
    empty. Runs on the calling thread and touches no window. */
Result exportDawProject (TonvikDatabase& database, const DawProjectRequest& request, const std::function<bool()>& shouldStop,
                         const std::function<void()>& afterSampleCopy,
                         const std::function<void (const ExportProgress&)>& progress);
} // namespace tonvikExportRun
