/*
 * Lays out two rows, one with a button for the shortcut editor and one with a switch for playing
 * on arrow keys, and passes both actions on to the owner. Nothing is stored or read here, so the
 * owner must set the switch before the page is shown.
 */
#include "App/Settings/KeyboardPage.h"

#include "App/Settings/SettingsLayout.h"
#include "UI/Theme/Palette.h"

KeyboardPage::KeyboardPage() : editButton (TRANS ("Edit shortcuts..."), TonvikButton::Tier::Secondary)
{
    shortcutsRow.setLabel (TRANS ("Keyboard shortcuts"));
    shortcutsRow.setExplanation (TRANS ("Change the keys for every action."));
    shortcutsRow.setBottomBorder (false);
    // The button is as wide as its translated text needs, unlike the switch below with its fixed
    // size.
    shortcutsRow.setControl (&editButton, editButton.preferredWidth(), TonvikButton::height (false));

    autoplaySwitch.setTitle (TRANS ("Play while moving with arrow keys"));
    autoplayRow.setLabel (TRANS ("Play while moving with arrow keys"));
    autoplayRow.setExplanation (TRANS ("In a project and in the studio, the arrow keys play what they select."));
    autoplayRow.setBottomBorder (false);
    autoplayRow.setControl (&autoplaySwitch, SettingsLayout::switchWidth, SettingsLayout::switchHeight);

    addAndMakeVisible (shortcutsRow);
    addAndMakeVisible (autoplayRow);
    editButton.onClick = [this]
    {
        if (onEditShortcuts)
            onEditShortcuts();
    };
    // Without a callback the switch still moves, but the choice goes nowhere.
    autoplaySwitch.onChange = [this] (bool on)
    {
        if (onAutoplayChanged)
            onAutoplayChanged (on);
    };
}

KeyboardPage::~KeyboardPage() = default;

void KeyboardPage::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    auto rest = SettingsLayout::drawTitle (g, SettingsLayout::contentArea (getLocalBounds()), TRANS ("Shortcuts"),
                                           TRANS ("Keys for every action and the arrow keys."));
    SettingsLayout::drawSectionHeader (g, SettingsLayout::take (rest, SettingsLayout::headerBand), TRANS ("Keyboard"));
}

void KeyboardPage::resized()
{
    auto area = SettingsLayout::contentArea (getLocalBounds());
    SettingsLayout::take (area, SettingsLayout::titleBlock);
    // Skips the strip under the title where paint() draws the Keyboard header; if the header's
    // height or place changes, this number has to follow.
    SettingsLayout::take (area, 34);
    shortcutsRow.setBounds (SettingsLayout::take (area, SettingsLayout::rowHeight));
    autoplayRow.setBounds (SettingsLayout::take (area, SettingsLayout::rowHeight));
}
