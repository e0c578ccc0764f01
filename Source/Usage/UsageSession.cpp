/*
 * Takes the usage report from stored counts to a delivered package. The constructor loads the
 * state and starts a timer; tick() then saves changed counts and at intervals calls sendIfDue(),
 * which freezes a package and hands it to a sender. The answer comes back through takeAnswer(),
 * which releases the sender and passes the outcome to the counter. A non-null `sender` means a
 * delivery is under way and blocks a second one.
 */
#include "Usage/UsageSession.h"

#include "Library/Places/AppConfig.h"
#include "Library/Places/TonvikLibrary.h"
#include "Usage/UsageLibraryStats.h"
#include "Usage/UsageReport.h"
#include "Usage/UsageStore.h"

UsageSession::UsageSession (TonvikLibrary& libraryToUse, AppConfig& configToUse)
    : UsageSession (libraryToUse, configToUse, Options())
{
}

UsageSession::UsageSession (TonvikLibrary& libraryToUse, AppConfig& configToUse, Options optionsToUse)
    : library (libraryToUse), config (configToUse), options (std::move (optionsToUse)),
      file (library.dataFolder().getChildFile (UsageStore::fileName)), clock ([this] { tick(); })
{
    consentState = UsageConsent::read (config);
    counter.begin (UsageStore::read (file), now(), consentState != UsageConsent::State::denied);
    // Stored at once, so the file reflects the begun run even if the destructor is never reached.
    save();
    clock.startTimer (options.firstTickMs);
}

UsageSession::~UsageSession()
{
    clock.stopTimer();
    // Gone before the final save: a destroyed sender drops its answer, so takeAnswer() cannot
    // change the state afterwards.
    sender.reset();
    counter.end();
    save();
}

std::int64_t UsageSession::now() const
{
    return options.now ? options.now() : juce::Time::currentTimeMillis();
}

void UsageSession::countError (const juce::String& key)
{
    counter.countError (key);
}

void UsageSession::countUnreadableFile (const juce::String& fingerprint, const juce::StringArray& keys)
{
    counter.countUnreadableFile (fingerprint, keys);
}

void UsageSession::countFeature (const juce::String& key, int n)
{
    if (consentState == UsageConsent::State::granted)
        counter.countFeature (key, n);
}

void UsageSession::setConsent (UsageConsent::State state)
{
    consentState = state;
    UsageConsent::write (config, state);
    juce::Logger::writeToLog ("Usage | consent " + UsageConsent::name (state));
    if (state == UsageConsent::State::denied)
        sender.reset();
    counter.setCounting (state != UsageConsent::State::denied);
    save();
    if (state == UsageConsent::State::granted)
        sendIfDue();
}

void UsageSession::sendIfDue()
{
    const auto moment = now();
    lastCheckMs = moment;
    // freezeIfDue() comes last because it changes and stores state; it must not run without
    // consent or during a delivery.
    if (sender != nullptr || consentState != UsageConsent::State::granted || ! freezeIfDue (moment))
        return;
    auto service = options.service ? options.service() : UsageSender::configured();
    sender = std::make_unique<UsageSender> (pendingJson(), [this] (int status) { takeAnswer (status); }, std::move (service));
}

bool UsageSession::freezeIfDue (std::int64_t moment)
{
    if (! counter.due (moment))
        return false;
    // A package still waiting is reused, so a retry does not get a new batch id.
    if (! counter.state().hasPending())
        counter.freeze (buildPackage());
    // A failed save gives false, and sendIfDue() then sends nothing that the file does not hold.
    return save();
}

void UsageSession::takeAnswer (int status)
{
    sender.reset();
    counter.takeOutcome (UsageSendRules::outcomeOf (status, counter.state().attempts), now());
    save();
}

void UsageSession::tick()
{
    clock.startTimer (options.tickMs);
    const auto moment = now();
    // A clock set back triggers a check too, instead of waiting until it has caught up. With the
    // default tick of 300000 ms, an hour is about twelve ticks.
    if (moment < lastCheckMs || moment - lastCheckMs >= checkIntervalMs)
        sendIfDue();
    if (counter.isDirty())
        save();
}

juce::var UsageSession::buildPackage()
{
    std::optional<UsageReport::ProjectCounts> projects;
    if (library.isOpen())
        projects = UsageLibraryStats::read (library.reader());
    const auto language = options.language ? options.language() : juce::String ("en");
    return UsageReport::build (counter.state(), projects, UsageReport::thisInstallation (language), UsageReport::newBatchId());
}

juce::String UsageSession::pendingJson() const
{
    return UsageReport::toJson (UsageReport::withDevFlag (counter.state().pending, UsageReport::devMarker().existsAsFile()));
}

juce::String UsageSession::nextPackageJson()
{
    if (counter.state().hasPending())
        return pendingJson();
    return UsageReport::toJson (buildPackage());
}

bool UsageSession::writePreview (const juce::File& target)
{
    return UsageStore::replaceText (target, nextPackageJson());
}

bool UsageSession::save()
{
    // A failed write stays dirty, so the next tick tries again.
    const bool written = UsageStore::write (file, counter.state());
    if (written)
        counter.clearDirty();
    return written;
}
