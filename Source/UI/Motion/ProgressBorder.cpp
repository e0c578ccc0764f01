/*
 * Builds a partial outline of a rounded rectangle by sampling points along its perimeter.
 * borderPieces splits the border into five lines and four quarter arcs, in drawing order;
 * progressBorderPath walks them by distance and joins the samples, and paintProgressBorder strokes
 * the result. The top edge is two pieces because the walk starts and ends at its middle.
 */
#include "UI/Motion/ProgressBorder.h"

#include <array>
#include <cmath>

namespace
{
struct Piece
{
    bool arc = false;
    juce::Point<double> from, to; // a line's end points
    juce::Point<double> centre;   // an arc's centre
    double startAngle = 0.0;      // 0 points up, growing clockwise
    double length = 0.0;
};

constexpr double halfPi = juce::MathConstants<double>::halfPi;

Piece line (juce::Point<double> from, juce::Point<double> to)
{
    Piece p;
    p.from = from;
    p.to = to;
    p.length = from.getDistanceFrom (to);
    return p;
}

Piece arc (juce::Point<double> centre, double startAngle, double radius)
{
    Piece p;
    p.arc = true;
    p.centre = centre;
    p.startAngle = startAngle;
    // A quarter of the circumference. The radius is not stored; the sampling loop recovers it by
    // dividing the length by halfPi again.
    p.length = radius * halfPi;
    return p;
}

// Clockwise from the middle of the top edge, so that progress starts where the eye expects.
std::array<Piece, 9> borderPieces (juce::Rectangle<double> r, double radius)
{
    const double left = r.getX(), top = r.getY(), right = r.getRight(), bottom = r.getBottom();
    const double cx = r.getCentreX();
    return { line ({ cx, top }, { right - radius, top }),
             arc ({ right - radius, top + radius }, 0.0, radius),
             line ({ right, top + radius }, { right, bottom - radius }),
             arc ({ right - radius, bottom - radius }, halfPi, radius),
             line ({ right - radius, bottom }, { left + radius, bottom }),
             arc ({ left + radius, bottom - radius }, 2.0 * halfPi, radius),
             line ({ left, bottom - radius }, { left, top + radius }),
             arc ({ left + radius, top + radius }, 3.0 * halfPi, radius),
             line ({ left + radius, top }, { cx, top }) };
}
} // namespace

juce::Path progressBorderPath (juce::Rectangle<float> area, float cornerRadius, double start, double end)
{
    const auto r = area.toDouble();
    // The lower limit matters too: paintProgressBorder can pass a negative radius when the stroke
    // is thick and the corner small.
    const double radius = juce::jmax (0.0, juce::jmin ((double) cornerRadius, r.getWidth() / 2.0, r.getHeight() / 2.0));
    const auto pieces = borderPieces (r, radius);

    double perimeter = 0.0;
    for (const auto& p : pieces)
        perimeter += p.length;
    const double span = juce::jlimit (0.0, 1.0, end - start);

    juce::Path path;
    if (span <= 0.0 || perimeter <= 0.0)
        return path;

    // About two points per pixel of length.
    const int steps = juce::jmax (2, (int) std::ceil (span * perimeter * 2.0));
    const double offset = start < 0.0 ? 0.0 : start - std::floor (start);

    for (int i = 0; i <= steps; ++i)
    {
        // The modulus carries a stretch over the seam: from 0.9 to 1.2 the last sample lands at
        // 0.2 of the perimeter. For a full turn from 0 it lands at distance 0, on the first point,
        // which closes the outline.
        double distance = std::fmod ((i * span / steps + offset) * perimeter, perimeter);
        size_t index = 0;
        // Uses up whole pieces until the remaining distance falls inside one. The walk never
        // leaves the last piece, so a rounding remainder ends there and is limited by t below.
        while (index + 1 < pieces.size() && distance > pieces[index].length)
            distance -= pieces[index++].length;

        const auto& piece = pieces[index];
        // With a radius of 0 the arcs have no length, so this also avoids dividing by zero.
        const double t = piece.length > 0.0 ? juce::jlimit (0.0, 1.0, distance / piece.length) : 0.0;
        juce::Point<double> point;
        if (piece.arc)
        {
            const double angle = piece.startAngle + t * halfPi;
            const double rad = piece.length / halfPi;
            // Angle 0 points up and y grows downwards, hence sine for x and a subtracted cosine
            // for y.
            point = { piece.centre.x + rad * std::sin (angle), piece.centre.y - rad * std::cos (angle) };
        }
        else
        {
            point = piece.from + (piece.to - piece.from) * t;
        }

        if (i == 0)
            path.startNewSubPath (point.toFloat());
        else
            path.lineTo (point.toFloat());
    }
    return path;
}

void paintProgressBorder (juce::Graphics& g, juce::Rectangle<float> area, float cornerRadius, double start, double end,
                          juce::Colour colour, float thickness)
{
    const float half = thickness / 2.0f;
    const juce::Rectangle<float> inner (area.getX() + half, area.getY() + half, juce::jmax (0.0f, area.getWidth() - thickness),
                                        juce::jmax (0.0f, area.getHeight() - thickness));
    // The path runs along the middle of the stroke, so its radius shrinks by half the thickness:
    // for a 6 px corner and a 2 px line it is 5, and the outer edge still curves with 6.
    const auto path = progressBorderPath (inner, cornerRadius - half, start, end);
    if (path.isEmpty())
        return;
    g.setColour (colour);
    g.strokePath (path, juce::PathStrokeType (thickness, juce::PathStrokeType::curved, juce::PathStrokeType::butt));
}
