/*
 * Checks the table of shortcut commands row by row, then checks how changed keys pass through the
 * library's config and back. The table reaches a juce::ApplicationCommandManager through a small
 * command target, and the store loads into and saves from that manager's key mapping set. The
 * store tests each open their own library and wait for a write to land before they read the text
 * again. A second manager plays the next start of the program, so only stored text can carry a
 * change over to it.
 */
#include "AppTestSupport.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"

#include "App/ShortcutCommands.h"
#include "App/ShortcutStore.h"

#include <gtest/gtest.h>

#include <set>

namespace
{
// Registers the table as the command target of the main window does.
struct TableTarget final : juce::ApplicationCommandTarget
{
    // Ends the chain of targets, so a search for a command handler goes no further than this one.
    ApplicationCommandTarget* getNextCommandTarget() override { return nullptr; }
    void getAllCommands (juce::Array<juce::CommandID>& ids) override
    {
        for (const auto& entry : ShortcutCommands::all())
            ids.add (entry.commandId);
    }
    void getCommandInfo (juce::CommandID id, juce::ApplicationCommandInfo& info) override
    {
        // An id that the table lacks leaves info as it came in.
        if (const auto* entry = ShortcutCommands::find (id))
        {
            info.setInfo (entry->name, entry->name, entry->section, 0);
            // JUCE takes its defaults from these keypresses. A reset restores them, and a save of
            // differences compares the current keys with them.
            for (const auto& key : entry->defaultKeys)
                info.addDefaultKeypress (key.getKeyCode(), key.getModifiers());
        }
    }
    // Reports the command as handled without doing anything. The tests look at key mappings and
    // invoke no command.
    bool perform (const InvocationInfo&) override { return true; }
};

// A manager with the whole table registered, independent of other instances.
struct Commands
{
    // Registering also gives each command its default keys, so a fresh instance has them before
    // ShortcutStore::load runs.
    Commands() { manager.registerAllCommandsForTarget (&target); }
    TableTarget target;
    juce::ApplicationCommandManager manager;
    // The set belongs to the manager, so the reference is valid only as long as this object.
    juce::KeyPressMappingSet& keys() { return *manager.getKeyMappings(); }
};

// Cmd on macOS and Ctrl elsewhere, so one expected table serves each platform.
const auto cmd = juce::ModifierKeys::commandModifier;
const auto shift = juce::ModifierKeys::shiftModifier;
} // namespace

