#pragma once

#include "Core/Formats/Mpc/MpcConversion.h"
#include "Core/Formats/Mpc/MpcPrograms.h"
#include "Core/AudioFiles/SampleFile.h"

namespace tonvik::mpc
{
/** Adds one instrument sample per sample layer and track of the drum and keygroup programs,
    a missing-sample record per sample file that does not exist, and the findings on unreadable
    programs and sample names. */
void addMpcInstrumentSamples (const MpcInput& input, const ProgramTracks& programTracks, const SampleLookup& sampleLookup,
                              MpcConversion& conversion);
} // namespace tonvik::mpc
