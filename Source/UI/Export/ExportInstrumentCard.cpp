/*
 * Shows the current instrument choice as a title with an optional preset line beside a button that
 * calls onChange. The owner pushes state in through the setters, and titleText and detailText turn
 * it into words when the card is painted, so no text is cached. Counts and vendors are matched to
 * the items by position, which makes setItems the call that has to come first.
 */
#include "UI/Export/ExportInstrumentCard.h"

#include "UI/Theme/TonvikLookAndFeel.h"

ExportInstrumentCard::ExportInstrumentCard() : change (juce::translate ("Change..."), TonvikButton::Tier::Secondary)
{
    // onChange is looked up at the click, so the owner can assign it after construction.
    change.onClick = [this] {
        if (onChange)
            onChange();
    };
    addAndMakeVisible (change);
}

void ExportInstrumentCard::setItems (std::vector<ExportInstrumentItem> list)
{
    items = std::move (list);
    repaint();
}

void ExportInstrumentCard::setProjectCounts (const std::vector<int>& counts)
{
    // Values belong to items by index, so a list of another length is dropped whole rather than
    // applied in part.
    if (items.empty() || counts.size() != items.size())
        return;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].projectCount = counts[i];
}

void ExportInstrumentCard::setDisplayVendors (const juce::StringArray& vendors)
{
    if (items.empty() || (size_t) vendors.size() != items.size())
        return;
    for (size_t i = 0; i < items.size(); ++i)
        items[i].displayVendor = vendors[(int) i];
}

void ExportInstrumentCard::setChoice (const juce::String& id, const juce::String& newName, const juce::String& newVendor,
                                      bool missing, bool isChecking)
{
    // The choice is replaced as a unit, so no flag of the previous one survives. Reading and
    // unavailable are separate and stay as setReading left them.
    pluginId = id;
    name = newName;
    vendor = newVendor;
    notFound = missing;
    checking = isChecking;
    repaint();
}

void ExportInstrumentCard::setReading (bool isReading, bool isUnavailable)
{
    reading = isReading;
    unavailable = isUnavailable;
    repaint();
}

void ExportInstrumentCard::setDefaultIsOsc (bool on)
{
    defaultIsOsc = on;
    repaint();
}

void ExportInstrumentCard::setPresetShown (bool on)
{
    presetShown = on;
    repaint();
}

void ExportInstrumentCard::setSource (const juce::String& text)
{
    source = text;
    repaint();
}

// The order of the tests is the priority: reading hides every other state, and unavailable
// outranks checking and not found. With both checking and notFound set, the title still says that
// the check is running.
juce::String ExportInstrumentCard::titleText() const
{
    if (reading)
        return juce::translate ("Reading settings");
    if (unavailable)
        return juce::translate ("Settings not available, plugin is not written to DAWproject");
    // The name goes in after the translation, so the lookup key stays constant and a translation
    // can place NAME where its grammar wants it.
    if (checking)
        return juce::translate ("Checking whether NAME is installed").replace ("NAME", ExportInstrumentPicker::displayName (name));
    if (notFound)
        return ExportInstrumentPicker::displayName (name) + " " + juce::translate ("not found");
    // The id decides here, not the name: with an empty id the default text is shown.
    if (pluginId.isNotEmpty())
        return ExportInstrumentPicker::displayName (name);
    return juce::translate (defaultIsOsc ? "3x Osc (default)" : "No instrument (default)");
}

juce::String ExportInstrumentCard::detailText() const
{
    if (! presetShown)
        return {};
    return juce::translate ("Preset: SOURCE")
        .replace ("SOURCE", source.isNotEmpty() ? source : juce::translate ("Default preset"));
}

void ExportInstrumentCard::resized()
{
    change.setBounds (10, (getHeight() - 30) / 2, 112, 30);
}

juce::Rectangle<int> ExportInstrumentCard::textArea() const
{
    // Taken from the button, so it is right only after resized has placed it. The button ends at
    // 122 and the text starts at 134; a card 400 wide leaves 254 for it.
    const auto left = change.getRight() + 12;
    return { left, 0, juce::jmax (0, getWidth() - 12 - left), getHeight() };
}

void ExportInstrumentCard::paint (juce::Graphics& g)
{
    const auto w = (float) juce::jmax (0, getWidth() - 1), h = (float) juce::jmax (0, getHeight() - 1);
    g.setColour (juce::Colour (0xff121417));
    g.fillRoundedRectangle (0.0f, 0.0f, w, h, 6.0f);
    g.setColour (juce::Colour (0xff333840));
    g.drawRoundedRectangle (0.5f, 0.5f, w, h, 6.0f, 1.0f);

    const auto area = textArea();
    const auto detail = detailText();
    g.setFont (TonvikLookAndFeel::font (14.0f, true));
    g.setColour (juce::Colour (titleIsWarning() ? 0xffecd23c : 0xffe6e8ea));
    // With a detail line the title takes the upper part, 8 to 28, and the detail follows at 29.
    // Without one the title is centred over the full height.
    if (detail.isNotEmpty())
        g.drawText (titleText(), area.getX(), 8, area.getWidth(), 20, juce::Justification::centredLeft, true);
    else
        g.drawText (titleText(), area, juce::Justification::centredLeft, true);
    if (detail.isNotEmpty())
    {
        g.setFont (TonvikLookAndFeel::font (12.0f, false));
        g.setColour (juce::Colour (0xff8b9099));
        g.drawText (detail, area.getX(), 29, area.getWidth(), 18, juce::Justification::centredLeft, true);
    }
}
