#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Luna/LunaSession.h"
#include "Core/Data/XmlNode.h"

namespace tonvik::luna
{
/** The "Notes" of one MIDI clip: note-ons paired with their note-offs first in, first out by
    channel and key, listed in the order they end. Events that pair with nothing, overlap or
    fall outside the clip are counted, not written. A clip that does not start at tick 0 or
    whose source is shifted gives no notes at all. */
XmlNode midiNotes (const LunaSession& session, const LunaClip& clip, FindingTally& tally);
} // namespace tonvik::luna
