/*
 * One thread accepts connections and hands each to a thread of its own, which reads a request,
 * takes the next scripted reply, records the request and answers. The script, the record and the
 * list of threads share one mutex. One condition variable serves both tests waiting for requests
 * and hanging connections waiting for shutdown, so every wait on it has a predicate.
 */
#include "Support/LoopbackHttpServer.h"

#include <chrono>
#include <cstdlib>

namespace tonvik::test
{
namespace
{
juce::String reasonOf (int status)
{
    switch (status)
    {
        case 200: return "OK";
        case 204: return "No Content";
        case 301: return "Moved Permanently";
        case 302: return "Found";
        case 400: return "Bad Request";
        case 404: return "Not Found";
        case 408: return "Request Timeout";
        case 429: return "Too Many Requests";
        case 500: return "Internal Server Error";
        default: return "Status";
    }
}

bool writeAll (juce::StreamingSocket& socket, const juce::String& text)
{
    const auto* data = text.toRawUTF8();
    const int size = (int) text.getNumBytesAsUTF8();
    int done = 0;
    // A write may take only part of the text, so the loop goes on from the bytes already sent.
    while (done < size)
    {
        const int written = socket.write (data + done, size - done);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}
} // namespace

LoopbackHttpServer::LoopbackHttpServer()
{
    ::setenv ("NO_PROXY", "127.0.0.1,localhost", 1);
    ::setenv ("no_proxy", "127.0.0.1,localhost", 1);
    // One default reply keeps the list from ever being empty, which nextReply() relies on.
    replies.push_back ({});
    // Port 0 lets the system pick a free port; boundPort stays 0 if binding fails.
    if (listener.createListener (0, "127.0.0.1"))
        boundPort = listener.getBoundPort();
    acceptor = std::thread ([this] { acceptLoop(); });
}

LoopbackHttpServer::~LoopbackHttpServer()
{
    // The flag comes first, so that woken threads see it. Joining the acceptor before taking the
    // list means no connection thread can be added later.
    stopping = true;
    changed.notify_all();
    listener.close();
    if (acceptor.joinable())
        acceptor.join();
    std::vector<std::thread> running;
    {
        const std::lock_guard<std::mutex> guard (lock);
        running.swap (connections);
    }
    // Joined without the lock, because serve() may still need it to finish.
    for (auto& thread : running)
        thread.join();
}

juce::String LoopbackHttpServer::address (const juce::String& path) const
{
    return "http://127.0.0.1:" + juce::String (boundPort) + path;
}

void LoopbackHttpServer::script (std::vector<Reply> next)
{
    const std::lock_guard<std::mutex> guard (lock);
    // Only the position in the script starts over; requests recorded earlier still count in
    // requestCount() and waitForRequests().
    replies = next.empty() ? std::vector<Reply> { Reply() } : std::move (next);
    nextIndex = 0;
}

std::vector<LoopbackHttpServer::Request> LoopbackHttpServer::requests() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return recorded;
}

int LoopbackHttpServer::requestCount() const
{
    const std::lock_guard<std::mutex> guard (lock);
    return (int) recorded.size();
}

bool LoopbackHttpServer::waitForRequests (int count, int timeoutMs) const
{
    std::unique_lock<std::mutex> guard (lock);
    return changed.wait_for (guard, std::chrono::milliseconds (timeoutMs), [&] { return (int) recorded.size() >= count; });
}

// The caller must hold the lock. The index runs on past the end and is clamped: with two replies,
// the third request has index 2, min (2, 1) gives 1, and the second reply repeats.
LoopbackHttpServer::Reply LoopbackHttpServer::nextReply()
{
    const auto& reply = replies[std::min (nextIndex, replies.size() - 1)];
    ++nextIndex;
    return reply;
}

void LoopbackHttpServer::acceptLoop()
{
    while (! stopping)
    {
        std::unique_ptr<juce::StreamingSocket> connection (listener.waitForNextConnection());
        if (connection == nullptr)
            break;
        const std::lock_guard<std::mutex> guard (lock);
        if (stopping)
            break;
        connections.emplace_back ([this, c = connection.release()] { serve (std::unique_ptr<juce::StreamingSocket> (c)); });
    }
}

void LoopbackHttpServer::serve (std::unique_ptr<juce::StreamingSocket> connection)
{
    juce::MemoryBlock received;
    // Appends one chunk to the buffer. The wait is cut into 100 ms slices so that a silent client
    // can't hold up shutdown; false means an error, a closed connection or shutdown.
    const auto readSome = [&]
    {
        char buffer[4096];
        while (! stopping)
        {
            const int ready = connection->waitUntilReady (true, 100);
            if (ready < 0)
                return false;
            if (ready == 0)
                continue;
            const int n = connection->read (buffer, (int) sizeof (buffer), false);
            if (n <= 0)
                return false;
            received.append (buffer, (size_t) n);
            return true;
        }
        return false;
    };

    int headerEnd = -1;
    while (headerEnd < 0)
    {
        if (! readSome())
            return;
        // Searches the whole buffer again, as the blank line may be split between two reads.
        headerEnd = received.toString().indexOf ("\r\n\r\n");
    }

    const auto head = juce::String::fromUTF8 ((const char*) received.getData(), headerEnd);
    Request request;
    auto lines = juce::StringArray::fromLines (head);
    const auto first = juce::StringArray::fromTokens (lines[0], " ", "");
    request.method = first[0];
    request.target = first[1];
    lines.remove (0);
    request.rawHeaders = lines.joinIntoString ("\r\n");
    for (const auto& line : lines)
        request.headers.set (line.upToFirstOccurrenceOf (":", false, false).trim().toLowerCase(),
                             line.fromFirstOccurrenceOf (":", false, false).trim());

    // Without the header this is 0, and the body stays empty.
    const int length = request.headers["content-length"].getIntValue();
    // Such a client may hold back its body until it gets this interim answer.
    if (request.headers["expect"].equalsIgnoreCase ("100-continue"))
        writeAll (*connection, "HTTP/1.1 100 Continue\r\n\r\n");
    // Skips the four bytes of the blank line: with headerEnd 60 and a length of 10, the body
    // starts at 64 and reading goes on until 74 bytes are there.
    const size_t bodyStart = (size_t) headerEnd + 4;
    while (received.getSize() < bodyStart + (size_t) length)
        if (! readSome())
            return;
    request.body = juce::String::fromUTF8 ((const char*) received.getData() + bodyStart, length);

    Reply reply;
    {
        // Choosing and recording under one lock keeps the requests in the order of their replies.
        // Recording before answering lets a client that has its answer find its request in
        // requests().
        const std::lock_guard<std::mutex> guard (lock);
        reply = nextReply();
        recorded.push_back (request);
    }
    // Comes before the hang, so waitForRequests() also sees requests that never get an answer.
    changed.notify_all();

    if (reply.hang)
    {
        std::unique_lock<std::mutex> guard (lock);
        changed.wait (guard, [this] { return stopping.load(); });
        return;
    }

    juce::String answer;
    answer << "HTTP/1.1 " << reply.status << " " << reasonOf (reply.status) << "\r\n";
    // A 204 answer has no body. The length counts UTF-8 bytes, not characters: "é" counts as 2.
    if (reply.status != 204)
        answer << "Content-Type: " << reply.contentType << "\r\n" << "Content-Length: " << (int) reply.body.getNumBytesAsUTF8() << "\r\n";
    for (const auto& line : reply.headers)
        answer << line << "\r\n";
    answer << "Connection: close\r\n\r\n";
    if (reply.status != 204)
        answer << reply.body;
    writeAll (*connection, answer);
    connection->close();
}
} // namespace tonvik::test
