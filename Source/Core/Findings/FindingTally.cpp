/*
 * Turns counts into findings whose detail repeats the count in decimal; the tally keeps zero
 * counts, while the single append drops zero and negative ones.
 */
#include "Core/Findings/FindingTally.h"

namespace tonvik
{
std::vector<ImportFinding> tallyFindings (const FindingTally& tally)
{
    std::vector<ImportFinding> findings;
    for (const auto& [code, count] : tally)
        findings.push_back ({ code, std::to_string (count), count });
    return findings;
}

void appendCountFinding (std::vector<ImportFinding>& findings, std::string code, std::int64_t count)
{
    if (count > 0)
        findings.push_back ({ std::move (code), std::to_string (count), count });
}
} // namespace tonvik
