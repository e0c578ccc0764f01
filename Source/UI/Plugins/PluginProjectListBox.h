#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The content of a dialog card that shows a long plain-text list (the projects and tracks
    that use a plugin, or a plugin list) read-only in a monospaced area, with two action
    buttons, a "Copy" that confirms itself for 2 s, an optional two-way choice and a note.
    The controller fills the text and wires the callbacks. Message thread only. */
class PluginProjectListBox : public juce::Component,
                             private juce::Timer
{
public:
    struct Options
    {
        juce::String firstAction, secondAction, note, firstChoice, secondChoice;
    };

    PluginProjectListBox();
    ~PluginProjectListBox() override;

    std::function<void()> onSecondAction;
    std::function<void()> onFirstAction;
    /** After the clicked choice is selected: false for the first, true for the second. */
    std::function<void (bool second)> onChoice;

    /** "Projects with NAME". */
    static juce::String heading (const juce::String& name);
    /** "1 project" or "COUNT projects", ", ", "1 track" or "COUNT tracks". */
    static juce::String subtitle (int projects, int tracks);

    /** The choice buttons show only when both choice texts are set. */
    void setOptions (Options);
    void setChoice (bool second);
    bool secondChosen() const noexcept { return secondChoiceButton.isSelected(); }

    void setText (const juce::String&);
    /** Shows the error with every action disabled. */
    void setError (const juce::String&);
    void updateButtons();

    const juce::String& shownText() const noexcept { return text; }
    bool showsCopied() const noexcept { return copiedShown; }
    juce::Rectangle<int> noteBounds() const noexcept { return noteArea; }
    juce::TextEditor& textArea() noexcept { return area; }
    TonvikButton& firstActionButton() noexcept { return firstButton; }
    TonvikButton& secondActionButton() noexcept { return secondButton; }
    TonvikButton& copyTextButton() noexcept { return copyButton; }
    TonvikButton& firstChoiceButtonForTest() noexcept { return firstChoiceButton; }
    TonvikButton& secondChoiceButtonForTest() noexcept { return secondChoiceButton; }

    void paint (juce::Graphics&) override;
    void paintOverChildren (juce::Graphics&) override;
    void resized() override;

    static constexpr int copiedMs = 2000;

private:
    void timerCallback() override;
    void copyText();
    void showText (const juce::String&, bool error);

    juce::TextEditor area;
    TonvikButton firstButton, secondButton, copyButton;
    juce::String text;
    juce::Rectangle<int> noteArea;
    Options options;
    TonvikButton firstChoiceButton, secondChoiceButton;
    bool hasChoice = false, hasText = false, isError = false, copiedShown = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PluginProjectListBox)
};
