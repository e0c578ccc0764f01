#pragma once

#include <juce_core/juce_core.h>

/** The arrangement timeline's scale: pixels per tick at a zoom, the zoom steps and their
    labels, how often the ruler labels bars or seconds, and the indent of nested lanes. Pure. */
namespace ArrangementGeometry
{
/** The smallest and largest zoom factor; 1 shows the whole arrangement. */
constexpr double minimumZoom = 1.0, maximumZoom = 128.0;

/** clamp(zoom, 1, 128) x width / totalTicks. Callers pass totalTicks > 0 and width > 0. */
double pixelsPerTick (long long totalTicks, int width, double zoom);

/** Twice the zoom, within 1..128. */
double zoomIn (double zoom);

/** Half the zoom, within 1..128. */
double zoomOut (double zoom);

/** "Fit" at exactly 1; else the zoom to one decimal below 10 ("2.0x", "9.9x") and whole from
    10 ("16x"). */
juce::String zoomLabel (double zoom);

/** Every how many bars the ruler writes a label, so that labels stand at least 50 px apart. */
int barTickStep (int visibleBars, int width);

/** Every how many bars a small tick stands between labels: step / 4, at least 1. */
int barHelperStep (int step);

/** Every how many seconds the ruler writes a label, for marks `markPixels` apart. */
int secondTickStep (double markPixels);

/** Every how many seconds a small tick stands between labels. */
int secondHelperStep (int step);

/** The x offset of a lane's content in the track column at a nesting depth. */
int indentX (int depth);
} // namespace ArrangementGeometry
