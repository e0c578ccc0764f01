/*
 * Connects the main window to its UsageFeature: makeUsage supplies hooks that read the window's
 * state, and most other methods pass their call on. Those use the usage member without a null
 * check, so it has to be set first.
 */
#include "App/MainContent.h"

#include "App/DetachedProcess.h"
#include "App/Scan/ScanFeature.h"
#include "App/Settings/SettingsFeature.h"
#include "App/Settings/SettingsWindow.h"
#include "App/Usage/UsageFeature.h"

// The hooks capture this and read the members at each call, so the feature must not call them once
// this object is gone.
std::unique_ptr<UsageFeature> MainContent::makeUsage (UsageSession::Options options)
{
    UsageFeature::Hooks hooks;
    hooks.open = [this] (const juce::String& target) { return launchOpener (target); };
    hooks.busy = [this]
    {
        return tourRunning || scanRunning || (scanning != nullptr && scanning->queue().isReading()) || libraryView.importDialog().isVisible();
    };
    hooks.tourRunning = [this] { return tourRunning; };
    hooks.hasProjects = [this] { return ! projectPathByUid.empty(); };
    hooks.consentChanged = [this] (bool granted)
    {
        if (settingsFeature->window() != nullptr)
            settingsFeature->window()->setUsageAllowed (granted);
    };
    return std::make_unique<UsageFeature> (library, settings, *this, std::move (options), std::move (hooks));
}

void MainContent::startUsage()
{
    usage->startUsage();

    // The import dialog's Close hides it; a consent question put off while it was open comes now.
    libraryView.importDialog().onClose = [this]
    {
        // Hidden before asking, because the busy hook counts a visible import dialog and would put
        // the question off again.
        libraryView.importDialog().setVisible (false);
        if (usage->consentPending())
            maybeAskUsageConsent();
    };
}

void MainContent::maybeAskUsageConsent()
{
    usage->maybeAskUsageConsent();
}

void MainContent::wireUsageSettings()
{
    // Needs an existing Settings window, as the pointer is dereferenced directly.
    usage->wireUsageSettings (*settingsFeature->window());
}

void MainContent::countUsageFeature (const juce::String& key, int n)
{
    usage->countUsageFeature (key, n);
}

void MainContent::checkForUpdatesAtStart()
{
    usage->checkForUpdatesAtStart();
}

bool MainContent::launchOpener (const juce::String& target)
{
    if (target.isEmpty())
        return false;
    const juce::StringArray arguments { "xdg-open", target };
    // A launcher that is set takes the place of starting the process.
    return launcher ? launcher (arguments) : DetachedProcess::start (arguments);
}
