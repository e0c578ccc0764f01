/*
 * Draws an arrangement in miniature by mapping ticks to x in proportion to the total length, and
 * rows to equal strips of the height. The layers go on in order: panel, bars, section marks, then
 * a translucent tint that leaves all of them visible beneath it.
 */
#include "UI/Pictures/MiniArrangement.h"

#include "UI/Theme/Palette.h"

#include <cmath>

namespace MiniArrangement
{
namespace
{
const juce::Colour barColour (0xFF7A8494);
constexpr float dimAlpha = 0.5f, playedAlpha = 0.18f;
constexpr int markHeight = 4, rowInset = 2;
} // namespace

void paint (juce::Graphics& g, juce::Rectangle<int> area, const MiniArrangementView& view,
            std::optional<double> playedFraction)
{
    g.setColour (Palette::inset);
    g.fillRoundedRectangle (area.toFloat(), 4.0f);
    // Both values are divisors below, so this check has to come before the scaling.
    if (view.lengthTicks < 1 || view.laneCount < 1)
        return;

    // Bars or marks that reach beyond the length are cut at the area's edge. The saved state gives
    // the caller its old clip region back on return.
    const juce::Graphics::ScopedSaveState saved (g);
    g.reduceClipRegion (area);

    const double length = (double) view.lengthTicks;
    const float x = (float) area.getX();
    const float w = (float) juce::jmax (area.getWidth(), 0);
    const float rowHeight = (float) juce::jmax (area.getHeight() - 2 * rowInset, 0) / (float) view.laneCount;
    const float barHeight = juce::jmax (rowHeight - 0.5f, 1.0f);
    for (const auto& bar : view.bars)
    {
        g.setColour (bar.dim ? barColour.withMultipliedAlpha (dimAlpha) : barColour);
        // With 1000 ticks over 200 px, a bar at 250 lasting 100 runs from 50 to 70 px. A zero or
        // negative length still shows as a 1 px sliver.
        const auto left = (float) ((double) bar.startTicks / length) * w + x;
        const auto end = bar.startTicks + juce::jmax (bar.lengthTicks, (std::int64_t) 0);
        const auto right = (float) ((double) end / length) * w + x;
        g.fillRect (juce::Rectangle<float> (left, (float) (area.getY() + rowInset) + (float) bar.row * rowHeight,
                                            juce::jmax (right - left, 1.0f), barHeight));
    }

    g.setColour (Palette::accentDeep);
    for (const auto mark : view.marks)
    {
        const auto left = (int) std::round ((double) mark / length * w + x);
        g.fillRect (left, area.getY(), 1, markHeight);
    }

    if (playedFraction.has_value())
    {
        const int played = (int) std::round (area.getWidth() * juce::jlimit (0.0, 1.0, *playedFraction));
        g.setColour (Palette::accent.withAlpha (playedAlpha));
        g.fillRect (area.getX(), area.getY(), juce::jmax (played, 0), area.getHeight());
    }
}
} // namespace MiniArrangement
