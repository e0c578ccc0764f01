#pragma once

#include <juce_graphics/juce_graphics.h>

#include <optional>

namespace WindowPlacement
{
/** Where a window that remembers its place reopens: the saved top-left point while enough of
    the window (100 px of its width, 30 px of its height, or all of a smaller window) would lie
    on the screen area, otherwise centred on that area. */
juce::Point<int> position (std::optional<juce::Point<int>> saved, juce::Rectangle<int> window,
                           juce::Rectangle<int> screenArea);
} // namespace WindowPlacement
