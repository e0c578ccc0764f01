#pragma once

#include "Core/Findings/FindingTally.h"
#include "Core/Formats/Luna/LunaSession.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik::luna
{
/** Ticks of one beat. */
inline constexpr double ticksPerBeat = 96000000000.0;

/** A tick as the shortest beats text. */
std::string beatsText (std::int64_t tick);

/** Appends "Tempo" and "TimeSignature" to the transport, and their automations (for maps of two
    rows or more) to the arrangement; a map that does not start at tick 0, does not rise or holds
    a value out of range gives nothing and one finding. True when the tempo map can be used,
    which audio clips need to be placed. */
bool transportNodes (const LunaSession& session, FindingTally& tally, std::vector<XmlNode>& transportChildren,
                     std::vector<XmlNode>& arrangementChildren);

/** The seconds at a tick through the tempo map; nothing for an unusable map or a negative tick. */
std::optional<double> secondsAtTick (const LunaSession& session, std::int64_t tick);
} // namespace tonvik::luna
