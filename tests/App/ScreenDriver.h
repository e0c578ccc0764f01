#pragma once

#include "AppTestSupport.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>
#include <string>
#include <vector>

namespace tonvik::test
{
/** Drives a display as a user does, through xdotool: the pointer, the keys and the windows
    the display shows, found by their titles. */
class ScreenDriver
{
public:
    explicit ScreenDriver (juce::String displayName);

    static bool available();

    /** Button 1 is the left one, 3 the right one. */
    void click (juce::Point<int> point, int times = 1, int button = 1);
    void moveTo (juce::Point<int> point);
    /** Turns the mouse wheel over the point: positive steps scroll down, negative up; with an
        xdotool modifier name ("shift", "ctrl") held while it turns. */
    void scroll (juce::Point<int> point, int steps, const juce::String& modifier = {});
    /** Types the text with that many milliseconds from one key to the next. */
    void type (const juce::String& text, int delayMs = 25);
    /** An xdotool key name, such as "Return", "Escape" or "ctrl+e". */
    void key (const juce::String& name);

    /** The screen area of the first window whose title is exactly `title`, once one is mapped
        within the time given. */
    std::optional<juce::Rectangle<int>> window (const juce::String& title, int timeoutMs = 10000) const;

    /** The old titles (WM_NAME) of the mapped top-level windows, menus and tooltips aside, that
        have no UTF-8 title for the window manager (_NET_WM_NAME), which task lists show. */
    juce::StringArray windowsWithoutTitle() const;

    /** The title of the window the keys go to; empty when none has them. */
    juce::String focusedWindow() const;

    /** Makes the atoms of the close request that a window manager would make, so that
        windows mapped afterwards take it (a bare Xvfb has none); before the program starts. */
    bool standInForTheWindowManager() const;

    /** Sends the first mapped window whose title is exactly `title` what a window manager
        sends when its close button is clicked; false when there is no such window. */
    bool requestClose (const juce::String& title) const;

private:
    bool run (std::vector<std::string> arguments, std::string* output = nullptr) const;
    /** The id of the first mapped window of that title, as xdotool names it; empty if none. */
    juce::String windowId (const juce::String& title) const;
    /** Runs one of the X tools on this display and gives its output, empty when it failed. */
    juce::String tool (std::vector<std::string> arguments) const;

    juce::String display;
};

/** The areas of solid buttons in the accent colour (resting or hovered) within `area`, in
    screen coordinates, top to bottom and then left to right. A thin line, an outline or an
    icon is not a button: the area must be mostly filled and at least of button size. */
std::vector<juce::Rectangle<int>> accentButtons (const juce::Image& shot, juce::Rectangle<int> area);

} // namespace tonvik::test
