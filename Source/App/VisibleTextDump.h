#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** For the tests that drive the running program: while the environment names a file in
    `TONVIK_VISIBLE_TEXTS`, every window on screen is painted now and then into a context that
    only notes where each text is drawn, and the texts are written to that file, a line each:
    window name, x and y on the screen, text, separated by tabs. What is clipped away or hidden
    is not painted, so the file holds what a user could read; a character drawn without a face
    that has it, as a box, is written as U+FFFD. Without the variable nothing runs. */
class VisibleTextDump final : private juce::Timer
{
public:
    /** Null unless the environment asks for the dump. */
    static std::unique_ptr<VisibleTextDump> fromEnvironment();

    explicit VisibleTextDump (juce::File target);
    ~VisibleTextDump() override;

    /** The texts of every showing window, in the file's form. */
    static juce::String collect();

private:
    void timerCallback() override;

    juce::File target;
    juce::String lastWritten;

    JUCE_DECLARE_NON_COPYABLE (VisibleTextDump)
};
