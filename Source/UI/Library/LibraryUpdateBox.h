#pragma once

#include "UI/Look/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** The content of the call-out box that reports a library update. A first form: empty. */
class LibraryUpdateBox : public juce::Component
{
public:
    LibraryUpdateBox() { setSize (340, preferredHeight()); }

    /** The height for the current content at the fixed width of 340 px. */
    int preferredHeight() const { return 56; }

    void paint (juce::Graphics& g) override { g.fillAll (Palette::surface); }

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LibraryUpdateBox)
};
