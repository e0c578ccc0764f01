/*
 * Holds a plugin filter made of a key, a role and a missing flag, and lets the user change it
 * through a list, four buttons and a header that folds the section. A user's change is stored
 * first and then sent through onChoice, while setSelection stores the same values silently, so the
 * owner can write them back without a loop. Choices go from setChoices through updateChoice, which
 * applies the project count and the name search before the list gets its rows. Header presses are
 * also forwarded, and the owner can cancel their click effect through isHeaderBusy.
 */
#include "UI/FilterStudio/PluginFilterSection.h"

#include "UI/Theme/IconPaths.h"
#include "UI/Theme/Palette.h"
#include "UI/Theme/TonvikLookAndFeel.h"

PluginFilterSection::PluginFilterSection()
    : allButton (TRANS ("All")), instrumentsButton (TRANS ("Instr.")), effectsButton (TRANS ("Effects")),
      missingButton (TRANS ("Missing"))
{
    // paint draws the grip dots only while the mouse is over the section, so entering and leaving
    // it must cause a repaint.
    setRepaintsOnMouseActivity (true);

    search.setTextToShowWhenEmpty (TRANS ("Search plugins"), Palette::textMuted);
    search.setColour (juce::TextEditor::backgroundColourId, Palette::raised);
    search.setColour (juce::TextEditor::outlineColourId, Palette::outline);
    search.setColour (juce::TextEditor::textColourId, Palette::text);
    search.onTextChange = [this] { updateChoice(); };
    addAndMakeVisible (search);

    const juce::String tips[] = {
        TRANS ("Projects with any plugin."), TRANS ("Only plugins used as instruments."), TRANS ("Only plugins used as audio effects."),
        TRANS ("Only plugins not installed on this computer in any format. A plugin installed in another format, for example VST3 "
               "instead of CLAP, does not count as missing.")
    };
    for (int i = 0; i < 4; ++i)
    {
        auto& button = *roleButtons[(size_t) i];
        // The lit button follows from role and missing in updateRoleColours, so a click must not
        // toggle a button by itself.
        button.setClickingTogglesState (false);
        // Without focus the buttons leave the keyboard where it was, for example in the name
        // search.
        button.setWantsKeyboardFocus (false);
        button.setMouseClickGrabsKeyboardFocus (false);
        button.setTooltip (tips[i]);
        button.onClick = [this, i] { chooseRole (i); };
        addAndMakeVisible (button);
    }

    list.onChoose = [this] (const juce::String& key)
    {
        chosenKey = key;
        list.setSelected (key);
        if (onChoice)
            onChoice (chosenKey, role, missing);
        repaint();
    };
    addAndMakeVisible (list);
    updateRoleColours();
}

void PluginFilterSection::setChoices (std::vector<PluginFilterChoice> newChoices)
{
    choices = std::move (newChoices);
    updateChoice();
}

void PluginFilterSection::setSelection (const juce::String& key, int newRole, bool newMissing)
{
    // The key is stored before updateChoice runs, because that method keeps a chosen plugin
    // without projects by comparing with it.
    chosenKey = key;
    role = newRole;
    missing = newMissing;
    list.setSelected (key);
    updateChoice();
    updateRoleColours();
    repaint();
}

void PluginFilterSection::chooseRole (int button)
{
    if (button < 0 || button > 3)
        return;
    // Missing is a flag, not a role: button 3 gives role 0 with the flag set, button 2 gives role
    // 2 with the flag cleared.
    role = button == 1 ? 1 : button == 2 ? 2 : 0;
    missing = button == 3;
    updateRoleColours();
    if (onChoice)
        onChoice (chosenKey, role, missing);
    repaint();
}

void PluginFilterSection::setExpanded (bool on)
{
    if (on == expanded)
        return;
    expanded = on;
    // The controls are shown or hidden first; the owner hears of it last, when contentHeight
    // already returns the new height.
    resized();
    repaint();
    if (onHeightChanged)
        onHeightChanged();
}

void PluginFilterSection::updateChoice()
{
    // The search ignores case and outer spaces. The chosen plugin is spared the count test but not
    // this one: with "rev" typed, a chosen "Delay" leaves the rows while its key stays chosen.
    const auto needle = search.getText().trim().toLowerCase();
    std::vector<PluginFilterChoice> rows;
    for (const auto& choice : choices)
    {
        // A plugin no project of the results uses is hidden, unless it is the one chosen.
        if (choice.projects == 0 && choice.key != chosenKey)
            continue;
        if (needle.isNotEmpty() && ! choice.name.toLowerCase().contains (needle))
            continue;
        rows.push_back (choice);
    }
    list.setChoices (std::move (rows));
}

void PluginFilterSection::updateRoleColours()
{
    const bool lit[] = { role == 0 && ! missing, role == 1, role == 2, missing };
    for (size_t i = 0; i < roleButtons.size(); ++i)
    {
        auto& button = *roleButtons[i];
        const auto face = lit[i] ? Palette::accentTint : Palette::raised;
        const auto text = lit[i] ? Palette::accent : Palette::text;
        button.setColour (juce::TextButton::buttonColourId, face);
        // The on and off colours are the same, so the toggle state of a button cannot change its
        // look.
        button.setColour (juce::TextButton::buttonOnColourId, face);
        button.setColour (juce::TextButton::textColourOffId, text);
        button.setColour (juce::TextButton::textColourOnId, text);
    }
}

