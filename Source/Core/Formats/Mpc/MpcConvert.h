#pragma once

#include "Core/Formats/Mpc/MpcConversion.h"
#include "Core/Formats/Mpc/MpcInput.h"
#include "Core/AudioFiles/SampleFile.h"

namespace tonvik
{
/** An MPC 2 project as a DAWproject-shaped tree: every active listed sequence with content a
    scene, one track per track key, the first song the arrangement when all of it can be
    placed; with the project's findings, missing samples, instrument samples and devices. The
    lookup answers for sample paths and may be empty. Always gives a tree; never throws. */
MpcConversion convertMpc (const MpcInput& input, const SampleLookup& sampleLookup);
} // namespace tonvik
