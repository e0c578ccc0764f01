#pragma once

#include "Core/Findings/FindingTally.h"

#include <cstdint>
#include <string>

namespace tonvik::early
{
/** Adds to a code's count; a count of 0 or less leaves the tally without that code, so every
    code reported has a count of at least 1. */
inline void raise (FindingTally& tally, const std::string& code, std::int64_t by)
{
    if (by > 0)
        tally[code] += by;
}
} // namespace tonvik::early
