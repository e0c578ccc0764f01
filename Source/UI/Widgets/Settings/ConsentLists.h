#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Two lists side by side as the extra content of a dialog card: lines with green ticks on
    the left (what is shared) and lines with grey crosses on the right (what never is). The
    caller gives every text. The component sets its own height from its width. Message thread
    only. */
class ConsentLists : public juce::Component
{
public:
    struct Column
    {
        juce::String heading;
        juce::StringArray lines;
    };

    ConsentLists (Column left, Column right);

    /** The height both columns need at this width: the taller column's. */
    int heightForWidth (int width) const;

    /** The height one column needs at a column width. */
    static int columnHeight (const Column&, int columnWidth);

    const Column& leftColumn() const noexcept { return left; }
    const Column& rightColumn() const noexcept { return right; }

    void resized() override;
    void paint (juce::Graphics&) override;

private:
    void paintColumn (juce::Graphics&, const Column&, juce::Rectangle<int> box, bool ticks) const;

    const Column left, right;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ConsentLists)
};
