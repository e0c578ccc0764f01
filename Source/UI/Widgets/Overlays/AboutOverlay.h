#pragma once

#include "UI/Widgets/TonvikButton.h"

#include <functional>

/** The modal About card over the whole main window: wordmark, tagline, version and build,
    links to the web page, the manual and the changelog, the state of the update check with a
    button that checks, retries or downloads, the libraries the program is built with, and OK.
    It knows nothing of versions or networks: everything comes through its Options. Message
    thread only. */
class AboutOverlay : public juce::Component
{
public:
    struct UpdateState
    {
        /** NotSetUp: no update service is configured, so there is nothing to ask. */
        enum class Kind { None = 0, Checking = 1, UpToDate = 2, Available = 3, Failed = 4, NotSetUp = 5 };
        Kind kind = Kind::None;
        /** The new version while an update is available. */
        juce::String version;
    };

    struct Options
    {
        /** The version line, for example "Version 1.4.2 (abc123)". */
        juce::String versionText;
        /** The line below it, for example "Built 2024-05-01". */
        juce::String buildText;
        /** The product's web page; the link shows it without its scheme. */
        juce::String webPageAddress;
        /** Opens the web page's address; the desktop's browser when empty. */
        std::function<void (const juce::String&)> openWebPage;
        std::function<void()> openManual;
        std::function<void()> openChangelog;
        /** Opens the download of an available update. */
        std::function<void()> download;
        /** Starts an update check that later calls its argument with the result, on any
            thread. Empty: the card offers no check. */
        std::function<void (std::function<void (UpdateState)>)> checkForUpdates;
        /** What the update line shows first. */
        UpdateState updateState;
    };

    explicit AboutOverlay (Options options);
    ~AboutOverlay() override;

    /** Covers the top-level window of `anyComponent`, modal and focused, deleted when closed.
        Does nothing without a component or a window. */
    static void show (juce::Component* anyComponent, Options options);

    /** Shows an update state: the line, and the button's caption, tier, visibility and
        enabled state. */
    void showUpdate (UpdateState);

    /** Leaves the modal state and hides the overlay (which the modal state then deletes). */
    void close();

    /** The update line of the current state, translated; empty for Kind::None. */
    juce::String updateText() const;

    /** The card: 440 high and at least 440 wide, as wide as its longest line needs but never
        wider than the overlay, centred. */
    juce::Rectangle<int> cardArea() const;

    /** The row of the update line and its button, in overlay coordinates. */
    juce::Rectangle<int> updateRow() const;

    /** The update line's width in its font, 0 without a line. */
    int updateTextWidth() const;

    const UpdateState& currentUpdate() const noexcept { return update; }
    TonvikButton& updateButton() noexcept { return updateAction; }
    TonvikButton& okButton() noexcept { return ok; }
    juce::HyperlinkButton& webPageLink() noexcept { return webLink; }
    juce::HyperlinkButton& manualLink() noexcept { return manual; }
    juce::HyperlinkButton& changelogLink() noexcept { return changelog; }

    /** The line of libraries the program is built with. */
    static juce::String builtWithText();

    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void resized() override;
    void inputAttemptWhenModal() override;

private:
    void updateClicked();

    Options options;
    UpdateState update;
    juce::HyperlinkButton webLink, manual, changelog;
    TonvikButton ok, updateAction;

    JUCE_DECLARE_WEAK_REFERENCEABLE (AboutOverlay)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AboutOverlay)
};
