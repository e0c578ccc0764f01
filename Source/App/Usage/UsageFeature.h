#pragma once

#include "UI/Widgets/Overlays/AboutOverlay.h"
#include "Usage/UpdateCheck.h"
#include "Usage/UsageSession.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class AppConfig;
class SettingsWindow;
class TonvikLibrary;
struct ScanProgress;

/** The anonymous usage report with its consent question, the update checks with their last
    result, and the About overlay that shows them. Message thread only. */
class UsageFeature : private juce::FocusChangeListener, private juce::Timer
{
public:
    /** What the feature asks of the rest of the program. */
    struct Hooks
    {
        /** Opens a web address or file with the desktop's opener; false when it did not start. */
        std::function<bool (const juce::String&)> open;
        /** Something else holds the user's attention (the tour, a scan, a modal card, the
            import dialog): the consent question waits. */
        std::function<bool()> busy;
        std::function<bool()> tourRunning;
        std::function<bool()> hasProjects;
        /** The consent changed; an open Settings window mirrors it. */
        std::function<void (bool granted)> consentChanged;
    };

    /** dialogParent: the component the consent and update cards show over. */
    UsageFeature (TonvikLibrary& library, AppConfig& settings, juce::Component& dialogParent,
                  UsageSession::Options options, Hooks hooks);
    ~UsageFeature() override;

    /** Creates the usage session when the library is open, replacing one that exists. */
    void startUsage();
    /** Ends the update check and the session; nothing calls back afterwards. */
    void stop();

    /** Sets the consent in the session and tells consentChanged. */
    void setUsageConsent (UsageConsent::State state);
    /** Asks for consent once, now or, while busy, once the user is free again. While a text
        field of dialogParent has the keys the user may be typing: the question waits until
        the keys leave it. While a click or a key is under way (see inputUnderWay) it waits
        until that has done what it was for, so that a card never takes the click or key
        that led to it. */
    void maybeAskUsageConsent();

    /** A mouse button is down, the last press could still become a double-click, a modifier
        key or one of the keys that answer a card (Return, Escape, space) is held, or events of
        the window system wait to be handled. */
    static bool inputUnderWay();
    /** The question was put off and is to be asked at the next free moment. */
    bool consentPending() const noexcept { return usageConsentPending; }
    /** Connects a newly created Settings window's statistics switch and preview button. */
    void wireUsageSettings (SettingsWindow& window);

    void countUsageError (const juce::String& key);
    /** Feature keys of the usage report; counted only with consent. */
    void countUsageFeature (const juce::String& key, int n);
    void countScanErrors (const ScanProgress& progress);

    /** The options the About overlay opens with. */
    AboutOverlay::Options aboutOptions();
    /** Says where a shipped document was looked for when neither it nor its web page opened. */
    void tellDocumentMissing (const juce::String& name);
    void showAbout();
    void checkForUpdatesAtStart();
    void runUpdateCheck (bool atStart, std::function<void (AboutOverlay::UpdateState)> onState);
    void takeUpdateResult (const UpdateCheck::Result& result, bool atStart);
    /** The offer of a newer version after the check at start; once per version. */
    void offerUpdate (const juce::String& version);

    UsageSession* usageSessionForTest() const noexcept { return usageSession.get(); }
    AboutOverlay::UpdateState::Kind updateStateForTest() const noexcept { return updateState; }
    const juce::String& updateVersionForTest() const noexcept { return updateVersion; }

private:
    void globalFocusChanged (juce::Component* focused) override;
    /** A text field of dialogParent has the keys. */
    bool typingIn (const juce::Component* focused) const;
    void waitForTheKeysToLeave (bool waiting);
    void waitForInputToSettle (bool waiting);
    void timerCallback() override;

    TonvikLibrary& library;
    AppConfig& settings;
    juce::Component& dialogParent;
    UsageSession::Options usageOptions;
    Hooks hooks;

    std::unique_ptr<UsageSession> usageSession;
    bool usageConsentPending = false;
    bool waitingForKeys = false;
    /** How often a question put off for a click or key looks whether it has settled. */
    static constexpr int settleCheckMs = 50;
    AboutOverlay::UpdateState::Kind updateState = AboutOverlay::UpdateState::Kind::None;
    juce::String updateVersion;
    std::unique_ptr<UpdateCheck> updateCheck;
    bool updateCheckAtStart = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UsageFeature)
    JUCE_DECLARE_NON_COPYABLE (UsageFeature)
};
