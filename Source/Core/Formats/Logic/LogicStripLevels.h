#pragma once

#include "Core/Formats/Logic/LogicBytes.h"
#include "Core/Formats/Logic/LogicDocument.h"

/*  Both layouts keep a channel strip's levels at the same places of its bytes (LogicLevels.h). */
namespace tonvik::logic
{
/** The track's volume and pan from its strip's bytes, where they hold them. */
void readStripLevels (const Bytes& strip, Track& track);
} // namespace tonvik::logic
