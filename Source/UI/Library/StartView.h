#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

/** The screen of an empty library: a centred card that says what the program does and what it
    reads, an optional two-line status under it (start-up problems) and the one button that
    chooses a project folder, or cancels while the owner is busy. Message thread only. */
class StartView : public juce::Component
{
public:
    StartView();

    std::function<void()> onChooseFolder, onCancel;

    /** Both texts may be empty; lays out again. */
    void setStatus (const juce::String& text, const juce::String& detail);
    /** While busy the button reads "Cancel" and calls onCancel. */
    void setBusy (bool);
    bool isBusy() const noexcept { return busy; }
    const juce::String& shownStatus() const noexcept { return statusText; }
    const juce::String& shownDetail() const noexcept { return statusDetail; }

    /** One word-wrapped, top-left text in one font and colour, at least 1 px wide. */
    static juce::TextLayout layoutFor (const juce::String& text, const juce::Font& font, juce::Colour colour, int width);

    juce::Rectangle<int> cardBounds() const noexcept { return cardArea; }
    juce::Rectangle<int> statusBounds() const noexcept { return statusArea; }
    juce::Rectangle<int> detailBounds() const noexcept { return detailArea; }
    TonvikButton& chooseButton() noexcept { return button; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    static juce::String introText();
    static juce::String noteText();

    TonvikButton button { TRANS ("Choose folder"), TonvikButton::Tier::Primary };
    juce::String statusText, statusDetail;
    bool busy = false;
    juce::Rectangle<int> cardArea, statusArea, detailArea;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (StartView)
};
