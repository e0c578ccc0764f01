#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A rectangle as the tool prints it: [x, y, width, height]. */
inline juce::var boundsOf (juce::Rectangle<int> r)
{
    return juce::Array<juce::var> { r.getX(), r.getY(), r.getWidth(), r.getHeight() };
}
