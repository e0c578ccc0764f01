#include "UI/Pictures/ClipRowPainter.h"

#include "UI/Look/Palette.h"

namespace ClipRowPainter
{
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
} // namespace ClipRowPainter
