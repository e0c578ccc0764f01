/*
 * Supplies the about overlay with its texts and actions and runs the check for a newer version. A
 * check asked for at the start and one asked for in the overlay both go through runUpdateCheck,
 * and the outcome is kept in updateState and updateVersion. The overlay receives a copy of that
 * pair when it opens and, for a check it asked for, through its own callback. A newer version can
 * lead on to a download dialog only when the result carries the start mark. Callbacks that may run
 * after the feature is gone hold a weak reference and test it first.
 */
#include "App/Usage/UsageFeature.h"

#include "Library/Places/AppConfig.h"

#include "App/ShippedDocument.h"
#include "Library/Database/TonvikVersion.h"
#include "Library/Web/TonvikWeb.h"
#include "UI/Widgets/TonvikDialog.h"

namespace
{
const char* const updateDismissedKey = "update_dismissed";

// The version travels only with Available: an up-to-date result that carries "1.4" reaches the
// overlay as UpToDate with an empty text.
AboutOverlay::UpdateState stateOf (AboutOverlay::UpdateState::Kind kind, const juce::String& version)
{
    return { kind, kind == AboutOverlay::UpdateState::Kind::Available ? version : juce::String() };
}
} // namespace

AboutOverlay::Options UsageFeature::aboutOptions()
{
    using Kind = AboutOverlay::UpdateState::Kind;
    juce::WeakReference<UsageFeature> self (this);
    // Shared by the manual and the changelog. The weak reference is tested again after the
    // attempt, so a failed opening is reported only while the feature and its dialog parent still
    // exist.
    const auto shipped = [self] (const char* name, const juce::String& address)
    {
        if (! ShippedDocument::open (name, address, [self] (const juce::StringArray& arguments)
                                     { return self != nullptr && self->hooks.open (arguments[1]); })
            && self != nullptr)
            self->tellDocumentMissing (name);
    };

    AboutOverlay::Options options;
    // The placeholder is filled in after translation, so a translation can put it anywhere but
    // must keep the word VERSION. Number 1.4 and revision abc give "Version 1.4 (abc)".
    options.versionText = TRANS ("Version VERSION")
                              .replace ("VERSION", juce::String (TonvikVersion::number()) + " (" + TonvikVersion::revision() + ")");
    options.buildText = TRANS ("Built DATE").replace ("DATE", juce::String (TonvikVersion::buildDate()));
    options.webPageAddress = TonvikWeb::website();
    options.openWebPage = [self] (const juce::String& address)
    {
        if (self != nullptr)
            self->hooks.open (address);
    };
    options.openManual = [shipped] { shipped (ShippedDocument::manualName, TonvikWeb::manualFile()); };
    options.openChangelog = [self, shipped]
    {
        if (self == nullptr)
            return;
        // The web list already names the new version; the shipped one cannot.
        if (self->updateState == Kind::Available)
            self->hooks.open (TonvikWeb::changelogFile());
        else
            shipped (ShippedDocument::changelogName, TonvikWeb::changelogFile());
    };
    // The installer named at the download location is a macOS disk image: here the location
    // itself is opened, where the user picks the download for this system.
    options.download = [self]
    {
        if (self != nullptr)
            self->hooks.open (TonvikWeb::downloads());
    };
    options.checkForUpdates = [self] (std::function<void (AboutOverlay::UpdateState)> show)
    {
        if (self != nullptr)
            self->runUpdateCheck (false, std::move (show));
    };
    // A snapshot: later changes reach an open overlay only through the callback given to
    // checkForUpdates.
    options.updateState = stateOf (updateState, updateVersion);
    return options;
}

void UsageFeature::tellDocumentMissing (const juce::String& name)
{
    TonvikDialog::Options options;
    options.title = TRANS ("Document not found");
    options.message = TRANS ("NAME could not be opened. Tonvik looked for it here: PATH")
                          .replace ("NAME", name)
                          .replace ("PATH", ShippedDocument::find (name).getFullPathName());
    options.acceptText = TRANS ("OK");
    options.dismissable = true;
    TonvikDialog::show (&dialogParent, options, [] (bool) {});
}

void UsageFeature::showAbout()
{
    AboutOverlay::show (&dialogParent, aboutOptions());
}