// Searches all choices, not the filtered rows, so the header still names a plugin that the name
// search hides. A key that is not among them gives an empty text.
juce::String PluginFilterSection::chosenName() const
{
    for (const auto& choice : choices)
        if (choice.key == chosenKey)
            return choice.name;
    return {};
}

void PluginFilterSection::mouseDown (const juce::MouseEvent& e)
{
    // Linux has no Control-click menu press: a right press is one, so Control stays free.
    headerPressed = e.y < headerHeight && e.y >= 0 && ! e.mods.isPopupMenu();
    if (headerPressed && onHeaderDown)
        onHeaderDown (e);
}

// Only the place of the press counts, so a drag is still reported after the pointer has left the
// header.
void PluginFilterSection::mouseDrag (const juce::MouseEvent& e)
{
    if (headerPressed && onHeaderDrag)
        onHeaderDrag (e);
}

void PluginFilterSection::mouseUp (const juce::MouseEvent& e)
{
    if (! headerPressed)
        return;
    // Asked before onHeaderUp, in which the owner may end its drag; asked later, the end of a drag
    // could pass for a click.
    const bool busy = isHeaderBusy && isHeaderBusy();
    const bool inHeader = e.x >= 0 && e.x < getWidth() && e.y >= 0 && e.y < headerHeight;
    if (! busy && inHeader)
    {
        // The cross reacts in the last 30 pixels, more than its drawn width. At a width of 250, x
        // from 220 on clears the plugin, and a smaller x folds the section. Without a chosen
        // plugin the whole header folds it.
        if (chosenKey.isNotEmpty() && e.x >= getWidth() - 30)
        {
            chosenKey.clear();
            list.setSelected ({});
            if (onChoice)
                onChoice ({}, role, missing);
            repaint();
        }
        else
        {
            expanded = ! expanded;
            resized();
            repaint();
            if (onHeightChanged)
                onHeightChanged();
        }
    }
    // Also runs after a release outside the header or while busy, so the owner can finish what
    // onHeaderDown began.
    if (onHeaderUp)
        onHeaderUp (e);
    headerPressed = false;
}

void PluginFilterSection::resized()
{
    const int w = getWidth();
    search.setVisible (expanded);
    list.setVisible (expanded);
    for (auto* button : roleButtons)
        button->setVisible (expanded);
    if (! expanded)
        return;

    // The 44 pixels are two margins of 16 and three gaps of 4. A width of 250 gives b = 51 and
    // buttons at 16, 71, 126 and 181.
    const int b = (w - 44) / 4;
    allButton.setBounds (16, 42, b, 24);
    instrumentsButton.setBounds (b + 20, 42, b, 24);
    effectsButton.setBounds (2 * b + 24, 42, b, 24);
    missingButton.setBounds (3 * b + 28, 42, b, 24);
    search.setBounds (16, 72, w - 32, 28);
    list.setBounds (16, 104, w - 32, 192);
}

void PluginFilterSection::paint (juce::Graphics& g)
{
    const int w = getWidth();
    g.fillAll (Palette::surface);
    g.setColour (Palette::outline);
    g.fillRect (0, 0, w, 1);

    juce::Path chevron;
    if (expanded)
    {
        chevron.startNewSubPath (14.0f, 15.5f);
        chevron.lineTo (17.0f, 18.5f);
        chevron.lineTo (20.0f, 15.5f);
    }
    else
    {
        chevron.startNewSubPath (15.0f, 14.0f);
        chevron.lineTo (18.0f, 17.0f);
        chevron.lineTo (15.0f, 20.0f);
    }
    g.setColour (Palette::textMuted);
    g.strokePath (chevron, juce::PathStrokeType (1.5f));

    const bool chosen = chosenKey.isNotEmpty();
    const auto titleColour = chosen ? Palette::accent : Palette::text;
    g.setColour (titleColour);
    g.strokePath (pluginGlyph(), juce::PathStrokeType (1.2f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded),
                  juce::AffineTransform::translation (24.0f, 9.0f));
    const auto bold = TonvikLookAndFeel::font (13.0f, true);
    g.setFont (bold);
    g.drawText (TRANS ("Plugins"), 48, 0, w - 138, headerHeight, juce::Justification::centredLeft, true);

    const auto value = chosen ? chosenName() : TRANS ("Any");
    // The value ends 36 pixels from the right edge, which leaves the cross and the grip dots their
    // own space.
    const int box = (chosen ? 82 : 70) - 12;
    g.drawFittedText (value, w - 36 - box, 0, box, headerHeight, juce::Justification::centredRight, 1);

    if (chosen)
    {
        const auto fw = (float) w;
        g.drawLine (fw - 23.0f, 14.0f, fw - 17.0f, 20.0f, 1.4f);
        g.drawLine (fw - 17.0f, 14.0f, fw - 23.0f, 20.0f, 1.4f);
    }

    // Child components count as well, so the dots stay while the pointer is over the list or a
    // button.
    if (isMouseOver (true))
    {
        g.setColour (Palette::textMuted);
        for (const int x : { w - 13, w - 10 })
            for (const int y : { 12, 17, 22 })
                g.fillEllipse ((float) x - 1.0f, (float) y - 1.0f, 2.0f, 2.0f);
    }

    if (expanded)
    {
        g.setFont (TonvikLookAndFeel::font (11.0f, false));
        g.setColour (Palette::textMuted);
        // Placed from the bottom edge: at a height of 350 it starts at 307, below the list, which
        // ends at 296.
        g.drawFittedText (TRANS ("Projects from formats without plugin readers have no plugin data."), 16, getHeight() - 43,
                          w - 32, 40, juce::Justification::topLeft, 2);
    }
}
