/*
 * Builds the command table once and answers lookups from it. all() returns a reference to one
 * static vector and find() a pointer into it, so callers may keep either while the program runs.
 * Entries are tied to sections() by the exact section text: one whose section is missing there
 * would appear in the shortcut window under All alone.
 */
#include "App/ShortcutCommands.h"

namespace
{
// Entries of one section stay adjacent, because the shortcut window starts a heading wherever the
// section changes. Identifiers need not follow the order (29 and 30 stand in the middle), but 0 is
// taken as "no command". No default key occurs twice; on a reset, a shared one would go to the
// first command only.
std::vector<ShortcutCommands::Entry> buildTable()
{
    using K = juce::KeyPress;
    const auto cmd = juce::ModifierKeys::commandModifier;
    const auto shift = juce::ModifierKeys::shiftModifier;
    const auto key = [] (int keyCode, juce::ModifierKeys modifiers = {}) { return ShortcutCommands::key (keyCode, modifiers); };

    // Letters as upper-case characters, as the framework reports them with a modifier held.
    return {
        { 1, "Play / stop", "Playback", { key (K::spaceKey) } },
        { 2, "Stop all", "Playback", { key (K::spaceKey, shift) } },
        { 3, "Play while moving on / off", "Playback", { key ('P', cmd | shift) } },
        { 4, "Next row / down", "Navigation", { key (K::downKey) } },
        { 5, "Previous row / up", "Navigation", { key (K::upKey) } },
        { 6, "Move left", "Navigation", { key (K::leftKey) } },
        { 7, "Move right", "Navigation", { key (K::rightKey) } },
        { 8, "Open project", "Navigation", { key (K::returnKey) } },
        { 9, "Back to list", "Navigation", { key (K::escapeKey), key (K::upKey, cmd) } },
        { 29, "Select all projects", "Navigation", { key ('A', cmd) } },
        { 10, "Search", "Navigation", { key ('F', cmd) } },
        { 11, "Project library", "Navigation", { key ('1', cmd) } },
        { 30, "Plugins", "Navigation", { key ('2', cmd) } },
        { 12, "Filter studio", "Navigation", { key ('3', cmd) } },
        { 13, "Music DNA", "Navigation", { key ('4', cmd) } },
        { 14, "Previous tab in project", "Navigation", { key (K::leftKey, cmd | shift), key (K::tabKey, shift) } },
        { 15, "Next tab in project", "Navigation", { key (K::rightKey, cmd | shift), key (K::tabKey) } },
        { 16, "Add projects", "Project", { key ('O', cmd) } },
        { 17, "Favorite on / off", "Project", { key ('D', cmd) } },
        { 18, "Show in folder", "Project", { key ('R', cmd) } },
        { 19, "Open in DAW", "Project", { key ('O', cmd | shift) } },
        { 20, "Export", "Project", { key ('E', cmd) } },
        { 21, "Read this project again", "Project", { key ('R', cmd | shift) } },
        { 22, "Copy original path", "Project", { key ('C', cmd | shift) } },
        { 23, "Remove from library", "Project", { key (K::backspaceKey, cmd) } },
        { 24, "Zoom in", "View", { key (K::upKey, cmd | shift) } },
        { 25, "Zoom out", "View", { key (K::downKey, cmd | shift) } },
        { 26, "Zoom to fit", "View", { key ('F', cmd | shift) } },
        { 27, "Settings", "App", { key (',', cmd) } },
        { 28, "Show keyboard shortcuts", "App", { key ('K', cmd) } },
    };
}
} // namespace

const std::vector<ShortcutCommands::Entry>& ShortcutCommands::all()
{
    static const std::vector<Entry> table = buildTable();
    return table;
}

const ShortcutCommands::Entry* ShortcutCommands::find (int commandId)
{
    // Gives nullptr for 0 too, so the value for "no command" can be looked up without a check.
    for (const auto& entry : all())
        if (entry.commandId == commandId)
            return &entry;
    return nullptr;
}

const juce::StringArray& ShortcutCommands::sections()
{
    static const juce::StringArray names { "Playback", "Navigation", "Project", "View", "App" };
    return names;
}

juce::KeyPress ShortcutCommands::key (int keyCode, juce::ModifierKeys modifiers)
{
    // With a text character of 0, a default equals a key event of the same code and modifiers
    // whatever character that event carries.
    return juce::KeyPress (keyCode, modifiers, 0);
}
