/*
 * Turns each tally entry into one finding in the tally's iteration order, zero counts included.
 */
#include "Core/FindingTally.h"

namespace tonvik
{
std::vector<ImportFinding> tallyFindings (const FindingTally& tally)
{
    std::vector<ImportFinding> findings;
    for (const auto& [code, count] : tally)
        findings.push_back ({ code, std::to_string (count), count });
    return findings;
}
} // namespace tonvik
