#pragma once

#include <cstdint>
#include <string>

namespace tonvik
{
/** One named calculation with the version its results were made with. */
struct CalcRun
{
    /** Lower-case German words joined by hyphens, e.g. "klingende-noten". */
    std::string name;

    /** 1 or more. */
    std::int32_t version = 0;

    bool operator== (const CalcRun&) const = default;
};

/** The stored text form: name, "@", version in decimal ("notenzahl@1"). */
std::string calcRunText (const CalcRun& calc);
} // namespace tonvik
