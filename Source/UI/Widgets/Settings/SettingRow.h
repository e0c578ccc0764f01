#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** One line of a settings page: a label, an optional explanation under it, the row's control
    on the right and a thin rule under the row. The control is a child of the row but belongs
    to the page. The row itself takes no clicks. */
class SettingRow : public juce::Component
{
public:
    SettingRow();

    /** Also the accessible title; the description is the label and the explanation. */
    void setLabel (const juce::String&);
    void setExplanation (const juce::String&);
    void setBottomBorder (bool);

    /** Replaces the control (null for none); a height of 0 or less means 28. */
    void setControl (juce::Component* control, int width = defaultControlWidth, int height = 0);

    const juce::String& label() const noexcept { return labelText; }
    const juce::String& explanation() const noexcept { return explanationText; }
    juce::Component* control() const noexcept { return controlComponent; }
    int controlWidth() const noexcept { return width; }
    int controlHeight() const noexcept { return height; }

    static constexpr int defaultControlWidth = 240;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void updateDescription();

    juce::String labelText, explanationText;
    bool bottomBorder = true;
    juce::Component* controlComponent = nullptr;
    int width = defaultControlWidth, height = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingRow)
};
