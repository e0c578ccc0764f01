#pragma once

#include "UI/Export/ExportInstrumentSort.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

/** The "Instrument" step: which instrument MIDI tracks receive and with which preset, and a
    "Change..." button that asks the owner for the picker. Keeps the window's instrument
    choices with their counts and learned vendors. Message thread only. */
class ExportInstrumentCard : public juce::Component
{
public:
    ExportInstrumentCard();

    std::function<void()> onChange;

    void setItems (std::vector<ExportInstrumentItem>);
    /** Only a list as long as the items, and only with items. No repaint. */
    void setProjectCounts (const std::vector<int>&);
    void setDisplayVendors (const juce::StringArray&);
    /** `checking`: whether the choice is installed is still being found out. */
    void setChoice (const juce::String& pluginId, const juce::String& name, const juce::String& vendor, bool notFound,
                    bool checking = false);
    void setReading (bool reading, bool unavailable);
    void setDefaultIsOsc (bool);
    void setPresetShown (bool);
    void setSource (const juce::String&);

    const std::vector<ExportInstrumentItem>& getItems() const noexcept { return items; }
    /** The choice shown; all empty for none. */
    const juce::String& shownPluginId() const noexcept { return pluginId; }
    const juce::String& shownName() const noexcept { return name; }
    const juce::String& shownVendor() const noexcept { return vendor; }
    bool isReading() const noexcept { return reading; }
    bool isUnavailable() const noexcept { return unavailable; }
    bool isNotInstalled() const noexcept { return notFound; }
    bool isChecking() const noexcept { return checking; }
    bool isPresetShown() const noexcept { return presetShown; }
    const juce::String& sourceText() const noexcept { return source; }
    std::vector<ExportInstrumentItem>& getItems() noexcept { return items; }
    bool defaultIsOscillator() const noexcept { return defaultIsOsc; }
    /** Warning yellow for a missing or unusable choice. */
    bool titleIsWarning() const noexcept { return ! reading && (notFound || unavailable); }

    juce::String titleText() const;
    juce::String detailText() const;
    juce::Rectangle<int> textArea() const;
    TonvikButton& changeButton() noexcept { return change; }

    void resized() override;
    void paint (juce::Graphics&) override;

private:
    std::vector<ExportInstrumentItem> items;
    juce::String pluginId, name, vendor, source;
    bool notFound = false, checking = false, defaultIsOsc = true, reading = false, unavailable = false, presetShown = false;
    TonvikButton change;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ExportInstrumentCard)
};
