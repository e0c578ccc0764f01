#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** One key of a command, shown as a small key cap. A click (or Return or Space) records the
    next key press, Backspace or Delete removes the key, and the cap can say for a moment that
    a key is not available. */
class ShortcutKeyCap : public juce::Component,
                       public juce::SettableTooltipClient,
                       private juce::Timer
{
public:
    enum class Look
    {
        Default = 0, // one of the command's default keys
        UserSet = 1, // a key the user set
        AddSlot = 2, // the empty slot for another key ("+")
        Pending = 3  // a key that waits for Replace or Cancel
    };

    ShortcutKeyCap();

    /** A key was recorded. */
    std::function<void (const juce::KeyPress&)> onKey;
    /** Backspace or Delete asked to remove the key. */
    std::function<void()> onRemove;

    void setKey (const juce::String& keyText, Look);

    /** "Press keys..." while recording, else "Not available" while that shows, else "+" for
        the add slot, else the key text. */
    juce::String shownText() const;

    /** The width of the longer of the two messages in the cap's font, plus 14: the key-cap
        column is never narrower, so columns do not move when a cap starts recording. */
    static int messageWidth();

    /** 26 for an idle add slot; otherwise wide enough for the key text and both messages. */
    int preferredWidth() const;

    void startRecording();
    void stopRecording();
    /** Shows "Not available" for 1200 ms. */
    void showUnavailable();
    /** Lays the parent out again and repaints, after a change of what the cap shows. */
    void stateChanged();

    bool isRecording() const noexcept { return recording; }
    bool isShowingUnavailable() const noexcept { return unavailable; }
    Look look() const noexcept { return keyLook; }
    const juce::String& keyText() const noexcept { return text; }

    static constexpr int unavailableMs = 1200;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusLost (FocusChangeType) override;

private:
    void timerCallback() override;

    juce::String text;
    Look keyLook = Look::Default;
    bool recording = false, unavailable = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ShortcutKeyCap)
};
