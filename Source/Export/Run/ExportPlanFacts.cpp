/*
 * Answers small questions about content words and notes by looking only at the values passed in.
 */
#include "Export/Run/ExportPlanFacts.h"

#include <cmath>
#include <sstream>

namespace exportPlanFacts
{
// Whole words only: "audio notes" holds "notes" but not "note".
bool hasContentWord (const std::string& words, std::string_view word)
{
    std::istringstream in (words);
    std::string each;

    while (in >> each)
        if (each == word)
            return true;

    return false;
}

bool isWritableNote (const tonvikExport::Note& note)
{
    // The end is checked separately because two finite numbers can add up to infinity, as 1e308 +
    // 1e308 does in a double.
    return std::isfinite (note.start) && note.start >= 0 && std::isfinite (note.length) && note.length > 0
        && std::isfinite (noteEnd (note)) && note.pitch >= 0 && note.pitch <= 127 && note.velocity >= 1 && note.velocity <= 127
        && note.channel >= 0 && note.channel <= 15;
}

double noteEnd (const tonvikExport::Note& note)
{
    return note.start + note.length;
}
} // namespace exportPlanFacts
