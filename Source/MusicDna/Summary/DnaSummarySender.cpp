/*
 * Posts one body on its own thread and brings the outcome back to the message thread. The
 * constructor starts run, which checks address and token, makes the call and ends in answer. The
 * flag gone is shared with the queued callback, so it can outlive the sender.
 */
#include "MusicDna/Summary/DnaSummarySender.h"

#include "Library/Web/TonvikWeb.h"

DnaSummarySender::Service DnaSummarySender::configured()
{
    return { TonvikWeb::ingestToken() };
}

DnaSummarySender::DnaSummarySender (juce::String where, juce::String text, Callback onAnswer, Service with)
    : juce::Thread ("Tonvik-DnaSummary"),
      address (std::move (where)),
      body (std::move (text)),
      callback (std::move (onAnswer)),
      service (std::move (with))
{
    // Comes last, since run reads the members from the new thread at once.
    startThread();
}

DnaSummarySender::~DnaSummarySender()
{
    // The flag goes first, to silence a callback that is already queued. The request is cancelled
    // before the wait, so that a blocked run can return. Destroy the sender on the message thread,
    // where the callback also runs, so that the two cannot overlap.
    gone->store (true);
    signalThreadShouldExit();
    request.cancel();
    stopThread (3000);
}

void DnaSummarySender::run()
{
    if (! TonvikWeb::isServiceAddress (address) || ! TonvikWeb::isToken (service.token))
    {
        // Names no value: the token must never reach the log.
        if (TonvikWeb::firstNotice ("dna-summary"))
            juce::Logger::writeToLog ("Music DNA | service not configured");
        answer (0, {});
        return;
    }

    WebRequest::Call call;
    call.url = juce::URL (address).withPOSTData (body);
    call.post = true;
    call.headers = "Content-Type: application/json\r\nx-tonvik-ingest: " + service.token;
    call.connectionTimeoutMs = service.connectionTimeoutMs;
    call.readBody = true;
    call.bodyOfEveryStatus = true;
    const auto result = request.run (call);
    // A cancelled call or an exiting thread ends without any answer.
    if (! result || threadShouldExit())
        return;

    const auto what = address.fromLastOccurrenceOf ("/", false, false);
    juce::Logger::writeToLog ("Music DNA | " + what + " answer "
                              + (result->connected ? juce::String (result->status) : juce::String ("no connection")));
    answer (result->connected ? result->status : 0, result->connected ? result->body : juce::String());
}

void DnaSummarySender::answer (int status, const juce::String& text)
{
    if (threadShouldExit())
        return;
    // Captures copies and never the sender itself, which may be gone by the time this runs.
    juce::MessageManager::callAsync ([weakGone = gone, onAnswer = callback, status, text]
                                     {
                                         if (! weakGone->load() && onAnswer)
                                             onAnswer (status, text);
                                     });
}
