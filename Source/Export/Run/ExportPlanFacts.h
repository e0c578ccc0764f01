#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <string>
#include <string_view>

/** Facts of plan tracks and notes that more than one project writer asks for. */
namespace exportPlanFacts
{
/** Whether the blank-separated words of a content type hold `word` (compared with case). */
bool hasContentWord (const std::string& words, std::string_view word);

/** A note a project can hold: a finite start of at least 0, a finite length above 0 with a
    finite end, pitch 0 to 127, velocity 1 to 127 and channel 0 to 15. */
bool isWritableNote (const tonvikExport::Note& note);

/** Beats from the project start to the note's end. */
double noteEnd (const tonvikExport::Note& note);
} // namespace exportPlanFacts
