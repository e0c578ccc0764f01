#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Glyphs of clip and sample rows. */
namespace ClipRowPainter
{
/** Six dots, two columns of three, centred in the area: `colour` when given, else the accent
    when active and muted grey when not. `scale` sizes the dots (4 px across at 1) and their
    spacing. */
void paintDragGrip (juce::Graphics&, juce::Rectangle<int> area, bool active, std::optional<juce::Colour> colour,
                    float scale);
} // namespace ClipRowPainter
