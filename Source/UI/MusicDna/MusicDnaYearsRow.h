#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The strip on the Music DNA page that says how many songs have no reliable year, with a
    button to set them; hidden while there is nothing to say. */
class MusicDnaYearsRow : public juce::Component
{
public:
    MusicDnaYearsRow();
    ~MusicDnaYearsRow() override;

    std::function<void()> onSetYears;

    void show (const juce::String& text);
    int heightForWidth (int width) const;

    const juce::String& shownText() const noexcept { return text; }
    TonvikButton& button() noexcept { return setYearsButton; }
    juce::Rectangle<int> textBounds() const noexcept { return textArea; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::String text;
    TonvikButton setYearsButton;
    juce::Rectangle<int> textArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MusicDnaYearsRow)
};
