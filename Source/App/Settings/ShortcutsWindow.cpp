/*
 * Shows the commands of ShortcutCommands with their keys and edits those keys directly in a
 * juce::KeyPressMappingSet, held by reference, which must outlive the window. A list event carries
 * a row number, which commandAt() turns into a command through rowIds; the handler then edits the
 * set, calls changed() and ends in rebuild(), which fills rows and rowIds afresh. A key that
 * another command holds changes nothing at first: record() keeps it in the notice fields until
 * onReplace moves it or onCancel drops it.
 */
#include "App/Settings/ShortcutsWindow.h"

#include "App/ShortcutCommands.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"
#include "ViewModel/ShownNumber.h"

namespace
{
// juce::KeyPress compares a text character of 0 as equal to any other, so a recorded key matches a
// default that carries none.
bool holds (const juce::Array<juce::KeyPress>& keys, const juce::KeyPress& key)
{
    return keys.contains (key);
}

/** Gives back each default key of the commands that no command holds now, in order. */
void restoreDefaults (juce::KeyPressMappingSet& mappings, const std::vector<int>& ids)
{
    // The check is needed because addKeyPress() does not take a key away from another command. A
    // default in use elsewhere is left out, and unknown identifiers are passed over.
    for (int id : ids)
        if (const auto* entry = ShortcutCommands::find (id))
            for (const auto& key : entry->defaultKeys)
                if (mappings.findCommandForKeyPress (key) == 0)
                    mappings.addKeyPress (id, key);
}
// The framework names keys and modifiers in English ("ctrl + cursor down"): each name is shown
// in the user's language, the characters of other keys ("A", "F5", "+") as they are.
juce::String shownKeyName (const juce::String& name)
{
    if (name == "ctrl") return TRANS ("ctrl");
    if (name == "shift") return TRANS ("shift");
    if (name == "alt") return TRANS ("alt");
    if (name == "return") return TRANS ("return");
    if (name == "backspace") return TRANS ("backspace");
    if (name == "cursor left") return TRANS ("cursor left");
    if (name == "cursor right") return TRANS ("cursor right");
    if (name == "cursor up") return TRANS ("cursor up");
    if (name == "cursor down") return TRANS ("cursor down");
    if (name == "page up") return TRANS ("page up");
    if (name == "page down") return TRANS ("page down");
    if (name == "home") return TRANS ("home");
    if (name == "end") return TRANS ("end");
    if (name == "delete") return TRANS ("delete");
    if (name == "insert") return TRANS ("insert");
    if (name == "tab") return TRANS ("tab");
    if (name == "play") return TRANS ("play");
    if (name == "stop") return TRANS ("stop");
    if (name == "fast forward") return TRANS ("fast forward");
    if (name == "rewind") return TRANS ("rewind");
    if (name.startsWith ("numpad "))
        return TRANS ("numpad KEY").replace ("KEY", shownKeyName (name.fromFirstOccurrenceOf (" ", false, false)));
    return name;
}

// Translates a description part by part: "ctrl + +" splits at index 4 into "ctrl" and "+", since
// the last "+" has no space after it, and is joined again with the same separator.
juce::String shownKeyNames (const juce::String& description)
{
    // Split at the framework's " + " only: the "+" key names itself with the same character.
    juce::StringArray names;
    for (int from = 0;;)
    {
        const int at = description.indexOf (from, " + ");
        names.add (description.substring (from, at < 0 ? description.length() : at));
        if (at < 0)
            break;
        from = at + 3;
    }
    for (auto& name : names)
        name = shownKeyName (name);
    return names.joinIntoString (" + ");
}
} // namespace

