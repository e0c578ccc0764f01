#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The small folder button with which a view offers to show a file in its folder; what a
    click does is the owner's. */
class RevealButton : public juce::Button
{
public:
    RevealButton();
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;
};
