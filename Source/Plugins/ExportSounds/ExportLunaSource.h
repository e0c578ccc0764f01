#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Model/Project.h"

namespace tonvik
{
/** The plugin settings of a LUNA package's session database. False when the path is no
    ".luna" folder, it has no single database, the database's checksum (with its "-wal") differs
    from the stored one before or after it was read, or the database cannot be read. */
bool loadLunaPluginStates (const Project& project, tonvikExport::Plan& plan);
} // namespace tonvik
