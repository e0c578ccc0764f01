/*
 * Works an X display from outside the program under test and reads back what it shows. Pointer,
 * key and title lookups each start an xdotool process, the check for missing titles reads the text
 * of xwininfo and xprop, and close requests go to the server through Xlib. Most lookups start from
 * windowId, which window() repeats until a deadline. Pointer and key actions report no failure, so
 * a test has to check their effect on the screen. accentButtons needs no display: it finds filled
 * accent areas in a screenshot.
 */
#include "ScreenDriver.h"

#include "Support/MessagePump.h"

#include <algorithm>
#include <deque>

#include <X11/Xlib.h>

namespace tonvik::test
{
namespace
{
// One fixed path for both available() and run(), so the search path plays no part.
const char* const xdotool = "/usr/bin/xdotool";

// #FF8C00 is 255, 140, 0 and #FFA12E is 255, 161, 46; the limits hold both with some room for
// shades in between.
bool isAccent (juce::Colour colour)
{
    // The accent from rest through hover to its brighter form (#FF8C00 to #FFA12E).
    return colour.getRed() >= 240 && colour.getGreen() >= 128 && colour.getGreen() <= 170 && colour.getBlue() <= 60;
}
} // namespace

ScreenDriver::ScreenDriver (juce::String displayName) : display (std::move (displayName)) {}

bool ScreenDriver::available()
{
    return juce::File (xdotool).existsAsFile();
}

// Takes the arguments without the program name. The output is filled even when the command fails,
// so callers must look at the result first.
bool ScreenDriver::run (std::vector<std::string> arguments, std::string* output) const
{
    arguments.insert (arguments.begin(), xdotool);
    SpawnedProgram program (arguments, { { "DISPLAY", display.toStdString() } });
    // The exit code is asked for only once the program has ended within 20 seconds.
    const bool done = program.waitForExit (20000) && program.exitCode() == 0;
    if (output != nullptr)
        *output = program.standardOutput();
    return done;
}

void ScreenDriver::moveTo (juce::Point<int> point)
{
    run ({ "mousemove", std::to_string (point.x), std::to_string (point.y) });
}

void ScreenDriver::click (juce::Point<int> point, int times, int button)
{
    moveTo (point);
    // A settled pointer first: the program sees the move before the press, as with a hand.
    pumpMessagesFor (150);
    // Repeated presses go in one command, 80 ms apart, so a double click is not stretched by
    // starting a second process.
    run ({ "click", "--repeat", std::to_string (times), "--delay", "80", std::to_string (button) });
}

void ScreenDriver::scroll (juce::Point<int> point, int steps, const juce::String& modifier)
{
    // Zero steps leave even the pointer where it is.
    if (steps == 0)
        return;
    moveTo (point);
    pumpMessagesFor (150);
    std::vector<std::string> arguments;
    if (modifier.isNotEmpty())
        arguments = { "keydown", modifier.toStdString() };
    // X reports the wheel as buttons: 4 is up, 5 is down. Modifier and turns form one command, so
    // the key is released by the same process: -3 steps with "ctrl" become "keydown ctrl click
    // --repeat 3 --delay 60 4 keyup ctrl".
    arguments.insert (arguments.end(), { "click", "--repeat", std::to_string (std::abs (steps)), "--delay", "60", steps > 0 ? "5" : "4" });
    if (modifier.isNotEmpty())
        arguments.insert (arguments.end(), { "keyup", modifier.toStdString() });
    run (std::move (arguments));
}

void ScreenDriver::type (const juce::String& text, int delayMs)
{
    // Typing counts against the 20 seconds in run(): at 25 ms a key that is room for fewer than
    // 800 characters.
    run ({ "type", "--delay", std::to_string (delayMs), text.toStdString() });
}

void ScreenDriver::key (const juce::String& name)
{
    run ({ "key", name.toStdString() });
}

juce::String ScreenDriver::windowId (const juce::String& title) const
{
    // xdotool reads the name as a regular expression. The anchors keep "Settings" from matching
    // "Settings - Audio", and "a.b" becomes "^a\.b$". Only dots are escaped, so titles should hold
    // no other pattern signs.
    const auto pattern = "^" + title.replace (".", "\\.") + "$";
    std::string found;
    if (! run ({ "search", "--onlyvisible", "--name", pattern.toStdString() }, &found))
        return {};
    // xdotool prints one id per line; joined with spaces, "11" and "22" become "11 22" and the
    // first is taken. A single id has no space and stays whole.
    return juce::StringArray::fromLines (juce::String (found)).joinIntoString (" ").trim().upToFirstOccurrenceOf (" ", false, false);
}

std::optional<juce::Rectangle<int>> ScreenDriver::window (const juce::String& title, int timeoutMs) const
{
    const auto until = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMs;
    // Looks at least once, even with a timeout of 0.
    do
    {
        {
            const auto id = windowId (title);
            std::string geometry;
            // The window can vanish between the two commands; the geometry call then fails and the
            // loop tries again.
            if (id.isNotEmpty() && run ({ "getwindowgeometry", "--shell", id.toStdString() }, &geometry))
            {
                juce::StringPairArray values;
                // The lines have the form WIDTH=640. Filing them by key makes their order and any
                // further lines irrelevant.
                for (const auto& line : juce::StringArray::fromLines (juce::String (geometry)))
                    values.set (line.upToFirstOccurrenceOf ("=", false, false), line.fromFirstOccurrenceOf ("=", false, false));
                return juce::Rectangle<int> (values["X"].getIntValue(), values["Y"].getIntValue(), values["WIDTH"].getIntValue(),
                                             values["HEIGHT"].getIntValue());
            }
        }
        // Pumps instead of sleeping, so that this process can go on handling its own messages
        // meanwhile.
        pumpMessagesFor (200);
    } while (juce::Time::getMillisecondCounter() < until);
    return std::nullopt;
}

bool ScreenDriver::standInForTheWindowManager() const
{
    auto* connection = XOpenDisplay (display.toRawUTF8());
    if (connection == nullptr)
        return false;
    // The server keeps atoms once made (the walks' Xvfb does not reset), so the connection may go.
    for (const char* atom : { "WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "WM_STATE", "WM_CHANGE_STATE", "_NET_WM_PING",
                              "_NET_WM_WINDOW_TYPE", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN" })
        XInternAtom (connection, atom, False);
    // False in the calls above makes the server create an atom it lacks. The round trip here has
    // all requests handled before the connection closes.
    XSync (connection, False);
    XCloseDisplay (connection);
    return true;
}

bool ScreenDriver::requestClose (const juce::String& title) const
{
    const auto id = windowId (title);
    if (id.isEmpty())
        return false;
    auto* connection = XOpenDisplay (display.toRawUTF8());
    if (connection == nullptr)
        return false;
    XEvent event {};
    event.xclient.type = ClientMessage;
    // xdotool prints ids as decimal numbers, which is what getLargeIntValue reads.
    event.xclient.window = (Window) id.getLargeIntValue();
    event.xclient.message_type = XInternAtom (connection, "WM_PROTOCOLS", False);
    // Format 32 means the data is read as the longs in data.l.
    event.xclient.format = 32;
    event.xclient.data.l[0] = (long) XInternAtom (connection, "WM_DELETE_WINDOW", False);
    event.xclient.data.l[1] = CurrentTime;
    // With no event mask the server hands the event to the client that created the window. Success
    // means that the event was sent, not that the window has closed.
    const bool sent = XSendEvent (connection, event.xclient.window, False, NoEventMask, &event) != 0;
    XSync (connection, False);
    XCloseDisplay (connection);
    return sent;
}

juce::String ScreenDriver::focusedWindow() const
{
    std::string name;
    // The first command leaves the focused window on xdotool's stack, and the second names that
    // window.
    return run ({ "getwindowfocus", "getwindowname" }, &name) ? juce::String::fromUTF8 (name.c_str()).trim() : juce::String();
}

juce::String ScreenDriver::tool (std::vector<std::string> arguments) const
{
    // The first argument is the program, so the display goes right behind it: "xwininfo -display
    // :1 -root -children". The list must not be empty.
    arguments.insert (arguments.begin() + 1, { "-display", display.toStdString() });
    SpawnedProgram program (arguments);
    return program.waitForExit (20000) && program.exitCode() == 0 ? juce::String::fromUTF8 (program.standardOutput().c_str())
                                                                   : juce::String();
}

juce::StringArray ScreenDriver::windowsWithoutTitle() const
{
    juce::StringArray untitled;
    for (const auto& line : juce::StringArray::fromLines (tool ({ "xwininfo", "-root", "-children" })))
    {
        // "     0x400005 "Settings": ("Tonvik" "Tonvik")  640x480+0+0  +0+0"
        const auto id = line.trim().upToFirstOccurrenceOf (" ", false, false);
        // Heading lines of the listing do not begin with an id and drop out here.
        if (! id.startsWith ("0x"))
            continue;
        const auto facts = tool ({ "xwininfo", "-id", id.toStdString() });
        // A window that closed since the listing gives empty facts and is skipped as not viewable.
        if (! facts.contains ("IsViewable") || facts.contains ("Override Redirect State: yes"))
            continue;
        const auto name = tool ({ "xprop", "-id", id.toStdString(), "_NET_WM_NAME" });
        // xprop prints "=" before the value of a property that is set and none when it is not
        // found. An entry reads "Settings (0x400005)".
        if (! name.contains ("="))
            untitled.add (line.fromFirstOccurrenceOf ("\"", false, false).upToFirstOccurrenceOf ("\"", false, false) + " (" + id + ")");
    }
    return untitled;
}

std::vector<juce::Rectangle<int>> accentButtons (const juce::Image& shot, juce::Rectangle<int> area)
{
    // Clipping keeps every pixel read inside the image; an area wholly outside it gives an empty
    // list.
    area = area.getIntersection (shot.getBounds());
    const int width = area.getWidth(), height = area.getHeight();
    // 0 is another colour, 1 an accent pixel not yet visited, 2 one already taken into an area.
    std::vector<char> accent ((size_t) std::max (0, width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            accent[(size_t) (y * width + x)] = isAccent (shot.getPixelAt (area.getX() + x, area.getY() + y)) ? 1 : 0;

    std::vector<juce::Rectangle<int>> buttons;
    std::deque<int> queue;
    for (int start = 0; start < width * height; ++start)
    {
        if (accent[(size_t) start] != 1)
            continue;
        int left = width, top = height, right = -1, bottom = -1, count = 0;
        // Pixels are marked when queued, not when taken out, so each enters the queue once and
        // `count` stays exact.
        accent[(size_t) start] = 2;
        queue.push_back (start);
        while (! queue.empty())
        {
            const int at = queue.front();
            queue.pop_front();
            const int x = at % width, y = at / width;
            ++count;
            left = std::min (left, x);
            right = std::max (right, x);
            top = std::min (top, y);
            bottom = std::max (bottom, y);
            // Only the four direct neighbours join, so areas that touch at a corner stay separate.
            for (const auto& [dx, dy] : { std::pair { 1, 0 }, { -1, 0 }, { 0, 1 }, { 0, -1 } })
            {
                const int nx = x + dx, ny = y + dy;
                // The bounds come before the index: nx equal to width would otherwise read the
                // first pixel of the next row.
                if (nx >= 0 && ny >= 0 && nx < width && ny < height && accent[(size_t) (ny * width + nx)] == 1)
                {
                    accent[(size_t) (ny * width + nx)] = 2;
                    queue.push_back (ny * width + nx);
                }
            }
        }
        // Both edges are inclusive, hence the + 1: in an area starting at x 100, left 10 and right
        // 89 give x 110 and width 80. For the fill test below, a 100 by 30 box needs 1500 accent
        // pixels, while a 2-pixel outline of that size has 504.
        const juce::Rectangle<int> box (area.getX() + left, area.getY() + top, right - left + 1, bottom - top + 1);
        // Dark caption letters take a share of a filled button; an outline or a line takes almost none.
        if (box.getWidth() >= 40 && box.getHeight() >= 18 && box.getHeight() <= 60
            && count >= box.getWidth() * box.getHeight() / 2)
            buttons.push_back (box);
    }
    // Areas were found by their first pixel in reading order, which on a rounded shape is not the
    // corner of its box, so they are sorted by the box itself. A box one pixel higher comes first
    // whatever its x.
    std::sort (buttons.begin(), buttons.end(), [] (const auto& a, const auto& b)
               { return a.getY() != b.getY() ? a.getY() < b.getY() : a.getX() < b.getX(); });
    return buttons;
}

} // namespace tonvik::test
