#pragma once

#include "Library/Web/WebRequest.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** One look whether the download location names a newer version: a GET of "version.json" on
    the thread "Tonvik-UpdateCheck", its result handed to `onDone` on the message thread.
    Destroying the check cancels the request and drops its result. */
class UpdateCheck : private juce::Thread
{
public:
    struct Result
    {
        enum class State
        {
            upToDate = 0,
            newer = 1,
            failed = 2
        };
        State state = State::failed;
        /** The version the server names; empty when failed. */
        juce::String version;
    };

    struct Service
    {
        /** The answer file; by default this run's. */
        juce::String versionFile;
        int connectionTimeoutMs = 10000;
    };

    static Service configured();

    /** Starts at once. */
    UpdateCheck (juce::String currentVersion, std::function<void (Result)> onDone, Service service = configured());
    /** Waits up to 3000 ms for the thread once the request is cancelled. */
    ~UpdateCheck() override;

    /** A JSON object whose "version" is a readable version text (blanks around it are
        ignored), compared with the running version; anything else fails. */
    static Result readAnswer (const juce::String& body, const juce::String& currentVersion);

private:
    void run() override;

    const juce::String currentVersion;
    const std::function<void (Result)> onDone;
    const Service service;
    WebRequest request;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
