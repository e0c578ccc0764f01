#pragma once

#include "Look/LookFrame.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace tonvik
{
/** The native window of an editor on the desktop: an X11 window id, 0 for none. */
using LookWindow = unsigned long;

/** Where an editor waits off screen: far outside every screen, where the X server still draws
    a redirected window. */
inline constexpr int lookOffScreenPosition = -30000;

/** Puts the editor on the desktop as a window without title bar that ignores mouse clicks and
    key presses, has the X server keep its picture (and its children's) in a pixmap of its own
    before it is first shown, places it off screen or centred on the screen and brings it to the
    front without taking the focus. 0 when it got no native window. */
LookWindow showLookEditor (juce::Component& editor, bool onScreen);

/** Centres the editor's window on the screen and brings it to the front without the focus. */
void moveLookWindowOnScreen (juce::Component& editor);

/** Takes the editor's window off the screen. */
void hideLookWindow (juce::Component& editor);

/** A capture of the window with its child windows, sampled. Off screen it needs the X server's
    Composite extension; without it the window is read as the screen shows it, which off screen
    gives an empty frame. */
LookFrame grabLookWindow (LookWindow window);

/** Readies Xlib before the framework opens its display: for threads (plugins draw from their
    own), and with errors ignored. Without an application object the framework installs no
    handler of its own, and Xlib's default one prints and ends the process on errors that a
    window without a window manager, or read while off screen, can cause. */
void prepareLookDisplay();
} // namespace tonvik