ShortcutsWindow::Body::Body (juce::KeyPressMappingSet& set, std::function<void()> changedCallback)
    : mappings (set), onChanged (std::move (changedCallback)),
      resetSectionButton (TRANS ("Reset section"), TonvikButton::Tier::Secondary),
      resetAllButton (TRANS ("Reset all"), TonvikButton::Tier::Secondary), doneButton (TRANS ("Done"), TonvikButton::Tier::Primary)
{
    // The sidebar starts with All, so a selection k above 0 means sections()[k - 1] wherever it is
    // read. Names and counts are filled in step: All shows 30, Playback 3.
    juce::StringArray entries { TRANS ("All") }, values { ShownNumber::count ((std::int64_t) ShortcutCommands::all().size()) };
    for (const auto& section : ShortcutCommands::sections())
    {
        entries.add (TRANS (section));
        int count = 0;
        for (const auto& entry : ShortcutCommands::all())
            count += entry.section == section ? 1 : 0;
        values.add (ShownNumber::count (count));
    }
    sidebar.setItems (entries);
    sidebar.setValues (values);
    sidebar.onSelect = [this] (int)
    {
        clearNotice();
        rebuild();
    };

    searchField.setTextToShowWhenEmpty (TRANS ("Search"), Palette::textFaint);
    searchField.onTextChange = [this] { rebuild(); };

    list.onRecord = [this] (int row, int slot, const juce::KeyPress& key) { record (row, slot, key); };
    list.onRemove = [this] (int row, int slot)
    {
        const int id = commandAt (row);
        const auto keys = mappings.getKeyPressesAssignedToCommand (id);
        // A heading row gives id 0 and an empty column a slot past the keys; neither may reach the
        // set.
        if (id != 0 && juce::isPositiveAndBelow (slot, keys.size()))
        {
            mappings.removeKeyPress (id, slot);
            changed();
        }
        rebuild();
    };
    list.onReset = [this] (int row)
    {
        const int id = commandAt (row);
        clearNotice();
        if (id != 0)
        {
            // The command's own keys go first, so that its defaults come back in table order. A
            // default that another command has taken stays there, and this row ends with fewer
            // keys.
            mappings.clearAllKeyPresses (id);
            restoreDefaults (mappings, { id });
            changed();
        }
        rebuild();
    };
    list.onReplace = [this] (int)
    {
        if (noticeCommand != 0)
        {
            // The key leaves its holder before assign() adds it, or both commands would hold it.
            // The notice is cleared afterwards because assign() still reads its fields.
            mappings.removeKeyPress (noticeKey);
            assign (noticeCommand, noticeSlot, noticeKey);
            clearNotice();
            changed();
        }
        rebuild();
    };
    list.onCancel = [this] (int)
    {
        clearNotice();
        rebuild();
    };
    resetSectionButton.onClick = [this]
    {
        // Taken from the table and not from rowIds, so commands hidden by the search are reset too
        // and no heading zeros come along.
        const auto ids = rowIdsOfSection();
        clearNotice();
        // The whole section is cleared before any default returns. If "Next row / down" held
        // cursor up and "Previous row / up" held cursor down, resetting them one by one would find
        // the first default still taken.
        for (int id : ids)
            mappings.clearAllKeyPresses (id);
        restoreDefaults (mappings, ids);
        changed();
        rebuild();
    };
    resetAllButton.onClick = [this]
    {
        clearNotice();
        // These defaults come from the command manager, not from ShortcutCommands, so the two have
        // to agree.
        mappings.resetToDefaultMappings();
        changed();
        rebuild();
    };
    doneButton.onClick = [this]
    {
        if (onDone)
            onDone();
    };

    for (auto* child : std::initializer_list<juce::Component*> { &sidebar, &searchField, &list, &resetSectionButton,
                                                                 &resetAllButton, &doneButton })
        addAndMakeVisible (child);
    rebuild();
}

ShortcutsWindow::Body::~Body() = default;

void ShortcutsWindow::Body::clearNotice()
{
    noticeCommand = 0;
    noticeSlot = 0;
    noticeKey = {};
    noticeOwner = 0;
}

void ShortcutsWindow::Body::changed()
{
    if (onChanged)
        onChanged();
}

// 0 stands for no command, as in juce::KeyPressMappingSet. It comes back for a heading row and for
// a row number outside rowIds.
int ShortcutsWindow::Body::commandAt (int row) const
{
    return juce::isPositiveAndBelow (row, (int) rowIds.size()) ? rowIds[(size_t) row] : 0;
}

std::vector<int> ShortcutsWindow::Body::rowIdsOfSection() const
{
    const int k = sidebar.selected();
    std::vector<int> ids;
    for (const auto& entry : ShortcutCommands::all())
        if (k == 0 || entry.section == ShortcutCommands::sections()[k - 1])
            ids.push_back (entry.commandId);
    return ids;
}

juce::String ShortcutsWindow::Body::keyText (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    if (code == juce::KeyPress::escapeKey)
        return shownKeyNames (key.getTextDescriptionWithIcons()).replace ("escape", "Esc");
    // The modifiers are named with the help of a one-character key: with Ctrl, 'A' gives "ctrl +
    // A", dropping the last character leaves "ctrl + ", and the translated "Space" follows.
    // Without modifiers only "Space" remains.
    if (code == juce::KeyPress::spaceKey)
        return shownKeyNames (juce::KeyPress ('A', key.getModifiers(), 0).getTextDescriptionWithIcons().dropLastCharacters (1))
               + TRANS ("Space");
    return shownKeyNames (key.getTextDescriptionWithIcons());
}

