#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>

/** Gives every window of the program its UTF-8 title for the window manager (_NET_WM_NAME),
    the framework's own too (file choosers, alert windows), and again whenever a title
    changes: the framework sets only the old WM_NAME, which task lists and wmctrl do not show.
    The framework tells no one when it opens a window, so the desktop's windows are looked at
    a few times a second. Message thread only. */
class WindowNames final : private juce::Timer
{
public:
    static constexpr int checkEveryMs = 200;

    WindowNames();
    ~WindowNames() override;

private:
    void timerCallback() override;

    std::map<void*, juce::String> named;

    JUCE_DECLARE_NON_COPYABLE (WindowNames)
};
