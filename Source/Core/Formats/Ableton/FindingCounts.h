#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik
{
/** Counts per finding code (or per detail text), one pair per distinct text, in the order in
    which each text was first counted. The passes turn each pair into one finding at their end. */
using FindingCounts = std::vector<std::pair<std::string, std::int32_t>>;

/** Adds one to the pair of exactly `code`, or appends (code, 1). The lists stay short, so
    they are searched linearly. */
void countUpFinding (FindingCounts& counts, std::string_view code);
} // namespace tonvik
