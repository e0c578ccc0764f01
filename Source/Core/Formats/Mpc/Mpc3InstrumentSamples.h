#pragma once

#include "Core/Formats/Mpc/Mpc3Project.h"
#include "Core/Formats/Mpc/MpcConversion.h"
#include "Core/AudioFiles/SampleFile.h"

#include <string>
#include <vector>

namespace tonvik::mpc
{
/** Adds one instrument sample per sample file of the drum and keygroup programs that is found
    in the data folder, a missing-sample record per file that is not, and the findings on
    unusable sample names and on samples no pad uses. `names` are the output tracks' names by
    track number. */
void addMpc3InstrumentSamples (const Mpc3Project& project, const std::vector<std::string>& names, const std::string& dataFolder,
                               const SampleLookup& sampleLookup, MpcConversion& conversion);
} // namespace tonvik::mpc
