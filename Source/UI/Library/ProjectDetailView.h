#pragma once

#include "UI/Look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The project page, shown in place of the project table. A first form: the background only. */
class ProjectDetailView : public juce::Component
{
public:
    ProjectDetailView() { setOpaque (true); }

    void paint (juce::Graphics& g) override { g.fillAll (Palette::background); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ProjectDetailView)
};
