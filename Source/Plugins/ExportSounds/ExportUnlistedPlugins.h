#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Model/Project.h"

#include <vector>

namespace tonvik
{
/** The report rows of the project's devices that reached the export as no plugin state, in
    stored order: each device is covered by one state of its name (states are matched by name
    only), the others are listed with why. No rows when the whole source could not be used. */
std::vector<tonvikExport::Omitted> unlistedDeviceRows (const Project& project, const tonvikExport::Plan& plan);
} // namespace tonvik
