#pragma once

#include "Core/Findings/ImportFinding.h"

#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

namespace tonvik
{
/** Lets a failed comparison of findings show codes and details instead of bytes. */
inline void PrintTo (const ImportFinding& finding, std::ostream* out)
{
    *out << finding.code << "=" << finding.detail << " (" << (finding.count ? std::to_string (*finding.count) : "no count") << ")";
}

/** The count of the first finding with that code; 0 when there is none. */
inline std::int64_t findingCountOf (const std::vector<ImportFinding>& findings, const std::string& code)
{
    for (const auto& finding : findings)
        if (finding.code == code)
            return finding.count.value_or (0);
    return 0;
}
} // namespace tonvik
