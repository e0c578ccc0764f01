#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Overlays that darken a whole window and hold the keyboard until they close. */
namespace WindowOverlay
{
/** The top-level component of the window that `anyComponent` is in, or null when it is in
    none (a modal overlay needs a window to cover). */
juce::Component* windowOf (juce::Component* anyComponent);

/** Takes the overlay into the window over its whole area, in front, modal and focused; the
    framework deletes it once it leaves the modal state. */
void showModal (juce::Component& window, juce::Component* overlay);
} // namespace WindowOverlay
