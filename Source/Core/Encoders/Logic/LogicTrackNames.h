#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** Rewrites an environment object's name (payload 158: u16 length, the bytes, a zero byte when
    the length is odd) and sets bit 0 of its payload byte 45. False, with the object unchanged,
    when its name field is not wholly inside or the name is longer than 65535 bytes. */
bool setLogicObjectName (LogicBlock& object, std::string_view name);

/** Gives the i-th instrument track the i-th name, for as many tracks as both lists have. */
void setLogicInstrumentTrackNames (LogicFile& file, const std::vector<std::string>& names);
} // namespace tonvik