// Rows are compared by position, so their order counts too. It is not the order of the ids: 29
// stands after 9, and 30 after 11.
TEST (ShortcutCommands, TableHoldsEveryCommandWithItsSectionAndDefaultKeys)
{
    using K = juce::KeyPress;
    // Takes the modifiers as an int because joining two flags with | gives an int.
    const auto key = [] (int code, int modifiers = 0) { return ShortcutCommands::key (code, juce::ModifierKeys (modifiers)); };
    struct Row
    {
        int id;
        const char* name;
        const char* section;
        juce::Array<K> keys;
    };
    const std::vector<Row> expected {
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

    const auto& table = ShortcutCommands::all();
    // Must stop the test on a mismatch, since the loop runs to the table's size and would read
    // past the end of a shorter expected list.
    ASSERT_EQ (table.size(), expected.size());
    for (size_t i = 0; i < table.size(); ++i)
    {
        EXPECT_EQ (table[i].commandId, expected[i].id) << "row " << i;
        EXPECT_EQ (table[i].name, expected[i].name) << "row " << i;
        EXPECT_EQ (table[i].section, expected[i].section) << expected[i].name;
        EXPECT_EQ (table[i].defaultKeys, expected[i].keys) << expected[i].name;
        // KeyPress equality lets a text character of 0 match any other, so the comparison above
        // can't notice a stray character. This checks it separately.
        for (const auto& k : table[i].defaultKeys)
            EXPECT_EQ (k.getTextCharacter(), 0) << expected[i].name;
    }
    EXPECT_EQ (ShortcutCommands::sections(), juce::StringArray ({ "Playback", "Navigation", "Project", "View", "App" }));
    EXPECT_EQ (&ShortcutCommands::all(), &table) << "built once";

    // Id 29 stands in the tenth row, so a lookup that took the id for a position would return
    // another row.
    ASSERT_NE (ShortcutCommands::find (29), nullptr);
    EXPECT_EQ (ShortcutCommands::find (29)->name, "Select all projects");
    // The ids run from 1 to 30, so 0 and 31 lie just outside on either side.
    for (const int absent : { 0, 31, -1, 1000 })
        EXPECT_EQ (ShortcutCommands::find (absent), nullptr) << absent;
}

TEST (ShortcutStore, StoresOnlyTheDifferencesAndRestoresThem)
{
    tonvik::test::OpenLibrary lib;
    {
        // Lives only inside this block, so the manager with the changed keys is gone before the
        // stored text is loaded again.
        Commands commands;
        ShortcutStore::load (commands.keys(), lib.config);
        EXPECT_TRUE (commands.keys().containsMapping (9, ShortcutCommands::key (juce::KeyPress::escapeKey)));

        ShortcutStore::save (commands.keys(), lib.config);
        ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
        const auto stored = juce::parseXML (lib.config.readText ("shortcuts"));
        ASSERT_NE (stored, nullptr);
        EXPECT_TRUE (stored->hasTagName ("KEYMAPPINGS"));
        EXPECT_EQ (stored->getNumChildElements(), 0) << "no changes, no children";

        // The 0 is a position in the command's list of keys. Command 9 has escape first and up
        // with the command modifier second, so this takes away escape alone.
        commands.keys().removeKeyPress (9, 0);
        ShortcutStore::save (commands.keys(), lib.config);
        ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
    }

    const auto text = lib.config.readText ("shortcuts");
    EXPECT_FALSE (text.containsAnyOf ("\r\n")) << "one line";
    const auto stored = juce::parseXML (text);
    ASSERT_NE (stored, nullptr);
    // One removed key gives one child. The other keys still match their defaults and are left out.
    ASSERT_EQ (stored->getNumChildElements(), 1);
    EXPECT_TRUE (stored->getChildElement (0)->hasTagName ("UNMAPPING"));

    Commands restarted;
    ShortcutStore::load (restarted.keys(), lib.config);
    EXPECT_FALSE (restarted.keys().containsMapping (9, ShortcutCommands::key (juce::KeyPress::escapeKey)));
    // The command's second key and the keys of other commands must survive, since the stored text
    // only takes escape away from the defaults.
    EXPECT_TRUE (restarted.keys().containsMapping (9, ShortcutCommands::key (juce::KeyPress::upKey, cmd)));
    EXPECT_TRUE (restarted.keys().containsMapping (1, ShortcutCommands::key (juce::KeyPress::spaceKey)));
}

TEST (ShortcutStore, UnreadableKeysFallBackToTheDefaultsWithOneLogLine)
{
    tonvik::test::OpenLibrary lib;
    // The first text fails to parse. The second parses, but its root is not KEYMAPPINGS. Both must
    // end the same way.
    for (const char* stored : { "this is not XML", "<SOMETHINGELSE/>" })
    {
        lib.config.writeText ("shortcuts", stored);
        ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));

        // Made anew for each text, so the exact comparison below sees the lines of one load and
        // fails on a second line.
        tonvik::test::LogCapture log;
        Commands commands;
        // Takes away the only key of command 1 first. Finding it after the load proves that the
        // defaults were put back, not just left alone.
        commands.keys().removeKeyPress (1, 0);
        ShortcutStore::load (commands.keys(), lib.config);
        EXPECT_TRUE (commands.keys().containsMapping (1, ShortcutCommands::key (juce::KeyPress::spaceKey))) << stored;
        EXPECT_EQ (log.lines(), juce::StringArray ({ "Shortcuts | saved keys not readable, defaults in use" })) << stored;
    }
}

TEST (ShortcutStore, PlayWhileMovingIsOnOnlyForOne)
{
    tonvik::test::OpenLibrary lib;
    EXPECT_FALSE (ShortcutStore::autoplay (lib.config));
    // Of the texts tried, just "1" switches it on; a word such as "yes" does not count.
    for (const auto& [stored, on] : std::vector<std::pair<const char*, bool>> { { "1", true }, { "yes", false }, { "0", false }, { "", false } })
    {
        lib.config.writeText ("shortcuts_autoplay", stored);
        ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
        EXPECT_EQ (ShortcutStore::autoplay (lib.config), on) << stored;
    }

    ShortcutStore::saveAutoplay (lib.config, true);
    ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
    EXPECT_EQ (lib.config.readText ("shortcuts_autoplay"), "1");
    ShortcutStore::saveAutoplay (lib.config, false);
    ASSERT_TRUE (tonvik::test::waitUntilWritten (lib.library));
    EXPECT_EQ (lib.config.readText ("shortcuts_autoplay"), "");
}
