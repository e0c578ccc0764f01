#pragma once

#include "Library/Web/WebRequest.h"

#include <juce_events/juce_events.h>

#include <functional>
#include <memory>

/** Delivers one usage report: a POST to the report service on the thread
    "Tonvik-UsageSender", whose status code (0 without a connection) reaches `onAnswer` on the
    message thread. Destroying the sender cancels the request and drops its answer. */
class UsageSender : private juce::Thread
{
public:
    /** Where the report goes; by default the addresses of this run. */
    struct Service
    {
        juce::String address, token;
        int connectionTimeoutMs = 10000;
    };

    static Service configured();

    /** Starts at once. */
    UsageSender (juce::String body, std::function<void (int status)> onAnswer, Service service = configured());
    /** Waits up to 3000 ms for the thread once the request is cancelled. */
    ~UsageSender() override;

private:
    void run() override;
    void answer (int status);

    const juce::String body;
    const std::function<void (int)> onAnswer;
    const Service service;
    WebRequest request;
    std::shared_ptr<bool> alive = std::make_shared<bool> (true);
};
