#pragma once

#include "Core/Formats/Mpc/Mpc3Project.h"
#include "Core/Formats/Mpc/MpcConversion.h"
#include "Core/AudioFiles/SampleFile.h"

#include <string>

namespace tonvik
{
/** An MPC 3 project as a DAWproject-shaped tree: every sequence with notes a scene in key
    order, then every row of the clip matrix with notes; one track per track that receives
    notes; tempo and time signature from the master tempo or the lead sequence. Its samples are
    looked for in `dataFolder` (a slash path) through the lookup, which may be empty. Never
    fails; depends only on its arguments. */
MpcConversion convertMpc3 (const Mpc3Project& project, const std::string& dataFolder, const SampleLookup& sampleLookup);
} // namespace tonvik
