#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The pill in the Plugins main tab's filter bar that reads "Type: All" or the chosen type and
    opens the type menu. Message thread only. */
class PluginTypeButton : public juce::Component
{
public:
    PluginTypeButton();

    std::function<void()> onClick;

    /** The chosen type's label; empty for all types. */
    void setSelection (const juce::String& label);
    const juce::String& selection() const noexcept { return selectionLabel; }
    /** "Type: " and the label, or "All". */
    juce::String text() const;
    int preferredWidth() const;
    bool isHovered() const noexcept { return hovered; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics&) override;

private:
    juce::String selectionLabel;
    bool hovered = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginTypeButton)
};
