#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <functional>

/** A modal card over the whole main window explaining that playing an arrangement is only a
    preview: what is not played and why it sounds different. Closing it, by any way, calls the
    close callback once. Message thread only. */
class PreviewNoticeOverlay : public juce::Component
{
public:
    explicit PreviewNoticeOverlay (std::function<void()> onClosed);

    /** Covers the top-level window of `anyComponent`, modal and focused, deleted when closed;
        false (and nothing shown) without a component or a window. */
    static bool show (juce::Component* anyComponent, std::function<void()> onClosed);

    /** Leaves the modal state, hides the overlay and calls the close callback; a second close
        calls nothing. */
    void close();

    /** The card, 480 wide and as high as its texts, centred. */
    juce::Rectangle<int> cardArea() const;

    TonvikButton& gotItButton() noexcept { return gotIt; }

    /** The notice's texts, translated. */
    static juce::String title();
    static juce::String introduction();
    static juce::StringArray bullets();

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void inputAttemptWhenModal() override;

private:
    std::function<void()> onClosed;
    TonvikButton gotIt;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PreviewNoticeOverlay)
};
