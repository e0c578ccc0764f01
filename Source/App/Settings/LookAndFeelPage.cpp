/*
 * Shows the language choice and four switches, and writes each change to the config at once under
 * its own key. The switches then tell the owner through callbacks, so the running program can
 * follow; the language has no callback. refresh() goes the other way and brings the controls in
 * line with the stored values.
 */
#include "App/Settings/LookAndFeelPage.h"

#include "App/Settings/SettingsLayout.h"
#include "App/TonvikLocalisation.h"
#include "UI/Theme/Palette.h"

LookAndFeelPage::LookAndFeelPage (AppConfig& settings)
    : config (settings), language (TRANS ("Language"))
{
    struct RowText
    {
        const char* label;
        const char* explanation;
    };
    const RowText texts[rowCount] = {
        { "Language", "Restart Tonvik to use the new language." },
        { "Tooltips", "Show a help text when you point at something." },
        { "Search while typing", "Update the results on every keystroke. Off: search with Enter." },
        { "Moving waveforms", "Sample bars jump when the playhead passes them." },
        { "Moving notes", "MIDI notes swell when the playhead passes them." },
    };
    // In the order of the texts from index 1 on, since row 0 holds the language choice. Row 3,
    // "Moving waveforms", therefore takes switches[2], which is waves.
    TonvikToggle* switches[] = { &tooltips, &searchWhileTyping, &waves, &notes };
    for (int i = 0; i < rowCount; ++i)
    {
        auto& row = rows[i];
        row.setLabel (TRANS (texts[i].label));
        row.setExplanation (TRANS (texts[i].explanation));
        row.setBottomBorder (false);
        if (i == 0)
            row.setControl (&language, SettingsLayout::controlWidth, SettingsLayout::controlHeight);
        else
        {
            switches[i - 1]->setTitle (row.label());
            row.setControl (switches[i - 1], SettingsLayout::switchWidth, SettingsLayout::switchHeight);
        }
        addAndMakeVisible (row);
    }

    language.onChange = [this] (int index)
    {
        // The index counts in settingCodes, so the labels shown must be in the same order as the
        // codes. An index outside the list, such as -1, writes nothing.
        if (juce::isPositiveAndBelow (index, TonvikLocalisation::settingCodes.size()))
            config.writeText ("language", TonvikLocalisation::settingCodes[index]);
    };
    tooltips.onChange = [this] (bool on)
    {
        // Written before the callback, so an owner that reads the config in it finds the new
        // value.
        writeSwitch ("tooltips", on);
        if (onTooltipsChanged)
            onTooltipsChanged (on);
    };
    searchWhileTyping.onChange = [this] (bool on)
    {
        writeSwitch ("searchWhileTyping", on);
        if (onSearchWhileTypingChanged)
            onSearchWhileTypingChanged (on);
    };
    waves.onChange = [this] (bool on)
    {
        writeSwitch ("motionWaves", on);
        writeMotion();
    };
    notes.onChange = [this] (bool on)
    {
        writeSwitch ("motionNotes", on);
        writeMotion();
    };
    refresh();
}

void LookAndFeelPage::writeSwitch (const juce::String& key, bool on)
{
    config.writeText (key, on ? "1" : "0");
}

// Both states go out together, whichever switch was moved, so the receiver never has to remember
// the other one.
void LookAndFeelPage::writeMotion()
{
    if (onMotionChanged)
        onMotionChanged (waves.isOn(), notes.isOn());
}

void LookAndFeelPage::refresh()
{
    auto code = config.readText ("language");
    if (code.isEmpty())
        code = "auto";
    // The comparison is case-sensitive. A code that is not in the list shows as "en", but the
    // stored text stays as it is until the user picks a language.
    int position = TonvikLocalisation::settingCodes.indexOf (code, false);
    if (position < 0)
        position = TonvikLocalisation::settingCodes.indexOf ("en");
    language.setItems (TonvikLocalisation::labels(), position);

    const std::pair<const char*, TonvikToggle*> switches[] = {
        { "tooltips", &tooltips }, { "searchWhileTyping", &searchWhileTyping }, { "motionWaves", &waves }, { "motionNotes", &notes }
    };
    // A switch is off only when "0" is stored, so a key that was never written shows as on.
    for (auto& [key, toggle] : switches)
        toggle->setOn (config.readText (key) != "0", false);
}

void LookAndFeelPage::paint (juce::Graphics& g)
{
    g.fillAll (Palette::raised);
    SettingsLayout::drawTitle (g, SettingsLayout::contentArea (getLocalBounds()), TRANS ("Look and Feel"),
                               TRANS ("Language, tooltips, search and motion."));
    SettingsLayout::drawSectionHeader (g, interfaceBand, TRANS ("Interface"));
    SettingsLayout::drawSectionHeader (g, motionBand, TRANS ("Motion"));
}

void LookAndFeelPage::resized()
{
    using namespace SettingsLayout;
    auto area = contentArea (getLocalBounds());
    take (area, titleBlock);
    interfaceBand = take (area, headerBand);
    take (area, headerGap);
    // Rows 0 to 2 belong to Interface and the rest to Motion; a row added in between moves this
    // limit and the start of the second loop.
    for (int i = 0; i < 3; ++i)
        rows[i].setBounds (take (area, rowHeight));
    take (area, sectionGap);
    motionBand = take (area, headerBand);
    take (area, headerGap);
    for (int i = 3; i < rowCount; ++i)
        rows[i].setBounds (take (area, rowHeight));
}
