#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

/** The one table of the main window's keyboard commands: a fixed identifier, an English
    name (translated where shown), a section and the default keys of each. Identifiers never
    change; the stored keys of the user refer to them. "Cmd" in the program's words is the
    command modifier, which is Ctrl here.
*/
struct ShortcutCommands
{
    struct Entry
    {
        int commandId = 0;
        juce::String name;
        juce::String section;
        juce::Array<juce::KeyPress> defaultKeys;
    };

    /** The commands in table order, which the command manager and the shortcut window keep.
        Built once on first use; lives until the process ends. */
    static const std::vector<Entry>& all();

    /** The entry with that identifier, or nullptr. */
    static const Entry* find (int commandId);

    /** "Playback", "Navigation", "Project", "View", "App". */
    static const juce::StringArray& sections();

    /** A key press with no text character. */
    static juce::KeyPress key (int keyCode, juce::ModifierKeys modifiers = {});
};
