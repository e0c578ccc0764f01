#pragma once

#include <juce_core/juce_core.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace tonvik::test
{
/** A small HTTP/1.1 server on 127.0.0.1 at a free port, for tests of the program's requests.
    It answers from a script of replies, records every request, and can hold a connection open
    without answering ("hang") until it is destroyed. Each connection is served on a thread of
    its own and closed after one answer. It sets NO_PROXY for loopback, so that no proxy of the
    test machine sees the requests. */
class LoopbackHttpServer
{
public:
    struct Reply
    {
        int status = 200;
        juce::String body {};
        juce::String contentType = "application/json";
        /** Further header lines without line ends, for example "Location: http://...". */
        juce::StringArray headers {};
        /** Holds the connection open and never answers. */
        bool hang = false;

        static Reply hanging()
        {
            Reply reply;
            reply.hang = true;
            return reply;
        }
    };

    struct Request
    {
        juce::String method;
        /** The request target with its query, for example "/tonvik/usage" or "/v.json?t=1". */
        juce::String target;
        /** Header names in lower case, values trimmed. */
        juce::StringPairArray headers;
        /** The header lines as sent, CR LF between them. */
        juce::String rawHeaders;
        juce::String body;

        juce::String path() const { return target.upToFirstOccurrenceOf ("?", false, false); }
        juce::String header (const juce::String& name) const { return headers[name.toLowerCase()]; }
        bool hasHeader (const juce::String& name) const { return headers.containsKey (name.toLowerCase()); }
    };

    LoopbackHttpServer();
    /** Releases hanging connections and waits for every thread. */
    ~LoopbackHttpServer();

    int port() const noexcept { return boundPort; }
    /** "http://127.0.0.1:PORT" followed by the path. */
    juce::String address (const juce::String& path = {}) const;

    /** The replies in the order of the requests; the last one repeats. */
    void script (std::vector<Reply> replies);
    void reply (Reply reply) { script ({ std::move (reply) }); }

    std::vector<Request> requests() const;
    int requestCount() const;
    /** Blocks until `count` requests arrived (their bodies read), or the time is up. */
    bool waitForRequests (int count, int timeoutMs = 5000) const;

private:
    void acceptLoop();
    void serve (std::unique_ptr<juce::StreamingSocket> connection);
    Reply nextReply();

    juce::StreamingSocket listener;
    int boundPort = 0;
    std::atomic<bool> stopping { false };
    mutable std::mutex lock;
    mutable std::condition_variable changed;
    std::vector<Reply> replies;
    size_t nextIndex = 0;
    std::vector<Request> recorded;
    std::vector<std::thread> connections;
    std::thread acceptor;
};
} // namespace tonvik::test
