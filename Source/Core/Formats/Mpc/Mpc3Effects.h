#pragma once

#include "Core/Formats/Mpc/Mpc3Project.h"
#include "Core/Formats/Mpc/MpcConversion.h"
#include "Core/Data/JsonValue.h"

namespace tonvik
{
/** Adds the insert effects of one element of "tracks" to effectPrograms, and those on its drum
    pads to padEffects. */
void readMpc3Effects (const JsonValue& track, Mpc3Project& project);

/** Adds the insert effects of the mixer input of the "data" object to effectPrograms. */
void readMpc3InputEffects (const JsonValue& data, Mpc3Project& project);

namespace mpc
{
/** One device per effect read: on the channel named after its program, or on the output track
    of its track's name when exactly one has it; and the finding on pad effects. `names` are
    the output tracks' names by track number. */
void addMpc3Devices (const Mpc3Project& project, const std::vector<std::string>& names, MpcConversion& conversion);
} // namespace mpc
} // namespace tonvik
