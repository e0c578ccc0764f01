/*
 * Tests DnaSummarySender against a real HTTP server on the loopback address, and then DnaQuota,
 * which keeps the count of descriptions left today. The sender answers through a callback that
 * arrives while the message loop is pumped, so the fixture's send waits for it there. Status 0
 * stands for an answer that never came from a server, be it for unusable settings or a failed
 * connection; other statuses are passed on with their text. The log is captured as well, since it
 * must name the outcome but not the token.
 */
#include "Support/LogCapture.h"
#include "Support/LoopbackHttpServer.h"
#include "Support/MessagePump.h"

#include "Library/Web/TonvikWeb.h"
#include "MusicDna/DnaQuota.h"
#include "MusicDna/Summary/DnaSummarySender.h"

#include <gtest/gtest.h>

#include <optional>

namespace tonvik::test
{
namespace
{
// Sixteen characters repeated four times make 64 lower-case hexadecimal digits, a form the sender
// accepts.
const juce::String token = juce::String::repeatedString ("0123456789abcdef", 4);

struct Answer
{
    // Differs from 0, which the sender itself reports when it got no answer.
    int status = -1;
    juce::String text;
};

struct DnaSummarySenderTest : ::testing::Test
{
    void SetUp() override { TonvikWeb::use ({}); }

    // Returns an empty optional if no callback comes within the wait, so callers assert on it
    // before they read the answer. The sender is local and is destroyed on return, after its
    // callback has run.
    std::optional<Answer> send (const juce::String& address, const juce::String& body, const juce::String& with = token)
    {
        std::optional<Answer> got;
        DnaSummarySender sender (address, body, [&] (int s, const juce::String& t) { got = Answer { s, t }; }, { with, 10000 });
        pumpMessagesUntil ([&] { return got.has_value(); }, 8000);
        return got;
    }

