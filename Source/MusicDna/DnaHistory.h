#pragma once

#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaViewModel.h"

#include <functional>

/** Sets a card's translated trend word and tone from its trend; leaves both as they are for
    a trend of kind none (or any kind outside 1 ... 4). */
void setDnaState (juce::String& state, MusicDnaCard::Tone& tone, const tonvik::DnaTrend& trend);

/** The untranslated trend word ("Stable", "Rising", "Falling", "Unclear"); empty for none. */
juce::String dnaTrendWord (const tonvik::DnaTrend& trend);

/** The history of one card from its figures and the periods and undated count of the whole
    figures. `scale` turns figures into display units (100 for shares shown in percent);
    `format` writes a value in display units and is called only for periods with values and
    for the two values of the trend sentence. The spread band and its text stay empty. */
MusicDnaHistory dnaHistory (const juce::String& title, const DnaCardFigures& card, tonvik::DnaMetricKind kind,
                            const DnaFigures& figures, double scale, const std::function<juce::String (double)>& format,
                            const juce::String& unit);
