#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace FocusCycle
{
/** Moves the keyboard focus by Tab to the next (or previous) focusable control inside
    `container`, wrapping at both ends, so that an overlay keeps Tab to itself. `container`
    must be a keyboard focus container. Returns false when it holds nothing focusable. */
bool tabWithin (juce::Component& container, bool forwards);
} // namespace FocusCycle
