#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Model/Project.h"

namespace tonvik
{
/** The plugin settings of a Logic Pro or GarageBand bundle: the project data file the bundle's
    active alternative names, checked against the stored checksum. False when the bundle gives
    no data file, it cannot be read or its checksum differs (or none is stored). */
bool loadLogicPluginStates (const Project& project, tonvikExport::Plan& plan);
} // namespace tonvik
