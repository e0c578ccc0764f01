#pragma once

#include "Library/Web/WebRequest.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>

/** One description request or quota query: a POST on the thread "Tonvik-DnaSummary", whose
    status (0 without a connection) and answer text reach the callback on the message thread.
    Destroying the sender cancels the request; its callback never runs after that. */
class DnaSummarySender : private juce::Thread
{
public:
    using Callback = std::function<void (int status, const juce::String& answer)>;

    struct Service
    {
        juce::String token;
        int connectionTimeoutMs = 40000;
    };

    /** The token of this run. */
    static Service configured();

    /** Starts at once. An unusable address or token sends nothing and answers status 0. */
    DnaSummarySender (juce::String address, juce::String body, Callback callback, Service service = configured());

    /** Waits up to 3000 ms for the thread once the request is cancelled. */
    ~DnaSummarySender() override;

private:
    void run() override;
    void answer (int status, const juce::String& text);

    const juce::String address, body;
    const Callback callback;
    const Service service;
    WebRequest request;
    std::shared_ptr<std::atomic<bool>> gone = std::make_shared<std::atomic<bool>> (false);
};