void UsageFeature::checkForUpdatesAtStart()
{
    // No callback is needed here, because the outcome stays in the fields and aboutOptions reads
    // it when the overlay opens later.
    runUpdateCheck (true, nullptr);
}

void UsageFeature::runUpdateCheck (bool atStart, std::function<void (AboutOverlay::UpdateState)> onState)
{
    // Without a configured server there is nobody to ask, and no connection has failed.
    if (! TonvikWeb::isServiceAddress (UpdateCheck::configured().versionFile))
    {
        if (TonvikWeb::firstNotice ("update"))
            juce::Logger::writeToLog ("Update | service not configured");
        // A check still under way is dropped too, so its late result cannot overwrite NotSetUp.
        updateCheck.reset();
        updateState = AboutOverlay::UpdateState::Kind::NotSetUp;
        updateVersion = {};
        // On this path the callback runs before runUpdateCheck returns; with a configured server
        // it waits for the result.
        if (onState)
            onState (stateOf (updateState, updateVersion));
        return;
    }
    // Only ever set here, never cleared, so a check from the overlay that replaces a running start
    // check inherits its mark and may still offer the update.
    if (atStart)
        updateCheckAtStart = true;
    juce::WeakReference<UsageFeature> self (this);
    auto done = [self, onState = std::move (onState)] (UpdateCheck::Result result)
    {
        if (self == nullptr)
            return;
        // Read and cleared before the result is handled, so the mark counts for one result only.
        const bool mark = self->updateCheckAtStart;
        self->updateCheckAtStart = false;
        self->takeUpdateResult (result, mark);
        if (onState)
            onState (stateOf (self->updateState, self->updateVersion));
    };
    // Replacing the check cancels the one before and drops its result.
    updateCheck.reset();
    // The old check is destroyed in a step of its own, since a plain assignment would build the
    // new one while the old one still existed.
    updateCheck = std::make_unique<UpdateCheck> (juce::String (TonvikVersion::number()), std::move (done));
}

void UsageFeature::takeUpdateResult (const UpdateCheck::Result& result, bool atStart)
{
    using Kind = AboutOverlay::UpdateState::Kind;
    switch (result.state)
    {
        case UpdateCheck::Result::State::upToDate: updateState = Kind::UpToDate; updateVersion = result.version; break;
        case UpdateCheck::Result::State::newer: updateState = Kind::Available; updateVersion = result.version; break;
        case UpdateCheck::Result::State::failed: updateState = Kind::Failed; updateVersion = {}; break;
    }
    // A failed check has just emptied updateVersion, so the log then says "nothing readable".
    juce::Logger::writeToLog ("Update | server has " + (updateVersion.isNotEmpty() ? updateVersion : juce::String ("nothing readable"))
                              + ", this is " + TonvikVersion::number());
    if (atStart && result.state == UpdateCheck::Result::State::newer)
        offerUpdate (result.version);
}

void UsageFeature::offerUpdate (const juce::String& version)
{
    // The dismissed text is compared as a whole: after "Not now" for 1.4, a result of 1.4 stays
    // quiet and 1.5 is offered. A running tour or an open modal component also holds the offer
    // back, but stores nothing, so a later start check can make it again.
    if (settings.readText (updateDismissedKey) == version || (hooks.tourRunning && hooks.tourRunning())
        || juce::ModalComponentManager::getInstance()->getNumModalComponents() > 0)
        return;

    TonvikDialog::Options options;
    options.title = TRANS ("Update available");
    options.message = TRANS ("Tonvik NEW is available. You have OLD.")
                          .replace ("NEW", version)
                          .replace ("OLD", juce::String (TonvikVersion::number()));
    options.acceptText = TRANS ("Download");
    options.cancelText = TRANS ("Not now");
    // The version is captured by value because the answer comes after this method's argument may
    // be gone.
    TonvikDialog::show (&dialogParent, options, [self = juce::WeakReference<UsageFeature> (this), version] (bool accepted)
                        {
                            if (self == nullptr)
                                return;
                            if (accepted)
                                self->hooks.open (TonvikWeb::downloads());
                            else
                                self->settings.writeText (updateDismissedKey, version);
                        });
}
