#pragma once

#include "UI/Widgets/ReadingProgressChip.h"

#include <juce_graphics/juce_graphics.h>

/** Where the top bar's controls go for one width of the tab bar. The bar gives up room step
    by step as it narrows: the scale choice's glyph, the application icon, the chip's larger
    forms, then the volume and the "Sound" label so that a reading chip still shows. Pure. */
struct TopBarPlan
{
    /** The widths the plan needs from outside. */
    struct Sizes
    {
        int wordmarkWithIcon = 0;
        int wordmarkWithoutIcon = 0;
        /** The translated "Sound" in its font, rounded up. */
        int soundLabel = 0;
        /** The chip reads folders or shows an update note. */
        bool chipWanted = false;
    };

    static constexpr int settingsWidth = 32;
    static constexpr int pickerWidth = 150;
    static constexpr int roomyChoiceWidth = 82;
    static constexpr int narrowChoiceWidth = 64;

    bool roomy = false;
    bool showIcon = false;
    juce::Rectangle<int> settingsSlot, choiceSlot, pickerSlot, soundArea, volumeArea, chipArea, tabArea;
    ReadingProgressChip::Form chipForm = ReadingProgressChip::Form::Full;

    /** The plan for a tab bar `tabWidth` wide in `bar`. */
    static TopBarPlan make (juce::Rectangle<int> bar, int tabWidth, const Sizes& sizes);
};
