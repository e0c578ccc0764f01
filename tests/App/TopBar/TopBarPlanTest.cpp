/*
 * Pins the layout of the top bar at the exact widths where it changes. TopBarPlan::make takes the
 * bar, the width the tabs want and the measured sizes, and places the parts from the right edge
 * inwards, while the tabs start after the wordmark. Each table pairs the last width at which a
 * form still fits with the width one pixel below it, so a changed margin or part width shows up as
 * a failing row.
 */
#include "App/TopBar/TopBarPlan.h"

#include <gtest/gtest.h>

namespace
{
using Form = ReadingProgressChip::Form;

TopBarPlan::Sizes sizes (bool chip)
{
    TopBarPlan::Sizes s;
    s.wordmarkWithIcon = 90;
    s.wordmarkWithoutIcon = 60;
    s.soundLabel = 31; // the sound area is 50 wide
    s.chipWanted = chip;
    return s;
}

const juce::Rectangle<int> bar (int width)
{
    return { 0, 0, width, 44 };
}
} // namespace

TEST (TopBarPlan, AWideBarHoldsEverythingFromTheRightEdge)
{
    const auto plan = TopBarPlan::make (bar (1400), 400, sizes (true));
    EXPECT_TRUE (plan.roomy);
    EXPECT_TRUE (plan.showIcon);
    // From here each slot ends where the next one's gap begins: 1356 - 6 - 82 = 1268, then 1268 -
    // 6 - 150 = 1112 and 1112 - 6 - 50 = 1056. Only the volume keeps 12 to its right: 1056 - 12 -
    // 120 = 924.
    EXPECT_EQ (plan.settingsSlot, juce::Rectangle<int> (1356, 0, 32, 44)) << "12 to the window edge";
    EXPECT_EQ (plan.choiceSlot, juce::Rectangle<int> (1268, 0, 82, 44));
    EXPECT_EQ (plan.pickerSlot, juce::Rectangle<int> (1112, 0, 150, 44));
    EXPECT_EQ (plan.soundArea, juce::Rectangle<int> (1056, 0, 50, 44));
    EXPECT_EQ (plan.volumeArea, juce::Rectangle<int> (924, 0, 120, 44));
    EXPECT_EQ (plan.chipForm, Form::Full);
    EXPECT_EQ (plan.chipArea, juce::Rectangle<int> (728, 0, 190, 44));
    EXPECT_EQ (plan.tabArea, juce::Rectangle<int> (114, 0, 400, 44)) << "after the wordmark with its icon";

    const auto quiet = TopBarPlan::make (bar (1400), 400, sizes (false));
    EXPECT_TRUE (quiet.chipArea.isEmpty()) << "no chip without reading or a note";
}

TEST (TopBarPlan, NarrowingDropsTheGlyphAndThen18PixelsLaterTheIcon)
{
    struct Case
    {
        int width;
        bool roomy, showIcon;
        int choiceWidth;
    };
    // Settings 44, roomy choice 88 or narrow 70, picker 156, wordmark 90 + 24 with the icon.
    const Case cases[] = {
        { 802, true, true, 82 },  // r - 240 - 118 = 400
        { 801, false, true, 64 },
        { 784, false, true, 64 }, // r - 90 - 24 = 400
        { 783, false, false, 64 },
    };
    for (const auto& c : cases)
    {
        const auto plan = TopBarPlan::make (bar (c.width), 400, sizes (false));
        EXPECT_EQ (plan.roomy, c.roomy) << c.width;
        EXPECT_EQ (plan.showIcon, c.showIcon) << c.width;
        EXPECT_EQ (plan.choiceSlot.getWidth(), c.choiceWidth) << c.width;
        // Without the icon the wordmark is 60 wide, so the tabs start at 60 + 24 = 84.
        EXPECT_EQ (plan.tabArea.getX(), c.showIcon ? 114 : 84) << c.width;
    }
}

TEST (TopBarPlan, WhileReadingTheChipShrinksThenTakesTheVolumeAndThenTheSoundLabel)
{
    struct Case
    {
        int width;
        int chipWidth;
        Form form;
        bool volume, sound;
    };
    // Dropping the volume frees 120 + 12 = 132, so limits repeat that much lower: 835 becomes 703
    // and 724 becomes 592. Dropping the sound area frees 50 + 6 = 56, from 592 to 536. The chip
    // therefore grows again at 723, although the bar is narrower.
    const Case cases[] = {
        { 930, 190, Form::Full, true, true },
        { 929, 112, Form::NumbersOnly, true, true },
        { 835, 112, Form::NumbersOnly, true, true },
        { 834, 28, Form::RingOnly, true, true },
        { 724, 28, Form::RingOnly, true, true },
        { 723, 112, Form::NumbersOnly, false, true }, // the volume's room goes to the chip
        { 703, 112, Form::NumbersOnly, false, true },
        { 702, 28, Form::RingOnly, false, true },
        { 592, 28, Form::RingOnly, false, true },
        { 591, 28, Form::RingOnly, false, false }, // then the "Sound" label's
        { 536, 28, Form::RingOnly, false, false },
        { 535, 0, Form::RingOnly, false, false },
    };
    for (const auto& c : cases)
    {
        const auto plan = TopBarPlan::make (bar (c.width), 100, sizes (true));
        EXPECT_EQ (plan.chipArea.getWidth(), c.chipWidth) << c.width;
        // At 535 there is no chip, so its form says nothing.
        if (c.chipWidth > 0)
        {
            EXPECT_EQ (plan.chipForm, c.form) << c.width;
            // Touching is allowed: at 724 the ring starts at 214, exactly where the tabs end (114
            // + 100).
            EXPECT_GE (plan.chipArea.getX(), plan.tabArea.getRight()) << c.width;
        }
        EXPECT_EQ (! plan.volumeArea.isEmpty(), c.volume) << c.width;
        EXPECT_EQ (! plan.soundArea.isEmpty(), c.sound) << c.width;
    }
}
