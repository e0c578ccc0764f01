#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Model/Project.h"
#include "Export/Report/ExportReport.h"
#include "Export/Run/ExportRunResult.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace tonvikExportRun
{
/** The head of "Export report.txt": the source project, the target, the options line and the
    result line. */
tonvik::ExportReportHeaderInfo reportHeader (const DawProjectRequest& request, const tonvik::Project& project,
                                             const tonvikExport::Plan& plan, const Result& result, bool tempoAssumed,
                                             const juce::File& finalFolder, const juce::String& projectFileName);

/** Whether the export left anything out, assumed its tempo or carries notes. */
bool hasGaps (const Result& result, const std::vector<tonvikExport::Omitted>& omitted, bool tempoAssumed,
              const tonvikExport::Plan& plan);
} // namespace tonvikExportRun
