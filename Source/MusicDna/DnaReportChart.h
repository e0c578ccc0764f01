#pragma once

#include "MusicDna/DnaViewModel.h"

#include <juce_graphics/juce_graphics.h>

#include <functional>

/** The colour of a DAW key's badge; transparent for a key without one. */
using DnaBadgeColour = std::function<juce::Colour (const juce::String& dawKey)>;

/** The charts of the Music DNA report, as markup for a card's detail box. */
namespace DnaReportChart
{
/** Most dots one history chart draws; more are thinned by a fixed stride. */
inline constexpr int maxDots = 2000;

/** An inline SVG of the songs' values over the years and each period's level; empty when
    the history has neither dots nor periods. */
juce::String history (const MusicDnaHistory& history);

/** Columns, bars and device rows as styled HTML elements. */
juce::String bars (const MusicDnaBars& bars, const DnaBadgeColour& badgeColour);
} // namespace DnaReportChart
