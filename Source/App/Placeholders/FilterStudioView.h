#pragma once

#include "UI/Widgets/SearchField.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** Stands in for the Filter studio tab until it is built: an empty view that keeps what the
    controller sets on it, so that the controller's restore and settings work already. */
class FilterStudioView : public juce::Component
{
public:
    FilterStudioView() { addAndMakeVisible (search); }

    SearchField& searchField() noexcept { return search; }

    void setFilterWidth (int width) { filterWidth = width; }
    void setFilterOpen (bool open) { filterOpen = open; }
    void setDockWidth (int width) { dockWidth = width; }
    void setStudioMode (int mode) { studioMode = mode; }
    void showSort (int index) { sortIndex = index; }
    void showGrouped (bool grouped) { groupedShown = grouped; }
    void setMotion (bool waves, bool notes)
    {
        motionWaves = waves;
        motionNotes = notes;
    }

    int filterWidth = 250, dockWidth = 300, studioMode = 0, sortIndex = 0;
    bool filterOpen = true, groupedShown = true, motionWaves = true, motionNotes = true;

    void resized() override { search.setBounds (getLocalBounds().removeFromTop (48).reduced (12, 8)); }

private:
    SearchField search { juce::String() };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (FilterStudioView)
};
