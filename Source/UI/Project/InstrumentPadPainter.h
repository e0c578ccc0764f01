#pragma once

#include "ViewModel/Project/InstrumentsTabRows.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Draws one pad of the Instruments tab: its keys and use count on top, the audible part of
    its waveform (or why there is none) in the middle, its name at the bottom. Stateless;
    message thread, inside a paint. */
namespace InstrumentPadPainter
{
/** Where the waveform goes inside a pad: 19 px high and 20 px below the top of a 60 px pad. */
juce::Rectangle<int> waveArea (juce::Rectangle<int> pad);

/** `playhead` is a fraction of the whole sample; it is drawn only while the pad sounds. */
void paint (juce::Graphics&, juce::Rectangle<int> pad, const InstrumentPadView&, bool hovered, bool sounding,
            std::optional<double> playhead);
} // namespace InstrumentPadPainter
