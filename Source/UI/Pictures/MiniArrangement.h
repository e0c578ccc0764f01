#pragma once

#include "ViewModel/Pictures/MiniArrangementView.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Paints a MiniArrangementView. Message thread, inside a paint. */
namespace MiniArrangement
{
/** A dark rounded panel with the bars and section marks; `playedFraction` (0..1, clamped)
    tints the played part. An empty view (no lanes or no length) shows only the panel. */
void paint (juce::Graphics&, juce::Rectangle<int> area, const MiniArrangementView& view,
            std::optional<double> playedFraction);
} // namespace MiniArrangement
