#pragma once

#include <juce_core/juce_core.h>

/** Makes sure the X server knows the window-manager atoms that the framework sets on every
    window. A desktop's window manager creates them; on a bare X server (Xvfb in tests and CI)
    they are missing, the framework passes atom 0 and Xlib ends the process. Call before the
    framework opens its display; the connection that holds the atoms stays open for the life
    of the process. Does nothing without a display or without libX11. */
void ensureWindowManagerAtoms();

/** Gives a window its UTF-8 title for the window manager (_NET_WM_NAME), which task lists and
    window pickers show, and the name of the machine it runs on (WM_CLIENT_MACHINE), which
    window lists show beside it. Does nothing without a display or without libX11. */
void nameWindowForWindowManager (void* nativeWindow, const juce::String& title);
