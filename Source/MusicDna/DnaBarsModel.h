#pragma once

#include "MusicDna/DnaViewModel.h"

#include <cstdint>

struct DnaFigures;

/** The cards that open a bar chart, each from the counts of the figures. Pure; the section and
    bars index are left for the caller to set. */
DnaBarCard dnaKeysCard (const DnaFigures& figures);
DnaBarCard dnaTimeSignaturesCard (const DnaFigures& figures);
DnaBarCard dnaSoundsCard (const DnaFigures& figures);
DnaBarCard dnaVersionsCard (const DnaFigures& figures);
DnaBarCard dnaDawsCard (const DnaFigures& figures);
DnaBarCard dnaMonthsCard (const DnaFigures& figures);

/** The translated name of month 0 (January) to 11 (December). */
juce::String monthName (std::int32_t index);
