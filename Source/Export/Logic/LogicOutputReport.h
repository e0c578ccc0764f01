#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Plan/TrackGroups.h"

#include <vector>

/** One entry per written track whose output is neither its parent group, the main output nor a
    master channel of the plan. */
void reportUnwrittenLogicOutputs (const tonvikExport::Plan& plan, const tonvikExport::TrackGroups& groups,
                                  std::vector<tonvikExport::Omitted>& omitted);
