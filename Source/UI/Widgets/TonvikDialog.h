#pragma once

#include "UI/Widgets/TonvikButton.h"
#include "UI/Widgets/TonvikTextField.h"

#include <functional>
#include <memory>

/** The one modal question and message card. It darkens its whole window, shows a rounded card
    with a title, a message, optional extra content, an optional typed confirmation and one or
    two buttons, and answers exactly once. Message thread only. */
class TonvikDialog : public juce::Component
{
public:
    struct Options
    {
        juce::String title;
        juce::String message;
        /** When set, accept needs the trimmed typed text to equal this exactly. */
        juce::String confirmText;
        /** The line above the confirmation field; also the field's accessible title. */
        juce::String confirmPrompt;
        juce::String acceptText;
        /** Empty: the card has no cancel button. */
        juce::String cancelText;
        /** Escape closes the card (false) even without a cancel button. */
        bool dismissable = false;
        /** Red outline, warning triangle, accept button in the Danger tier. */
        bool isWarning = false;
        /** Icon before the title when not a warning: 0 none, 1 success, 2 partial, else failure. */
        int status = 0;
        /** Content shown under the message; shared with the caller, not copied. */
        std::shared_ptr<juce::Component> extra;
        /** Card width; 0 or less means 440. */
        int width = 0;
        /** When set, accept is enabled only while this returns true. */
        std::function<bool()> canAccept;
    };

    /** Shows a card over the top-level window of `anchor`; `onAnswer` receives true (accept) or
        false (cancel) exactly once. A null anchor shows nothing and never answers. */
    static void show (juce::Component* anchor, const Options& options, std::function<void (bool)> onAnswer);

    /** True when `required` is empty or equals `typed` trimmed at both ends. */
    static bool accepts (const juce::String& typed, const juce::String& required);

    /** Cancels the nearest enclosing card when it may be cancelled (cancel text or dismissable). */
    static void escapeFrom (juce::Component* component);

    /** Re-evaluates the accept button of the nearest enclosing card. */
    static void acceptMayHaveChanged (juce::Component* component);

    ~TonvikDialog() override;

    /** Answers once (later calls deliver nothing), leaves the modal state and hides the card. */
    void finish (bool accepted);

    /** Accept is enabled while the typed confirmation matches and canAccept (if any) agrees. */
    void updateAcceptButton();

    /** The card's rectangle in this component (which covers the whole window). */
    juce::Rectangle<int> cardBounds() const;

    /** Card height: title, message, buttons and the optional parts. */
    int cardHeight() const;

    int cardWidth() const noexcept { return width; }
    const Options& shownOptions() const noexcept { return options; }
    TonvikButton& acceptButton() noexcept { return accept; }
    TonvikButton& cancelButton() noexcept { return cancel; }
    TonvikTextField& confirmField() noexcept { return confirmEditor; }

    bool keyPressed (const juce::KeyPress&) override;
    void inputAttemptWhenModal() override;
    void paint (juce::Graphics&) override;
    void resized() override;
    void parentSizeChanged() override;

    /** Built by show(); public so that tests can host a card without a window. */
    explicit TonvikDialog (const Options& options);
    std::function<void (bool)> onAnswer;

private:
    bool mayCancel() const { return options.cancelText.isNotEmpty() || options.dismissable; }
    bool hasIcon() const { return options.isWarning || options.status != 0; }
    int titleWidth() const;
    void paintIcon (juce::Graphics&, juce::Rectangle<float> box) const;

    Options options;
    int width = 440, messageHeight = 0, titleHeight = 26, extraHeight = 0;
    TonvikTextField confirmEditor;
    TonvikButton accept, cancel;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TonvikDialog)
};
