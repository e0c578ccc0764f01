#pragma once

#include "ViewModel/ArrangementData.h"

#include <juce_graphics/juce_graphics.h>

/** The small glyph before a lane's name: two beamed notes for MIDI, a waveform for audio, a
    folder for groups. */
namespace TrackKindIcons
{
/** Strokes the kind's glyph, drawn in a 14 x 14 design space, scaled to the area's width. */
void paint (juce::Graphics&, TrackLaneKind, juce::Rectangle<float> area, juce::Colour);
} // namespace TrackKindIcons
