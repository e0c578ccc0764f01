/*
 * Draws the small glyphs of clip rows from plain shapes placed by arithmetic on the given area.
 * Nothing is kept between calls: state such as playing, hovered or the ring's phase comes in as
 * arguments, so an animation needs a repaint with new values.
 */
#include "UI/Pictures/ClipRowPainter.h"

#include "UI/Theme/Palette.h"
#include "UI/Pictures/ClipPicture.h"

#include <cmath>

namespace ClipRowPainter
{
namespace
{
void fillTriangle (juce::Graphics& g, juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
{
    juce::Path triangle;
    triangle.addTriangle (a, b, c);
    g.fillPath (triangle);
}
} // namespace

void paintNotePicture (juce::Graphics& g, juce::Rectangle<int> area, const NotePictureView& picture,
                       std::optional<double> playhead, const BarMotion* motion, double now)
{
    ClipPicture::paintNotePicture (g, area, picture, Palette::accent, playhead, motion, now);
}

// Dot centres lie 3 px left and right of the middle and 6 px apart vertically, all times the
// scale. At scale 1 the pattern covers 10 x 16 px, whatever the size of the area.
void paintDragGrip (juce::Graphics& g, juce::Rectangle<int> area, bool active, std::optional<juce::Colour> colour,
                    float scale)
{
    g.setColour (colour.value_or (active ? Palette::accent : Palette::textMuted));
    const float cx = (float) (area.getX() + area.getWidth() / 2);
    const float cy = (float) (area.getY() + area.getHeight() / 2);
    const float diameter = 4.0f * scale;
    for (const float dx : { -3.0f, 3.0f })
        for (const float dy : { -6.0f, 0.0f, 6.0f })
            g.fillEllipse (cx + dx * scale - diameter / 2.0f, cy + dy * scale - diameter / 2.0f, diameter, diameter);
}

void paintPlayGlyph (juce::Graphics& g, juce::Rectangle<int> area, bool visible, bool playing, int inset,
                     std::optional<juce::Colour> colour)
{
    if (! visible)
        return;
    // A 20 x 16 area with an inset of 3 leaves a 10 px square. Its stop bars are then 3.2 px wide
    // with 3.6 px between them. An inset that uses up the shorter side draws nothing.
    const int d = juce::jmin (area.getWidth(), area.getHeight()) - 2 * inset;
    if (d <= 0)
        return;
    const float left = (float) (area.getX() + area.getWidth() / 2 - d / 2);
    const float top = (float) (area.getY() + area.getHeight() / 2 - d / 2);
    const float side = (float) d;

    if (playing)
    {
        g.setColour (colour.value_or (Palette::accent));
        const float bar = 0.32f * side;
        g.fillRect (left, top, bar, side);
        g.fillRect (left + side - bar, top, bar, side);
        return;
    }
    g.setColour (colour.value_or (Palette::textMuted));
    fillTriangle (g, { left, top }, { left, top + side }, { left + side, top + side / 2.0f });
}

// The coordinates are those of a 24 px button times s, which comes from the width alone, so the
// area should be square. At 48 px, s is 2 and the triangle runs from 18 to 34 px. While active,
// hovering changes nothing.
void paintPlayButton (juce::Graphics& g, juce::Rectangle<int> area, bool active, bool hovered)
{
    const float s = (float) area.getWidth() / 24.0f;
    const float x = (float) area.getX(), y = (float) area.getY();
    g.setColour (active ? Palette::accentBright : hovered ? Palette::outlineStrong : Palette::surface);
    g.fillEllipse (area.toFloat());

    if (active)
    {
        g.setColour (Palette::onAccent);
        g.fillRect (x + 8.0f * s, y + 7.0f * s, 3.0f * s, 10.0f * s);
        g.fillRect (x + 13.0f * s, y + 7.0f * s, 3.0f * s, 10.0f * s);
        return;
    }
    g.setColour (Palette::text);
    fillTriangle (g, { x + 9.0f * s, y + 7.0f * s }, { x + 9.0f * s, y + 17.0f * s }, { x + 17.0f * s, y + 12.0f * s });
}

// Just the fractional part of the phase counts, so a steadily growing clock value can be passed
// in. A phase of 2.25 starts the arc at a quarter turn, three o'clock, and ends it at six. The
// fraction is taken in double before the cast to float, which keeps large phases smooth.
void paintBusyRing (juce::Graphics& g, juce::Point<float> centre, float radius, double phase)
{
    g.setColour (Palette::outline);
    g.drawEllipse (centre.x - radius, centre.y - radius, 2.0f * radius, 2.0f * radius, 2.0f);

    // The framework measures arcs clockwise from twelve o'clock, which is where a phase of
    // 0 starts.
    const auto start = (float) ((phase - std::trunc (phase)) * juce::MathConstants<double>::twoPi);
    juce::Path arc;
    arc.addCentredArc (centre.x, centre.y, radius, radius, 0.0f, start, start + juce::MathConstants<float>::halfPi, true);
    g.setColour (Palette::accent);
    g.strokePath (arc, juce::PathStrokeType (2.0f));
}
} // namespace ClipRowPainter
