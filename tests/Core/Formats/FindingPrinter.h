#pragma once

#include "Core/Findings/ImportFinding.h"

#include <ostream>

namespace tonvik
{
/** Lets a failed comparison of findings show codes and details instead of bytes. */
inline void PrintTo (const ImportFinding& finding, std::ostream* out)
{
    *out << finding.code << "=" << finding.detail << " (" << (finding.count ? std::to_string (*finding.count) : "no count") << ")";
}
} // namespace tonvik
