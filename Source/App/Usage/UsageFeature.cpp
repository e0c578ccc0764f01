/*
 * Decides when the consent question may appear, stores the answer and passes usage counts to the
 * session. maybeAskUsageConsent is the centre: if the moment is bad it sets usageConsentPending
 * and, for typing or an unfinished click or key, starts a focus listener or a timer. Either one
 * later posts a message that leads back to it. Without a session, consent changes and counts are
 * dropped.
 */
#include "App/Usage/UsageFeature.h"

#include "App/DetachedProcess.h"
#include "App/Settings/SettingsWindow.h"
#include "App/TonvikLocalisation.h"
#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Scan/Walk/ScanProgress.h"
#include "Scan/Road/UsageKeys.h"
#include "UI/Widgets/Settings/ConsentLists.h"
#include "UI/Widgets/TonvikDialog.h"
#include "UI/WindowEventsWaiting.h"

UsageFeature::UsageFeature (TonvikLibrary& libraryToUse, AppConfig& settingsToUse, juce::Component& parent,
                            UsageSession::Options options, Hooks hooksToUse)
    : library (libraryToUse), settings (settingsToUse), dialogParent (parent), usageOptions (std::move (options)),
      hooks (std::move (hooksToUse))
{
}

UsageFeature::~UsageFeature()
{
    // The desktop keeps a plain pointer to its focus listeners, so this one must be taken off
    // before the object goes.
    waitForTheKeysToLeave (false);
    waitForInputToSettle (false);
    stop();
}

void UsageFeature::stop()
{
    updateCheck.reset();
    usageSession.reset();
}

void UsageFeature::startUsage()
{
    if (! library.isOpen())
        return;
    // A copy, because the session takes its options by move and startUsage may run again with the
    // originals.
    auto options = usageOptions;
    if (! options.language)
        options.language = [] { return TonvikLocalisation::currentLanguage(); };
    // Ends the old session before the new one is constructed; the assignment alone would let both
    // exist for a moment.
    usageSession.reset();
    usageSession = std::make_unique<UsageSession> (library, settings, std::move (options));
}

void UsageFeature::setUsageConsent (UsageConsent::State state)
{
    if (usageSession == nullptr)
        return;
    usageSession->setConsent (state);
    if (hooks.consentChanged)
        hooks.consentChanged (state == UsageConsent::State::granted);
}

bool UsageFeature::typingIn (const juce::Component* focused) const
{
    // With no focused component the cast gives null and the answer is false. A text field outside
    // dialogParent doesn't count either.
    return dynamic_cast<const juce::TextEditor*> (focused) != nullptr && dialogParent.isParentOf (focused);
}

void UsageFeature::waitForTheKeysToLeave (bool waiting)
{
    // Keeps adding and removing the listener in pairs, so repeated calls with the same value do
    // nothing.
    if (waiting == waitingForKeys)
        return;
    waitingForKeys = waiting;
    if (waiting)
        juce::Desktop::getInstance().addFocusChangeListener (this);
    else
        juce::Desktop::getInstance().removeFocusChangeListener (this);
}

void UsageFeature::globalFocusChanged (juce::Component* focused)
{
    // Moving from one text field of dialogParent to another keeps the question waiting.
    if (typingIn (focused))
        return;
    waitForTheKeysToLeave (false);
    // Not within the change of focus itself: the card takes the keys when it shows.
    juce::MessageManager::callAsync ([self = juce::WeakReference<UsageFeature> (this)]
                                     {
                                         // The feature may be gone by the time the message runs,
                                         // and the question may have been dealt with by another
                                         // call; both are checked here.
                                         if (self != nullptr && self->usageConsentPending)
                                             self->maybeAskUsageConsent();
                                     });
}

bool UsageFeature::inputUnderWay()
{
    // A window kept busy a moment leaves the second click of a double click still unread.
    if (windowEventsWaiting())
        return true;
    const auto now = juce::Time::getCurrentTime();
    const auto doubleClick = juce::RelativeTime::milliseconds (juce::MouseEvent::getDoubleClickTimeout());
    // With a double-click time of 400 ms, a press 150 ms ago still counts as under way and one 400
    // ms ago no longer does.
    for (const auto& source : juce::Desktop::getInstance().getMouseSources())
        if (source.isDragging() || now - source.getLastMouseDownTime() < doubleClick)
            return true;
    // Asks for the state of the keys right now, not the one stored with the last event.
    if (juce::ModifierKeys::getCurrentModifiersRealtime().isAnyModifierKeyDown())
        return true;
    for (const int key : { juce::KeyPress::returnKey, juce::KeyPress::escapeKey, juce::KeyPress::spaceKey })
        if (juce::KeyPress::isKeyCurrentlyDown (key))
            return true;
    return false;
}

void UsageFeature::waitForInputToSettle (bool waiting)
{
    if (waiting)
        startTimer (settleCheckMs);
    else
        stopTimer();
}

