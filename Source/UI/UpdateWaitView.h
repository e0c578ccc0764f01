#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The content of the wait window shown while the library is opened and upgraded at start:
    the loading animation above a line that asks the user not to quit. Takes no input. */
class UpdateWaitView final : public juce::Component
{
public:
    UpdateWaitView();

    /** The seconds since the opening began; drives the animation. */
    void setSeconds (double seconds);

    /** Where the text goes: the bounds less 134 px at the top, 16 at the bottom and 24 at
        each side, never negative. */
    juce::Rectangle<int> textArea() const;

    void paint (juce::Graphics& g) override;

    static juce::String message();

private:
    double seconds = 0;

    JUCE_DECLARE_NON_COPYABLE (UpdateWaitView)
};
