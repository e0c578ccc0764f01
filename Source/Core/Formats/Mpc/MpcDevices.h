#pragma once

#include "Core/Formats/Mpc/MpcConversion.h"
#include "Core/Formats/Mpc/MpcPrograms.h"

namespace tonvik::mpc
{
/** Lists the plugin instruments and insert effects of the programs, once per track that plays
    them, then the insert effects of the mixer channels; counts the pad effects left out. */
void addMpcDevices (const MpcInput& input, const ProgramTracks& programTracks, MpcConversion& conversion);
} // namespace tonvik::mpc
