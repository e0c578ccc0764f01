/*
 * Posts one usage report from a thread of its own and hands the status code back to the message
 * thread. The constructor starts the thread, run() makes the request and answer() queues the
 * callback. The shared flag `alive` ties that queued callback to the sender's life: the destructor
 * clears it, so a late answer finds false and calls nothing.
 */
#include "Usage/UsageSender.h"

#include "Core/Bytes/ThreadName.h"
#include "Library/Web/TonvikWeb.h"

UsageSender::Service UsageSender::configured()
{
    return { TonvikWeb::usageReport(), TonvikWeb::ingestToken() };
}

UsageSender::UsageSender (juce::String text, std::function<void (int)> callback, Service where)
    : juce::Thread ("Tonvik-UsageSender"), body (std::move (text)), onAnswer (std::move (callback)), service (std::move (where))
{
    // Started in the body, when `request` and `alive` are already constructed and run() may use
    // them.
    startThread();
}

UsageSender::~UsageSender()
{
    *alive = false;
    signalThreadShouldExit();
    request.cancel();
    stopThread (3000);
}

void UsageSender::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    if (! TonvikWeb::isServiceAddress (service.address) || ! TonvikWeb::isToken (service.token))
    {
        // Names no value: the token must never reach the log.
        if (TonvikWeb::firstNotice ("usage"))
            juce::Logger::writeToLog ("Usage | service not configured");
        answer (0);
        return;
    }

    WebRequest::Call call;
    call.url = juce::URL (service.address).withPOSTData (body);
    call.post = true;
    call.headers = "Content-Type: application/json\r\nx-tonvik-ingest: " + service.token;
    call.connectionTimeoutMs = service.connectionTimeoutMs;
    const auto result = request.run (call);
    if (! result || threadShouldExit())
        return;

    juce::Logger::writeToLog ("Usage | sent, answer " + (result->connected ? juce::String (result->status) : juce::String ("no connection")));
    answer (result->connected ? result->status : 0);
}

void UsageSender::answer (int status)
{
    if (threadShouldExit())
        return;
    // The lambda holds copies instead of `this`: the sender may be gone before it runs, or be
    // destroyed by the callback itself.
    juce::MessageManager::callAsync ([weakAlive = alive, callback = onAnswer, status]
                                     {
                                         if (*weakAlive && callback)
                                             callback (status);
                                     });
}
