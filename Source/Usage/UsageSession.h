#pragma once

#include "Usage/UsageConsent.h"
#include "Usage/UsageCounter.h"
#include "Usage/UsageSender.h"

#include <juce_events/juce_events.h>

#include <cstdint>
#include <functional>
#include <memory>

class AppConfig;
class TonvikLibrary;

/** The usage report while the program runs: loads the stored state, counts what the program
    reports, freezes a report once a day, sends it when the user agreed, applies the answer
    and keeps "usage.json" current. Message thread only. */
class UsageSession
{
public:
    struct Options
    {
        /** Milliseconds since 1970; the system clock when empty. */
        std::function<std::int64_t()> now;
        /** The interface language code of the report; "en" when empty. */
        std::function<juce::String()> language;
        /** Where reports go; this run's addresses when empty. */
        std::function<UsageSender::Service()> service;
        int firstTickMs = 10'000;
        int tickMs = 300'000;
    };

    /** A failed report is tried again at the first tick an hour after the last check. */
    static constexpr std::int64_t checkIntervalMs = 3'600'000;

    UsageSession (TonvikLibrary& library, AppConfig& config);
    UsageSession (TonvikLibrary& library, AppConfig& config, Options options);
    /** Cancels a delivery (its report stays pending), ends the run and stores the state. */
    ~UsageSession();

    /** Counted unless the user refused. */
    void countError (const juce::String& key);
    void countUnreadableFile (const juce::String& fingerprint, const juce::StringArray& keys);
    /** Counted only with consent. */
    void countFeature (const juce::String& key, int n);

    /** Stores the answer; a refusal cancels a delivery and empties the state, consent sends
        at once when a report is due. */
    void setConsent (UsageConsent::State state);
    UsageConsent::State consent() const noexcept { return consentState; }

    void sendIfDue();
    /** Freezes a report when due; true once it is safely stored as pending. */
    bool freezeIfDue (std::int64_t now);
    void takeAnswer (int status);
    void tick();

    juce::var buildPackage();
    /** The pending report as it would be sent now, with the developer flag of this moment. */
    juce::String pendingJson() const;
    /** What would be sent next: the pending report, or one built from the current counts
        without freezing anything. */
    juce::String nextPackageJson();
    /** Replaces the file with nextPackageJson(); false when it could not be written. */
    bool writePreview (const juce::File& file);
    bool save();

    const UsageCounter& counterForTest() const noexcept { return counter; }
    bool isSending() const noexcept { return sender != nullptr; }
    const juce::File& stateFile() const noexcept { return file; }

private:
    std::int64_t now() const;

    /** A timer that calls a function (the framework of this build has none). */
    struct Clock final : juce::Timer
    {
        explicit Clock (std::function<void()> f) : function (std::move (f)) {}
        ~Clock() override { stopTimer(); }
        void timerCallback() override { function(); }
        std::function<void()> function;
    };

    TonvikLibrary& library;
    AppConfig& config;
    Options options;
    juce::File file;
    UsageCounter counter;
    UsageConsent::State consentState = UsageConsent::State::notAsked;
    std::unique_ptr<UsageSender> sender;
    std::int64_t lastCheckMs = 0;
    Clock clock;
};
