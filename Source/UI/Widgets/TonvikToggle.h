#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The on/off switch of every boolean setting: a 34 x 20 track whose knob slides over 180 ms. */
class TonvikToggle : public juce::Button,
                     private juce::Timer
{
public:
    TonvikToggle();
    ~TonvikToggle() override;

    /** Called with the new state after a click or keyboard trigger, never by setOn. */
    std::function<void (bool)> onChange;

    /** Sets the state without calling onChange; without animation the knob jumps. */
    void setOn (bool on, bool animate);
    bool isOn() const noexcept { return on; }

    /** Where the knob is drawn now: 0 off, 1 on. */
    float knobPosition() const noexcept { return position; }

    void clicked() override;
    void paintButton (juce::Graphics&, bool highlighted, bool down) override;

    static constexpr int slideMs = 180;

private:
    void timerCallback() override;
    void startSlide();

    bool on = false;
    float position = 0.0f, from = 0.0f, target = 0.0f;
    juce::uint32 slideStart = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikToggle)
};
