#pragma once

#include "MusicDna/DnaReportChart.h"
#include "MusicDna/Summary/DnaSummaryText.h"
#include "MusicDna/DnaViewModel.h"

#include <juce_graphics/juce_graphics.h>

/** The Music DNA report: one self-contained HTML page with its own style sheet and inline
    charts, loading nothing and running no script. */
namespace DnaReport
{
/** Most "_N" names tried for one day before the export gives up. */
inline constexpr int maxNameTries = 10000;

/** Writes the page into the folder under a name no other file has and gives that file; an
    empty file and `error` set when it failed. Never overwrites a file. */
juce::File write (const juce::File& folder, const MusicDnaViewData& data, juce::Time time, juce::String& error,
                  const MusicDnaSummaryText& summary, const DnaBadgeColour& badgeColour = {});

juce::String html (const MusicDnaViewData& data, const juce::String& dateText, const MusicDnaSummaryText& summary,
                   const DnaBadgeColour& badgeColour = {});

/** "#" and six lower-case hex digits; alpha is dropped. */
juce::String css (juce::Colour colour);

/** The page's style sheet, one line. */
juce::String styleSheet();
} // namespace DnaReport
