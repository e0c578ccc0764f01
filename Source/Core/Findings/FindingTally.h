#pragma once

#include "Core/Findings/ImportFinding.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace tonvik
{
/** Finding counts by code, kept in the byte order of the codes. */
using FindingTally = std::map<std::string, std::int64_t>;

/** One finding per code, in code order: the code, the count as its decimal detail, the count. */
std::vector<ImportFinding> tallyFindings (const FindingTally& tally);

/** Appends one finding of that form for a count above 0; nothing otherwise. */
void appendCountFinding (std::vector<ImportFinding>& findings, std::string code, std::int64_t count);
} // namespace tonvik
