#pragma once

#include "UI/Look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The library's start screen, shown while the library screen is not showing the table.
    A first form: the background only. */
class StartView : public juce::Component
{
public:
    StartView() { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StartView)
};
