#pragma once

#include "Core/Findings/FindingCodes.h"
#include "Core/Formats/FlStudio/FlGathered.h"
#include "Core/Findings/ImportFinding.h"

#include <cstdint>
#include <vector>

namespace tonvik::flstudio
{
/** Turns the step-sequencer events of old files into notes of their patterns: each step that
    is switched on (event 91) sounds until the next step of its channel, a sixteenth after the
    last, with the pitch (77) and velocity (72) set for it or key 60 and velocity 100. Steps it
    cannot place are counted as tonvik::finding ("fl_schritte_nicht_gelesen") findings, one per reason in the
    byte order of the reasons. Nothing happens without step events. */
void stepNotes (FlGathered& gathered, std::int32_t ppq, std::vector<ImportFinding>& findings);
} // namespace tonvik::flstudio
