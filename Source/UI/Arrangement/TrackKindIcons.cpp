/*
 * Builds each glyph as a path in a 14 x 14 space, turns its stroke into a fillable outline once,
 * and paints by filling that outline under a scale and a shift. The outlines are made at the first
 * paint and shared by later ones, so only colour and placement vary per call.
 */
#include "UI/Arrangement/TrackKindIcons.h"

#include <array>
#include <initializer_list>

namespace TrackKindIcons
{
namespace
{
juce::Path polyline (std::initializer_list<juce::Point<float>> points, bool closed)
{
    juce::Path path;
    bool first = true;
    for (const auto p : points)
    {
        if (first)
            path.startNewSubPath (p);
        else
            path.lineTo (p);
        first = false;
    }
    if (closed)
        path.closeSubPath();
    return path;
}

juce::Path glyphOf (TrackLaneKind kind)
{
    switch (kind)
    {
        case TrackLaneKind::Midi:
        {
            auto path = polyline ({ { 5.0f, 11.0f }, { 5.0f, 3.0f }, { 11.0f, 1.5f }, { 11.0f, 9.0f } }, false);
            path.addEllipse (2.1f, 9.5f, 3.0f, 3.0f);
            path.addEllipse (8.1f, 7.7f, 3.0f, 3.0f);
            return path;
        }
        case TrackLaneKind::Audio:
            return polyline ({ { 1.0f, 7.0f }, { 3.0f, 7.0f }, { 4.5f, 3.0f }, { 6.5f, 11.0f }, { 8.5f, 1.0f },
                               { 10.5f, 10.0f }, { 12.0f, 7.0f }, { 13.5f, 7.0f } }, false);
        case TrackLaneKind::Folder:
        default:
            return polyline ({ { 1.5f, 3.5f }, { 5.5f, 3.5f }, { 6.7f, 5.0f }, { 12.5f, 5.0f }, { 12.5f, 11.5f },
                               { 1.5f, 11.5f } }, true);
    }
}

/** The glyph's outline once stroked in its design space: every lane paints one, and stroking
    anew for each would cost more than filling. */
const juce::Path& strokedGlyphOf (TrackLaneKind kind)
{
    // The order of kinds fixes the array positions that the index below relies on; a new kind
    // needs an entry in both places and a larger array.
    static const auto stroked = []
    {
        std::array<juce::Path, 3> paths;
        const TrackLaneKind kinds[] = { TrackLaneKind::Midi, TrackLaneKind::Audio, TrackLaneKind::Folder };
        for (size_t i = 0; i < paths.size(); ++i)
            juce::PathStrokeType (1.4f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded)
                .createStrokedPath (paths[i], glyphOf (kinds[i]));
        return paths;
    }();
    // A kind other than MIDI or audio lands on the folder, as in glyphOf.
    return stroked[kind == TrackLaneKind::Midi ? 0 : (kind == TrackLaneKind::Audio ? 1 : 2)];
}
} // namespace

void paint (juce::Graphics& g, TrackLaneKind kind, juce::Rectangle<float> area, juce::Colour colour)
{
    if (area.getWidth() <= 0.0f)
        return;
    // Only the width sets the size: 28 px gives a scale of 2, and as the outline already contains
    // the stroke, its 1.4 line becomes 2.8 px thick. The height is not consulted.
    const float scale = area.getWidth() / 14.0f;
    g.setColour (colour);
    g.fillPath (strokedGlyphOf (kind), juce::AffineTransform::scale (scale).translated (area.getX(), area.getY()));
}
} // namespace TrackKindIcons