    LoopbackHttpServer server;
    LogCapture log;
};

TEST_F (DnaSummarySenderTest, PostsTheBodyWithItsTwoHeadersAndReadsEveryStatus)
{
    // The replies are given in this order, one for each request, so the two sends below must not
    // be swapped.
    server.script ({ { 200, "{\"headline\":\"H\"}" }, { 429, "{\"left_today\":0}" } });
    const auto body = juce::String ("{\"lang\":\"en\"}");

    const auto ok = send (server.address ("/tonvik/dna-summary"), body);
    ASSERT_TRUE (ok);
    EXPECT_EQ (ok->status, 200);
    EXPECT_EQ (ok->text, "{\"headline\":\"H\"}");
    const auto limited = send (server.address ("/tonvik/dna-summary/left"), "{}");
    ASSERT_TRUE (limited);
    EXPECT_EQ (limited->status, 429);
    EXPECT_EQ (limited->text, "{\"left_today\":0}");

    const auto requests = server.requests();
    ASSERT_EQ (requests.size(), 2u);
    EXPECT_EQ (requests[0].method, "POST");
    EXPECT_EQ (requests[0].path(), "/tonvik/dna-summary");
    EXPECT_EQ (requests[0].body, body);
    EXPECT_EQ (requests[0].header ("content-type"), "application/json");
    EXPECT_EQ (requests[0].header ("x-tonvik-ingest"), token);
    EXPECT_EQ (requests[1].body, "{}");
    // The log names a request by the last part of its path, hence "dna-summary" here and "left"
    // below.
    EXPECT_TRUE (log.contains ("Music DNA | dna-summary answer 200"));
    EXPECT_TRUE (log.contains ("Music DNA | left answer 429"));
    EXPECT_FALSE (log.lines().joinIntoString ("\n").contains (token));
}

TEST_F (DnaSummarySenderTest, UnusableSettingsSendNothing)
{
    // In turn: no address, plain http to a host that is not this computer, no token, and a token
    // in upper case. Each one must still call back, with status 0, or the caller would wait in
    // vain.
    const std::pair<juce::String, juce::String> cases[] {
        { "", token },
        { "http://example.org/tonvik/dna-summary", token },
        { server.address ("/tonvik/dna-summary"), "" },
        { server.address ("/tonvik/dna-summary"), token.toUpperCase() },
    };
    for (const auto& [address, with] : cases)
    {
        const auto got = send (address, "{}", with);
        ASSERT_TRUE (got) << address;
        EXPECT_EQ (got->status, 0);
    }
    EXPECT_EQ (server.requestCount(), 0);
    // First and last position agree when the message occurs once, but also when it is absent, as
    // both are then -1. The contains check below rules that out.
    EXPECT_EQ (log.lines().joinIntoString ("\n").indexOf ("service not configured"),
               log.lines().joinIntoString ("\n").lastIndexOf ("service not configured"))
        << "said once per run";
    EXPECT_TRUE (log.contains ("Music DNA | service not configured"));
}

TEST_F (DnaSummarySenderTest, NoConnectionAndRedirects)
{
    // Port 0 lets the system pick a free port. Once the socket is closed nothing listens there, so
    // a connection to it is refused.
    juce::StreamingSocket closed;
    ASSERT_TRUE (closed.createListener (0, "127.0.0.1"));
    const auto port = closed.getBoundPort();
    closed.close();
    const auto nothing = send ("http://127.0.0.1:" + juce::String (port) + "/tonvik/dna-summary/left", "{}");
    ASSERT_TRUE (nothing);
    EXPECT_EQ (nothing->status, 0);
    EXPECT_TRUE (log.contains ("Music DNA | left answer no connection"));

    LoopbackHttpServer elsewhere;
    // The redirect must come back as a plain 302. Following it would take the request to another
    // server, whose count therefore has to stay 0.
    server.reply ({ 302, "", "text/plain", { "Location: " + elsewhere.address ("/stolen") } });
    const auto moved = send (server.address ("/tonvik/dna-summary"), "{}");
    ASSERT_TRUE (moved);
    EXPECT_EQ (moved->status, 302);
    EXPECT_EQ (elsewhere.requestCount(), 0);
}

TEST_F (DnaSummarySenderTest, DestroyingAHangingSenderIsQuickAndSilent)
{
    server.reply (LoopbackHttpServer::Reply::hanging());
    bool called = false;
    auto sender = std::make_unique<DnaSummarySender> (server.address ("/tonvik/dna-summary"), "{}",
                                                      [&] (int, const juce::String&) { called = true; },
                                                      DnaSummarySender::Service { token, 40000 });
    // Waits until the request has reached the server, so that the sender is destroyed in the
    // middle of a transfer and not before it started.
    ASSERT_TRUE (server.waitForRequests (1));
    const auto start = juce::Time::getMillisecondCounter();
    sender.reset();
    // Far below the 40000 given to the sender, so the destructor cannot have waited for that time
    // to run out.
    EXPECT_LT (juce::Time::getMillisecondCounter() - start, 3000u);
    // A callback that was already queued would be delivered during this pumping.
    pumpMessagesFor (200);
    EXPECT_FALSE (called);
}
} // namespace

TEST (DnaQuota, TakesOnlyWellFormedCounts)
{
    const auto parse = [] (const char* text) { return juce::JSON::parse (text); };
    struct Case
    {
        const char* answer;
        bool known;
        std::int32_t left;
    };
    // Fractions are cut off and negative counts become 0. A count sent as a string, a missing
    // reset time or one that cannot be parsed leaves the quota unknown.
    const Case cases[] {
        { "{\"left_today\":3.7,\"resets_at\":\"2030-01-01T17:30:00Z\"}", true, 3 },
        { "{\"left_today\":-2,\"resets_at\":\"2030-01-01T17:30:00Z\"}", true, 0 },
        { "{\"left_today\":\"3\",\"resets_at\":\"2030-01-01T17:30:00Z\"}", false, 0 },
        { "{\"left_today\":3}", false, 0 },
        { "{\"left_today\":3,\"resets_at\":\"soon\"}", false, 0 },
        { "not json", false, 0 },
    };
    // JUCE counts months from 0, so this is 1 January 2029, a year before the reset time in the
    // answers.
    const auto before = juce::Time (2029, 0, 1, 0, 0);
    for (const auto& c : cases)
    {
        DnaQuota quota;
        quota.take (parse (c.answer));
        EXPECT_EQ (quota.known, c.known) << c.answer;
        EXPECT_EQ (quota.left (before), c.known ? std::optional<std::int32_t> (c.left) : std::nullopt) << c.answer;
    }

    DnaQuota quota;
    quota.take (parse ("{\"left_today\":2,\"resets_at\":\"2030-01-01T17:30:00Z\"}"));
    // The count lapses at the very moment of the reset, not just after it. The quota stays known,
    // but what is left is no longer claimed.
    EXPECT_EQ (quota.left (juce::Time::fromISO8601 ("2030-01-01T17:30:00Z")), std::nullopt) << "reset time passed";
    EXPECT_TRUE (quota.known);

    // A query older than a send is ignored.
    const auto sendsAtQuery = quota.sends;
    ++quota.sends;
    quota.takeLeft (parse ("{\"left_today\":5,\"resets_at\":\"2030-01-01T17:30:00Z\"}"), sendsAtQuery);
    EXPECT_EQ (quota.leftToday, 2);
    quota.takeLeft (parse ("{\"left_today\":5,\"resets_at\":\"2030-01-01T17:30:00Z\"}"), quota.sends);
    EXPECT_EQ (quota.leftToday, 5);
}
} // namespace tonvik::test
