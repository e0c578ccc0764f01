#pragma once

#include "Core/Music/NotePictureView.h"
#include "UI/Motion/BarMotion.h"

#include <juce_graphics/juce_graphics.h>

#include <optional>

/** Glyphs of clip and sample rows. Stateless; message thread, inside a paint. */
namespace ClipRowPainter
{
/** The note picture with its notes in the accent colour. */
void paintNotePicture (juce::Graphics&, juce::Rectangle<int> area, const NotePictureView& picture,
                       std::optional<double> playhead, const BarMotion* motion, double now);

/** Six dots, two columns of three, centred in the area: `colour` when given, else the accent
    when active and muted grey when not. `scale` sizes the dots (4 px across at 1) and their
    spacing. */
void paintDragGrip (juce::Graphics&, juce::Rectangle<int> area, bool active, std::optional<juce::Colour> colour,
                    float scale);

/** A centred square glyph `inset` px inside the shorter side: a stop sign (two bars, accent by
    default) while playing, else a play triangle (muted grey by default). Nothing unless
    visible. */
void paintPlayGlyph (juce::Graphics&, juce::Rectangle<int> area, bool visible, bool playing, int inset,
                     std::optional<juce::Colour> colour);

/** A round button filling the area (drawn for 24 px, scaled by the width): bright accent with
    a stop sign when active, else a play triangle on a hovered or resting disc. */
void paintPlayButton (juce::Graphics&, juce::Rectangle<int> area, bool active, bool hovered);

/** A grey ring with an accent quarter arc that turns once per unit of `phase`. */
void paintBusyRing (juce::Graphics&, juce::Point<float> centre, float radius, double phase);
} // namespace ClipRowPainter
