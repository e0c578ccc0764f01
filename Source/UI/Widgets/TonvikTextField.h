#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The single-line text input: the framework's editor in the palette, the 13 px interface
    font, 7 px left and 5 px top indents. Its text turns faint while it is disabled. */
class TonvikTextField : public juce::TextEditor
{
public:
    TonvikTextField();

    /** The standard height of a text field. */
    static int height() { return 32; }

    static constexpr int leftTextIndent = 7, topTextIndent = 5;

    void enablementChanged() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikTextField)
};
