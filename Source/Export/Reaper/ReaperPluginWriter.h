#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Run/ProjectWriteResult.h"

#include <string>

/** The "<FXCHAIN" block of one track: every plugin state of the plan on this track, in the
    order the plugins had there, each with a fresh FXID. States that carry a reason or cannot be
    built are counted and listed in `result` instead. Empty when no plugin was written. */
std::string writeReaperPlugins (const tonvikExport::Track& track, const tonvikExport::Plan& plan, ProjectWriteResult& result);
