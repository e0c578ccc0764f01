#pragma once

#include "UI/Motion/BarMotion.h"
#include "ViewModel/Project/SamplesTabRows.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** How the Samples tab paints the cells of its rows. Stateless; message thread, inside a
    paint. Column ids: 2 Name, 3 Waveform, 4 Length, 5 Tempo, 6 Key, 7 Track, 8 Used. */
namespace SampleRowPainter
{
/** One cell; any other column id paints nothing. `playhead` is a fraction of the sample,
    `motion` the row's bar motion (may be null), `now` in BarMotion seconds, `hover` the
    pointer over this row's Waveform cell. */
void paintCell (juce::Graphics&, juce::Rectangle<int> cell, const SampleRowView& row, int columnId, bool sounding,
                std::optional<double> playhead, const BarMotion* motion, double now, bool hover);

/** The narrowest cell that shows a plain cell's text whole, insets included. */
int plainCellWidth (const juce::String& text);

/** What the Waveform cell of a missing file says at its right: the match count and
    "Locate..." while hovered (when it can be located), "your choice is gone" otherwise when
    the user's chosen file vanished, else nothing. */
juce::String missingSideText (const SampleRowView& row, bool hover);
} // namespace SampleRowPainter

/** The fraction of the sample at x in the Waveform cell, 0..1; 0 for a cell without width. */
double sampleWaveFraction (juce::Rectangle<int> cell, int x);

/** The pixel column of a fraction of the sample in the Waveform cell. */
int sampleWaveX (juce::Rectangle<int> cell, double fraction);
