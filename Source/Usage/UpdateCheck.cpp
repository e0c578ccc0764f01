/*
 * Fetches the version file on a background thread, judges the body with readAnswer() and posts the
 * result to the message thread. The constructor starts the thread; the destructor clears the
 * shared flag, cancels the request and then waits. A cancelled check ends without a callback,
 * while an address that is not accepted or a failed request still reports State::failed.
 */
#include "Usage/UpdateCheck.h"

#include "Core/Bytes/ThreadName.h"
#include "Library/Web/TonvikWeb.h"
#include "Usage/VersionCompare.h"

UpdateCheck::Service UpdateCheck::configured()
{
    return { TonvikWeb::versionFile() };
}

UpdateCheck::UpdateCheck (juce::String version, std::function<void (Result)> callback, Service where)
    : juce::Thread ("Tonvik-UpdateCheck"), currentVersion (std::move (version)), onDone (std::move (callback)),
      service (std::move (where))
{
    // Started in the body, after request and alive are initialised, because run() uses both from
    // the new thread.
    startThread();
}

UpdateCheck::~UpdateCheck()
{
    *alive = false;
    signalThreadShouldExit();
    request.cancel();
    stopThread (3000);
}

UpdateCheck::Result UpdateCheck::readAnswer (const juce::String& body, const juce::String& current)
{
    juce::var parsed;
    if (! juce::JSON::parse (body, parsed).wasOk())
        return {};
    const auto* object = parsed.getDynamicObject();
    // A default Result has State::failed, so each early return here means failure with an empty
    // version.
    if (object == nullptr || ! object->getProperty ("version").isString())
        return {};
    const auto version = object->getProperty ("version").toString().trim();
    if (! VersionCompare::readable (version))
        return {};
    return { VersionCompare::isNewer (version, current) ? Result::State::newer : Result::State::upToDate, version };
}

void UpdateCheck::run()
{
    tonvik::nameThisThread (getThreadName().toStdString());
    Result result;
    if (! TonvikWeb::isServiceAddress (service.versionFile))
    {
        if (TonvikWeb::firstNotice ("update"))
            juce::Logger::writeToLog ("Update | service not configured");
    }
    else
    {
        // The time in the query keeps caches on the way from answering.
        WebRequest::Call call;
        call.url = juce::URL (service.versionFile + "?t=" + juce::String (juce::Time::currentTimeMillis()));
        call.connectionTimeoutMs = service.connectionTimeoutMs;
        call.readBody = true;
        const auto answer = request.run (call);
        if (! answer || threadShouldExit())
            return;

        const bool ok = answer->connected && answer->status == 200;
        // Without a 200 answer an empty text goes in, which holds no object and so yields failed.
        result = readAnswer (ok ? answer->body : juce::String(), currentVersion);
        if (result.state == Result::State::failed)
            juce::Logger::writeToLog (juce::String ("Update | check failed, ") + (ok ? "unreadable answer" : "no connection"));
    }

    if (threadShouldExit())
        return;
    // The lambda holds copies and the shared flag instead of this, so it can still run after the
    // check is destroyed and then does nothing.
    juce::MessageManager::callAsync ([weakAlive = alive, callback = onDone, result]
                                     {
                                         if (*weakAlive && callback)
                                             callback (result);
                                     });
}
