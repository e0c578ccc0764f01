/*
 * Returns a window's top-left corner, either the saved one or one computed from the centre of the
 * area.
 */
#include "UI/Widgets/WindowPlacement.h"

namespace WindowPlacement
{
juce::Point<int> position (std::optional<juce::Point<int>> saved, juce::Rectangle<int> window,
                           juce::Rectangle<int> area)
{
    if (saved.has_value())
    {
        const int needWidth = juce::jmin (window.getWidth(), 100);
        const int needHeight = juce::jmin (window.getHeight(), 30);
        // In a 1920 by 1080 area at 0,0, an 800 by 600 window may have x up to 1820 and y up to
        // 1050.
        if (saved->x >= area.getX() && saved->y >= area.getY() && saved->x + needWidth <= area.getRight()
            && saved->y + needHeight <= area.getBottom())
            return *saved;
    }
    return { area.getX() + area.getWidth() / 2 - window.getWidth() / 2,
             area.getY() + area.getHeight() / 2 - window.getHeight() / 2 };
}
} // namespace WindowPlacement
