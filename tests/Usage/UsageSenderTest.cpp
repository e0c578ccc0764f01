/*
 * Drives a UsageSender against an HTTP server on this machine and checks what goes over the wire,
 * which status reaches the callback and what is logged. The fixture's send() builds a sender,
 * pumps messages until the callback has stored a status or the time is up, and lets the sender die
 * on return. Tests set the server's reply first, then send, then read the recorded requests and
 * the captured log. One token is shared by the tests: requests must carry it, and log lines are
 * searched for it.
 */
#include "Support/LogCapture.h"
#include "Support/LoopbackHttpServer.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Web/TonvikWeb.h"
#include "Usage/UsageSender.h"

#include <gtest/gtest.h>

#include <optional>

namespace tonvik::test
{
namespace
{
// Sixteen characters four times make 64 lowercase hex digits. The unusable variants further down
// are derived from it, in upper case and cut to 63.
const juce::String token = juce::String::repeatedString ("0123456789abcdef", 4);

struct UsageSenderTest : ::testing::Test
{
    // The web configuration is static, so what one test sets would otherwise carry over into the
    // next.
    void SetUp() override { TonvikWeb::use ({}); }

    UsageSender::Service service() const { return { server.address ("/tonvik/usage"), token, 10000 }; }

    /** The status the sender answers, or nothing within the time. */
    std::optional<int> send (const juce::String& body, UsageSender::Service where)
    {
        // Declared before the sender because the callback writes to it by reference: locals die in
        // reverse order, so the sender goes first.
        std::optional<int> status;
        auto sender = std::make_unique<UsageSender> (body, [&] (int s) { status = s; }, std::move (where));
        pumpMessagesUntil ([&] { return status.has_value(); }, 8000);
        return status;
    }

    LoopbackHttpServer server;
    LogCapture log;
};

TEST_F (UsageSenderTest, PostsTheReportWithExactlyItsTwoHeaders)
{
    server.reply ({ 200, "ignored" });
    // The line breaks and the indent would show it if the body were reformatted on its way to the
    // server.
    const juce::String body = "{\r\n  \"schema\": 2\r\n}\r\n";
    EXPECT_EQ (send (body, service()), 200);

    ASSERT_EQ (server.requestCount(), 1);
    const auto request = server.requests()[0];
    EXPECT_EQ (request.method, "POST");
    EXPECT_EQ (request.target, "/tonvik/usage");
    EXPECT_EQ (request.header ("Content-Type"), "application/json");
    EXPECT_EQ (request.header ("x-tonvik-ingest"), token);
    EXPECT_EQ (request.body, body);
    EXPECT_TRUE (log.contains ("Usage | sent, answer 200"));
    EXPECT_FALSE (log.lines().joinIntoString ("\n").contains (token));
}

TEST_F (UsageSenderTest, TheStatusComesBackAsTheServerGaveIt)
{
    for (int status : { 204, 404, 500, 429, 408, 302 })
    {
        LoopbackHttpServer::Reply reply { status, "" };
        // A redirect is never followed: the token must reach no other host.
        if (status == 302)
            reply.headers.add ("Location: " + server.address ("/elsewhere"));
        server.reply (reply);
        EXPECT_EQ (send ("{}", service()), status);
    }
    // Six statuses, six requests. The redirect points back to this same server, so following it
    // would show up here as a seventh request with another path.
    EXPECT_EQ (server.requestCount(), 6);
    for (const auto& request : server.requests())
        EXPECT_EQ (request.path(), "/tonvik/usage");
}

TEST_F (UsageSenderTest, NoConnectionIsStatusZero)
{
    auto where = service();
    // A port nobody listens on: the server's own, once it is gone.
    const int port = [] { LoopbackHttpServer gone; return gone.port(); }();
    where.address = "http://127.0.0.1:" + juce::String (port) + "/tonvik/usage";
    EXPECT_EQ (send ("{}", where), 0);
    EXPECT_TRUE (log.contains ("Usage | sent, answer no connection"));
}

TEST_F (UsageSenderTest, WithoutAUsableServiceNothingIsSentAndItIsSaidOnce)
{
    // Each entry breaks one condition: no address, no token, a token in upper case, one of 63
    // characters, plain http to a host other than this machine, and a scheme that is not http.
    const UsageSender::Service unusable[] {
        { "", token },
        { server.address ("/tonvik/usage"), "" },
        { server.address ("/tonvik/usage"), token.toUpperCase() },
        { server.address ("/tonvik/usage"), token.dropLastCharacters (1) },
        { "http://example.org/tonvik/usage", token },
        { "ftp://127.0.0.1/tonvik/usage", token },
    };
    for (const auto& where : unusable)
        EXPECT_EQ (send ("{}", where), 0) << where.address;
    EXPECT_EQ (server.requestCount(), 0);
    // Counted over six separate senders, so the message is limited across senders and not for each
    // one.
    EXPECT_EQ (log.count ("Usage | service not configured"), 1);
    EXPECT_FALSE (log.contains ("Usage | sent"));
    // The first 16 characters are enough to find the whole token as well as the shortened one.
    for (const auto& line : log.lines())
        EXPECT_FALSE (line.contains (token.substring (0, 16)) || line.contains ("example.org")) << line;
}

TEST_F (UsageSenderTest, DestroyingASenderOnAHangingServerIsQuickAndSilent)
{
    server.reply (LoopbackHttpServer::Reply::hanging());
    bool answered = false;
    auto sender = std::make_unique<UsageSender> ("{}", [&] (int) { answered = true; }, service());
    // Waiting for the request makes sure that the sender is destroyed in the middle of a delivery
    // and not before it began.
    ASSERT_TRUE (server.waitForRequests (1));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    sender.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 3000.0);
    // Gives a callback that was already queued the chance to run, so that it would be caught here.
    pumpMessagesFor (200);
    EXPECT_FALSE (answered);
}

TEST_F (UsageSenderTest, TheConfiguredServiceIsTheReportServiceOfThisRun)
{
    // The base address ends in a slash, yet the expected address has a single one before the path:
    // joining must not double it.
    TonvikWeb::use ({ {}, server.address() + "/", token, {}, {} });
    const auto where = UsageSender::configured();
    EXPECT_EQ (where.address, server.address ("/tonvik/usage"));
    EXPECT_EQ (where.token, token);
    // No reply was set in this test; 200 is what the server answers by itself.
    EXPECT_EQ (send ("{}", where), 200);
}
} // namespace
} // namespace tonvik::test
