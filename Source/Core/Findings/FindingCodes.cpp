/*
 * Finds a code's row through a hash index over the row table, while the full list hands out the
 * table itself.
 */
#include "Core/Findings/FindingCodes.h"

#include <unordered_map>

namespace tonvik
{
namespace
{
const std::unordered_map<std::string_view, const FindingCode*>& rowsByCode()
{
    static const auto byCode = []
    {
        // Keys view the rows' text and values point at the rows, so both rely on findingCodeRows
        // staying in place.
        std::unordered_map<std::string_view, const FindingCode*> map;
        for (const auto& row : findingCodeRows)
            map.emplace (row.code, &row);
        return map;
    }();
    return byCode;
}
} // namespace

const FindingCode* findingCode (std::string_view code)
{
    const auto& byCode = rowsByCode();
    const auto found = byCode.find (code);
    return found == byCode.end() ? nullptr : found->second;
}

std::span<const FindingCode> findingCodes()
{
    return findingCodeRows;
}
} // namespace tonvik
