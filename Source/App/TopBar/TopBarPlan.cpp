/*
 * Hands out the bar's width from right to left: settings, choice and picker, then the wordmark at
 * the left edge, and last sound, volume and reading chip from the middle. `r` is the room left of
 * the right-hand controls and `f` the free middle, so a later control gets only what earlier ones
 * left. An empty rectangle means that the control has no place.
 */
#include "App/TopBar/TopBarPlan.h"

namespace
{
struct ChipSize
{
    ReadingProgressChip::Form form;
    int width;
};

// Both upper thresholds exceed the form's width plus the 6 that make() adds (196 and 118), so only
// RingOnly can still be refused.
ChipSize chipFor (int room)
{
    if (room >= 240)
        return { ReadingProgressChip::Form::Full, 190 };
    if (room >= 145)
        return { ReadingProgressChip::Form::NumbersOnly, 112 };
    return { ReadingProgressChip::Form::RingOnly, 28 };
}
} // namespace

TopBarPlan TopBarPlan::make (juce::Rectangle<int> bar, int a, const Sizes& sizes)
{
    TopBarPlan plan;
    const int x0 = bar.getX(), y0 = bar.getY(), W = bar.getWidth(), H = bar.getHeight();
    const auto slot = [&] (int x, int width) { return juce::Rectangle<int> (x, y0, width, H); };

    int s = juce::jmin (settingsWidth + 12, W);
    plan.settingsSlot = slot (x0 + W - s, juce::jmax (s - 12, 0));
    int r = W - s;

    // The margins taken below add up to the same 118 (82 + 6, 6 and 24), so a roomy plan also
    // passes the showIcon test. The narrow choice frees 18 pixels, which lets the icon stay that
    // much longer.
    plan.roomy = r - (pickerWidth + sizes.wordmarkWithIcon) - 118 >= a;

    const int c = plan.roomy ? roomyChoiceWidth : narrowChoiceWidth;
    s = juce::jmin (c + 6, r);
    plan.choiceSlot = slot (x0 + r - s, juce::jmin (s, c));
    r -= s;

    s = juce::jmin (pickerWidth + 6, r);
    plan.pickerSlot = slot (x0 + r - s, juce::jmin (s, pickerWidth));
    r -= s;

    plan.showIcon = r - sizes.wordmarkWithIcon - 24 >= a;
    const int w = juce::jmin ((plan.showIcon ? sizes.wordmarkWithIcon : sizes.wordmarkWithoutIcon) + 24, r);
    const int left = x0 + w;
    int f = r - w;
    const int fAfterWordmark = f;

    const int m = sizes.soundLabel + 19;
    if (f >= a + m + 6)
    {
        s = juce::jmin (m + 6, f);
        plan.soundArea = slot (x0 + r - s, juce::jmax (s - 6, 0));
        f -= s;

        if (f >= a + 132)
        {
            s = juce::jmin (132, f);
            plan.volumeArea = slot (left + f - s, juce::jmax (s - 12, 0));
            f -= s;
        }
    }

    const auto placeChip = [&]
    {
        const auto chip = chipFor (f - a);
        // Set even when the chip is refused, so only a non-empty chipArea means it has a place.
        plan.chipForm = chip.form;
        if (f >= a + chip.width + 6)
        {
            s = juce::jmin (chip.width + 6, f);
            f -= s;
            plan.chipArea = slot (left + f, juce::jmin (s, chip.width));
        }
    };

    if (sizes.chipWanted)
    {
        placeChip();
        // With 20 pixels beyond the tabs not even the ring and its gap (34) fit; giving back the
        // volume's 132 makes 152, enough for NumbersOnly.
        if (plan.chipArea.isEmpty() && ! plan.volumeArea.isEmpty())
        {
            // The volume's whole slot returns to the free middle.
            f = fAfterWordmark - (plan.soundArea.isEmpty() ? 0 : juce::jmin (m + 6, fAfterWordmark));
            plan.volumeArea = {};
            placeChip();
        }
        if (plan.chipArea.isEmpty() && ! plan.soundArea.isEmpty())
        {
            plan.soundArea = {};
            plan.volumeArea = {};
            f = fAfterWordmark;
            placeChip();
        }
    }

    plan.tabArea = slot (left, juce::jmax (0, juce::jmin (a, f)));
    return plan;
}
