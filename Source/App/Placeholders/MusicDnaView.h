#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Stands in for the Music DNA tab until it is built. */
class MusicDnaView : public juce::Component
{
public:
    MusicDnaView() = default;

    void setFilterWidth (int width) { filterWidth = width; }

    int filterWidth = 250;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaView)
};