bool ShortcutsWindow::Body::refused (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();
    // Tab is refused with or without modifiers, yet it is a default key of the two project tab
    // commands: once removed there, it returns through a reset and not by recording.
    if (code == juce::KeyPress::tabKey)
        return true;
    const auto mods = key.getModifiers();
    if (! mods.isCommandDown())
        return false;
    // The key code may be upper or lower case, so both are compared. With Shift or Alt added the
    // letters are free: Ctrl + Shift + Q passes.
    if (! mods.isShiftDown() && ! mods.isAltDown())
        for (int letter : { 'H', 'M', 'Q', 'W' })
            if (code == letter || code == juce::CharacterFunctions::toLowerCase ((juce::juce_wchar) letter))
                return true;
    const auto character = key.getTextCharacter();
    // The text character catches these signs wherever the keyboard layout puts them; the code
    // catches 0 even when no such character comes with it.
    return code == '0' || character == '+' || character == '-' || character == '0' || character == '=';
}

void ShortcutsWindow::Body::record (int row, int slot, const juce::KeyPress& key)
{
    const int id = commandAt (row);
    if (id == 0)
        return;
    if (refused (key))
    {
        list.showUnavailable (row, slot);
        return;
    }
    const int owner = mappings.findCommandForKeyPress (key);
    // The command already holds the key, in this column or the other, so nothing changes and no
    // row shows a key twice.
    if (owner == id)
        return;
    if (owner != 0)
    {
        // The set stays untouched while the question is open. Recording Ctrl + F for "Plugins"
        // with the default keys finds "Search" (10) as owner, and rebuild() puts the message into
        // the "Plugins" row.
        noticeCommand = id;
        noticeSlot = slot;
        noticeKey = key;
        noticeOwner = owner;
        rebuild();
        return;
    }
    assign (id, slot, key);
    changed();
    rebuild();
}

void ShortcutsWindow::Body::assign (int commandId, int slot, const juce::KeyPress& key)
{
    // The whole list is written back, because a key's column is its position in the set and
    // addKeyPress() appends. With one key present, slot 0 replaces it, slot 1 or higher appends,
    // and a negative slot keeps the keys as they were. The caller has to make sure that no other
    // command holds the key.
    auto keys = mappings.getKeyPressesAssignedToCommand (commandId);
    if (slot >= keys.size())
        keys.add (key);
    else if (slot >= 0)
        keys.set (slot, key);
    mappings.clearAllKeyPresses (commandId);
    for (const auto& each : keys)
        mappings.addKeyPress (commandId, each);
}

void ShortcutsWindow::Body::rebuild()
{
    const auto search = searchField.getText().trim();
    const int k = sidebar.selected();
    // rowIds and rows grow together, one identifier for each row, or commandAt() would pick the
    // wrong command.
    rowIds.clear();
    std::vector<ShortcutRowView> rows;
    juce::String header;
    for (const auto& entry : ShortcutCommands::all())
    {
        if (k != 0 && entry.section != ShortcutCommands::sections()[k - 1])
            continue;
        ShortcutRowView row;
        row.name = TRANS (entry.name);
        for (const auto& key : mappings.getKeyPressesAssignedToCommand (entry.commandId))
        {
            row.keys.add (keyText (key));
            row.changed.push_back (! holds (entry.defaultKeys, key));
        }
        // The count catches a removed default, which leaves no changed key behind: "Back to list"
        // with one of its two keys left has 1 against 2. The order of the keys does not matter.
        row.differsFromDefaults = row.keys.size() != entry.defaultKeys.size()
                                  || std::find (row.changed.begin(), row.changed.end(), true) != row.changed.end();
        // Tested only after the keys are named, because the search also covers the shown key text:
        // in English, "ctrl + f" finds "Search".
        if (search.isNotEmpty() && ! row.name.containsIgnoreCase (search) && ! row.keys.joinIntoString (" ").containsIgnoreCase (search))
            continue;
        if (noticeCommand == entry.commandId)
        {
            const auto* owner = ShortcutCommands::find (noticeOwner);
            row.conflictMessage = TRANS ("Used by NAME").replace ("NAME", owner != nullptr ? TRANS (owner->name) : juce::String());
            row.pendingColumn = noticeSlot;
            row.pendingKeyText = keyText (noticeKey);
        }
        // Reached only by a row that passed the search, so no heading stands without rows. Entries
        // of a section must be adjacent in the table, or its heading would appear again.
        if (k == 0 && entry.section != header)
        {
            ShortcutRowView heading;
            heading.heading = TRANS (entry.section);
            rows.push_back (heading);
            rowIds.push_back (0);
            header = entry.section;
        }
        rows.push_back (std::move (row));
        rowIds.push_back (entry.commandId);
    }
    list.setRows (std::move (rows));
}

