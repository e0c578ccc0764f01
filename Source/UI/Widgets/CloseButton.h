#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small cross that closes cards and panels; its size is the caller's. */
class CloseButton : public juce::Button
{
public:
    CloseButton();

    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CloseButton)
};
