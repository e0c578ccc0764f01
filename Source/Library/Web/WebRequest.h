#pragma once

#include <juce_core/juce_core.h>

#include <mutex>
#include <optional>

/** One HTTP request of a worker thread that another thread may cancel at any moment. Redirects
    are never followed, so headers such as an access token reach only the host asked.
*/
class WebRequest
{
public:
    struct Answer
    {
        /** A connection was made and an answer came back. */
        bool connected = false;
        /** The HTTP status; 0 without a connection. */
        int status = 0;
        /** The whole body, read only for status 200 when asked for. */
        juce::String body;
    };

    struct Call
    {
        juce::URL url;
        /** POST with the URL's POST data; GET otherwise. */
        bool post = false;
        /** Extra header lines, separated by CR LF. */
        juce::String headers;
        int connectionTimeoutMs = 10000;
        bool readBody = false;
        /** With readBody, the body of an answer of any status is read, not only of 200. */
        bool bodyOfEveryStatus = false;
    };

    /** Runs the request on the calling thread and blocks until it answers or is cancelled.
        Nothing when cancel() came first or while it ran. */
    std::optional<Answer> run (const Call& call);

    /** Marks the request cancelled and aborts the stream that is open; from any thread. */
    void cancel();

    bool isCancelled() const;

private:
    mutable std::mutex lock;
    juce::WebInputStream* open = nullptr;
    bool cancelled = false;
};
