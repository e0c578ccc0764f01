#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** A table list box that consumes no key, so keys reach the key listeners and the enclosing
    components (the main window's commands move the selection instead). */
class KeylessTableListBox : public juce::TableListBox
{
public:
    using juce::TableListBox::TableListBox;

    bool keyPressed (const juce::KeyPress&) override { return false; }
    bool keyStateChanged (bool) override { return false; }
};
