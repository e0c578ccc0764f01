#pragma once

#include "UI/Widgets/CloseButton.h"
#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The slim bar above the samples table after the user chose a file for a missing sample:
    what happened in one or two lines, an Undo button and a close cross. Message thread only. */
class SampleChoiceBar : public juce::Component
{
public:
    SampleChoiceBar();

    std::function<void()> onUndo;
    std::function<void()> onClose;

    /** Without a detail the message may wrap over two lines; with one each takes a line. */
    void setTexts (const juce::String& message, const juce::String& detail);

    void undo();
    void close();

    const juce::String& message() const noexcept { return messageText; }
    const juce::String& detail() const noexcept { return detailText; }
    /** Where the message (and the detail below it) is drawn. */
    juce::Rectangle<int> textArea() const;

    TonvikButton& undoButton() noexcept { return undoCaption; }
    CloseButton& closeButton() noexcept { return cross; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String messageText, detailText;
    TonvikButton undoCaption;
    CloseButton cross;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SampleChoiceBar)
};
