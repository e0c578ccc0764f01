#pragma once

#include "Export/Bulk/DawBatchRun.h"
#include "Export/Run/ExportRunResult.h"
#include "UI/Export/ExportProjectList.h"
#include "UI/Export/ExportStations.h"

#include <juce_core/juce_core.h>

#include <vector>

class ExportWindow;

/** How far one DAW export has come, as the export window's stations and project rows show it.
    Pure. */

ExportStationState stationState (const tonvikExportRun::ExportProgress& progress, bool copySamples);

/** "COUNT of TOTAL samples" or "COUNT of TOTAL sections" at stations 1 and 2, else empty. */
juce::String stationResultText (const tonvikExportRun::ExportProgress& progress, int station);

/** 0 to 0.8 for a running export: a fifth per station passed and the share of the current one. */
double overallFraction (const tonvikExportRun::ExportProgress& progress);

/** Minutes and seconds, two digits at least each; the minutes do not wrap at an hour. */
juce::String elapsedText (std::uint32_t milliseconds);

/** One row per batch project; once finished, failed first, then with gaps, then complete, then
    the rest, each group in batch order. `now` is the millisecond counter. */
std::vector<ExportProjectList::Row> listRows (const tonvikExportRun::BatchProgress& progress, bool finished,
                                              bool copySamples, std::uint32_t now);

/** "export.ableton", "export.reaper", "export.dawproject", "export.logic" or "export.flstudio". */
juce::String exportUsageFeature (tonvikExportRun::Format format);

/** One poll of a running batch: the current project as header, the project rows, the progress
    line and its counts, and the batch's run time. */
void showBatchProgress (ExportWindow& window, const tonvikExportRun::BatchProgress& progress, bool copySamples,
                        std::uint32_t now);