void ShortcutsWindow::Body::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    g.setColour (Palette::text);
    g.setFont (TonvikLookAndFeel::font (15.0f, true));
    g.drawText (TRANS ("Keyboard shortcuts"), 18, 0, juce::jmax (0, getWidth() - 36), juce::jmin (52, getHeight()),
                juce::Justification::centredLeft, false);
    g.setColour (Palette::outline);
    g.fillRect (0, 52, getWidth(), 1);
    g.fillRect (0, getHeight() - 52, getWidth(), 1);
}

void ShortcutsWindow::Body::resized()
{
    auto area = getLocalBounds();
    const int x = area.getX(), w = area.getWidth();
    const int inner = juce::jmax (0, w - 36);

    const auto top = area.removeFromTop (juce::jmin (52, area.getHeight()));
    const int fieldHeight = TonvikTextField::height();
    searchField.setBounds (x + 18 + inner - 200, top.getCentreY() - fieldHeight / 2, 200, fieldHeight);

    const auto bottom = area.removeFromBottom (juce::jmin (52, area.getHeight()));
    const int buttonHeight = TonvikButton::height (false);
    const int buttonY = bottom.getCentreY() - buttonHeight / 2;
    // Width is given out from the left, and Done gets what remains. With 300 pixels, inner is 264;
    // buttons of 120 and 100 leave 264 - 120 - 8 - 100 - 8 = 28 for Done.
    const int sectionWidth = juce::jmin (resetSectionButton.preferredWidth(), inner);
    resetSectionButton.setBounds (x + 18, buttonY, sectionWidth, buttonHeight);
    const int gap = juce::jmin (8, inner - sectionWidth);
    const int allWidth = juce::jmin (resetAllButton.preferredWidth(), juce::jmax (0, inner - sectionWidth - gap));
    resetAllButton.setBounds (x + 18 + sectionWidth + gap, buttonY, allWidth, buttonHeight);
    const int left = juce::jmax (0, inner - sectionWidth - gap - allWidth - 8);
    const int doneWidth = juce::jmin (doneButton.preferredWidth(), left);
    doneButton.setBounds (x + 18 + inner - doneWidth, buttonY, doneWidth, buttonHeight);

    const int sidebarWidth = juce::jmin (150, w);
    sidebar.setBounds (x, area.getY(), sidebarWidth, area.getHeight());
    // One pixel lower than the sidebar, so that the list leaves the line at y = 52 visible. The
    // strip height of 52 is repeated in paint() and has to change in both.
    list.setBounds (x + sidebarWidth, area.getY() + 1, w - sidebarWidth, juce::jmax (0, area.getHeight() - 1));
}

ShortcutsWindow::ShortcutsWindow (juce::KeyPressMappingSet& mappings, std::function<void()> onChanged)
    : juce::DocumentWindow (TRANS ("Keyboard shortcuts"), Palette::background, juce::DocumentWindow::closeButton, true)
{
    content = std::make_unique<Body> (mappings, std::move (onChanged));
    content->onDone = [this] { closeButtonPressed(); };
    setContentNonOwned (content.get(), false);
    setUsingNativeTitleBar (true);
    setResizable (true, false);
    setResizeLimits (640, 420, 10000, 10000);
    // Wider where the language's command names need it, so that each shows whole.
    int width = juce::jmax (760, content->list.preferredWidth() + 150);
    // The cap leaves 40 pixels of the display free but never goes below 760: a usable width of
    // 1366 allows 1326, one of 780 still gives 760. Without a display the wanted width stands.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        width = juce::jmin (width, juce::jmax (760, display->userArea.getWidth() - 40));
    centreWithSize (width, 620);
}

ShortcutsWindow::~ShortcutsWindow()
{
    // The window does not own the body, so it has to let go of it before the unique_ptr destroys
    // it.
    clearContentComponent();
}

bool ShortcutsWindow::keyPressed (const juce::KeyPress& key)
{
    if (key.getKeyCode() == juce::KeyPress::escapeKey && ! key.getModifiers().isAnyModifierKeyDown())
    {
        closeButtonPressed();
        return true;
    }
    return juce::DocumentWindow::keyPressed (key);
}

// Closing is left to the owner: the close button, Done and plain Escape all end here, and without
// onClose the window stays open.
void ShortcutsWindow::closeButtonPressed()
{
    if (onClose)
        onClose();
}