void UsageFeature::timerCallback()
{
    // The timer keeps running, so the next tick looks again.
    if (inputUnderWay())
        return;
    stopTimer();
    // Posted, so that whatever the click or key started has run to its end first.
    juce::MessageManager::callAsync ([self = juce::WeakReference<UsageFeature> (this)]
                                     {
                                         if (self != nullptr && self->usageConsentPending)
                                             self->maybeAskUsageConsent();
                                     });
}

void UsageFeature::maybeAskUsageConsent()
{
    // Every call starts with nothing pending and no waiter running; only the askLater branch sets
    // them again. An early return therefore leaves no listener or timer behind.
    usageConsentPending = false;
    waitForTheKeysToLeave (false);
    waitForInputToSettle (false);
    if (usageSession == nullptr || ! library.isOpen())
        return;

    // Keys typed into the search must reach it, not a card that opens under the user's typing;
    // and the click that took the keys from it is for what it was aimed at.
    const bool typing = typingIn (juce::Component::getCurrentlyFocusedComponent());
    // Typing rules out settling, so at most one waiter starts.
    const bool settling = ! typing && inputUnderWay();
    const bool busy = typing || settling || (hooks.busy && hooks.busy())
                      || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0;
    switch (UsageConsent::ask (usageSession->consent(), hooks.hasProjects && hooks.hasProjects(), busy))
    {
        case UsageConsent::Decision::askLater:
            // When only the busy hook or a modal component is in the way, both calls below get
            // false. Just the flag remains, and the question waits for another call from outside,
            // such as the one after the import dialog closes.
            usageConsentPending = true;
            waitForTheKeysToLeave (typing);
            waitForInputToSettle (settling);
            return;
        case UsageConsent::Decision::dontAsk: return;
        case UsageConsent::Decision::askNow: break;
    }

    juce::Logger::writeToLog ("Usage | consent question");
    TonvikDialog::Options options;
    options.title = TRANS ("Help make Tonvik better?");
    options.message = TRANS ("Tonvik can send a small anonymous report once a day. It helps decide which DAWs and systems to "
                             "support next. You can turn this off in Settings any time.");
    options.extra = std::make_shared<ConsentLists> (
        ConsentLists::Column { TRANS ("Shared"),
                               { TRANS ("DAWs and rough project counts"), TRANS ("System, app version, language"),
                                 TRANS ("Import errors and crashes"),
                                 TRANS ("Which main pages, filters and export formats are used") } },
        ConsentLists::Column { TRANS ("Never"), { TRANS ("Files or music"), TRANS ("Names or paths"), TRANS ("Anything about you") } });
    options.acceptText = TRANS ("Share anonymously");
    options.cancelText = TRANS ("No thanks");
    // The answer arrives in a callback, by which time the feature may no longer exist. A refusal
    // is stored as denied, not left open.
    TonvikDialog::show (&dialogParent, options, [self = juce::WeakReference<UsageFeature> (this)] (bool accepted)
                        {
                            if (self != nullptr)
                                self->setUsageConsent (accepted ? UsageConsent::State::granted : UsageConsent::State::denied);
                        });
}

void UsageFeature::wireUsageSettings (SettingsWindow& window)
{
    window.setUsageAllowed (usageSession != nullptr && usageSession->consent() == UsageConsent::State::granted);
    // Setting the consent also runs the consentChanged hook, which may set the switch of this same
    // window again while the callback is still running.
    window.onUsageAllowedChanged = [this] (bool on)
    {
        if (usageSession == nullptr)
            return;
        setUsageConsent (on ? UsageConsent::State::granted : UsageConsent::State::denied);
    };
    window.onShowUsageData = [this]
    {
        if (usageSession == nullptr)
            return;
        const auto preview = library.dataFolder().getChildFile ("usage_preview.json");
        // The file is opened only after writing it succeeded; hooks.open must be set for this.
        if (usageSession->writePreview (preview))
            hooks.open (preview.getFullPathName());
        else
            juce::Logger::writeToLog ("Usage | preview not written");
    };
}

void UsageFeature::countUsageError (const juce::String& key)
{
    if (usageSession != nullptr)
        usageSession->countError (key);
}

void UsageFeature::countUsageFeature (const juce::String& key, int n)
{
    if (usageSession != nullptr)
        usageSession->countFeature (key, n);
}

void UsageFeature::countScanErrors (const ScanProgress& progress)
{
    if (usageSession == nullptr)
        return;
    // Each unreadable file is passed on once with its fingerprint and two keys, one for the format
    // and one for the reason.
    for (const auto& file : progress.unreadable)
        usageSession->countUnreadableFile (file.fingerprint, { "scan.unreadable." + UsageKeys::formatOfExtension (file.extension),
                                                               UsageKeys::scanReason (file.extension, file.reason) });
    // Files not written come only as a number, so 3 of them make three separate counts of the same
    // key.
    for (int i = 0; i < progress.notWritten; ++i)
        usageSession->countError ("scan.not_written");
}
