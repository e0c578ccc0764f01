/*
 * Builds the text by plain concatenation, without escaping or checking the name.
 */
#include "Core/MusicDna/CalcRun.h"

namespace tonvik
{
std::string calcRunText (const CalcRun& calc)
{
    return calc.name + "@" + std::to_string (calc.version);
}
} // namespace tonvik
