/*
 * Runs one blocking request that another thread can abort. run publishes its stream under the
 * lock, works without holding it, and withdraws the pointer before the stream is destroyed, so
 * cancel reaches only a living stream. The cancelled flag is never reset, so later runs of the
 * same object also return nothing.
 */
#include "Library/Web/WebRequest.h"

#include <memory>

std::optional<WebRequest::Answer> WebRequest::run (const Call& call)
{
    auto stream = std::make_unique<juce::WebInputStream> (call.url, call.post);
    stream->withExtraHeaders (call.headers).withConnectionTimeout (call.connectionTimeoutMs).withNumRedirectsToFollow (0);
    {
        const std::lock_guard<std::mutex> guard (lock);
        if (cancelled)
            return std::nullopt;
        open = stream.get();
    }

    Answer answer;
    answer.connected = stream->connect (nullptr) && ! stream->isError();
    answer.status = answer.connected ? stream->getStatusCode() : 0;
    // A connection without a usable status counts as none.
    if (answer.status <= 0)
        answer.connected = false;
    if (answer.connected && call.readBody && (answer.status == 200 || call.bodyOfEveryStatus))
        answer.body = stream->readEntireStreamAsString();

    const std::lock_guard<std::mutex> guard (lock);
    open = nullptr;
    if (cancelled)
        return std::nullopt;
    return answer;
}

void WebRequest::cancel()
{
    const std::lock_guard<std::mutex> guard (lock);
    cancelled = true;
    if (open != nullptr)
        open->cancel();
}

bool WebRequest::isCancelled() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return cancelled;
}
