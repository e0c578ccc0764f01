/*
 * Checks the update question from the version text up to the finished request. VersionCompare
 * decides which texts count as versions and which is newer, and UpdateCheck::readAnswer applies
 * that to a JSON body. The fixture then runs whole checks against a loopback server, pumping
 * messages until the result callback has come, and reads the recorded requests and the captured
 * log to see what was sent and said.
 */
#include "Support/LogCapture.h"
#include "Support/LoopbackHttpServer.h"
#include "Support/MessagePump.h"
#include "Support/TestSupport.h"

#include "Library/Web/TonvikWeb.h"
#include "Usage/LibraryUpdateNews.h"
#include "Usage/UpdateCheck.h"
#include "Usage/VersionCompare.h"

#include <gtest/gtest.h>

#include <optional>

namespace tonvik::test
{
namespace
{
using State = UpdateCheck::Result::State;

TEST (VersionCompare, OnlyDottedNumbersAreReadAndComparedPartByPart)
{
    for (const auto* good : { "1.4.2", "2", "10.0.0.1" })
        EXPECT_TRUE (VersionCompare::readable (good)) << good;
    // The whole text has to be digits parted by single dots. A leading space is refused here, so
    // the padded version that readAnswer accepts below must be trimmed before it is compared.
    for (const auto* bad : { "", "1.4.2-beta", "v1.5", " 1.5", "1..5", ".1", "1.", "1,5" })
        EXPECT_FALSE (VersionCompare::readable (bad)) << bad;

    struct Case
    {
        const char *candidate, *current;
        bool newer;
    };
    // Parts compare as numbers: in 1.4.10 against 1.4.2 the last parts are 10 and 2, so the first
    // is newer, although as text "10" sorts before "2". A missing part counts as zero, which makes
    // 1.5 and 1.5.0 equal. An unreadable text on either side is never newer. The twenty-digit
    // parts are too large for 64 bits and still have to differ in their last digit.
    const Case cases[] {
        { "1.4.10", "1.4.2", true },  { "1.4.2", "1.4.10", false }, { "1.4.2", "1.4.2", false },
        { "1.5", "1.5.0", false },    { "1.5.0", "1.5", false },    { "1.5.1", "1.5", true },
        { "2", "1.9.9", true },       { "v2", "1.0", false },       { "2.0", "1..0", false },
        { "1.0.99999999999999999999", "1.0.99999999999999999998", true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (VersionCompare::isNewer (c.candidate, c.current), c.newer) << c.candidate << " vs " << c.current;
}

TEST (UpdateCheck, TheAnswerNeedsAReadableVersionText)
{
    struct Case
    {
        const char *body, *current;
        State state;
        const char* version;
    };
    // The version must be a JSON text inside an object: the number 1.5 fails, and so does an array
    // holding the text. The result carries the version trimmed but otherwise as sent, so "1.4" is
    // not filled up to "1.4.0" even though the two compare as equal.
    const Case cases[] {
        { R"({"version": "1.4.2"})", "1.4.2", State::upToDate, "1.4.2" },
        { R"({"version": "1.4.10", "notes": "x"})", "1.4.2", State::newer, "1.4.10" },
        { R"({"version": "1.4"})", "1.4.0", State::upToDate, "1.4" },
        { R"({"version": " 1.5.0 "})", "1.4.2", State::newer, "1.5.0" },
        { R"({"version": 1.5})", "1.4.2", State::failed, "" },
        { R"({"version": "1.5-beta"})", "1.4.2", State::failed, "" },
        { R"(["1.5"])", "1.4.2", State::failed, "" },
        { "not json", "1.4.2", State::failed, "" },
        { "", "1.4.2", State::failed, "" },
    };
    for (const auto& c : cases)
    {
        const auto result = UpdateCheck::readAnswer (c.body, c.current);
        EXPECT_EQ (result.state, c.state) << c.body;
        EXPECT_EQ (result.version, c.version) << c.body;
    }
}

TEST (LibraryUpdateNews, OnlyItsVersionHasASentence)
{
    EXPECT_EQ (LibraryUpdateNews::sentenceFor ("1.0.1"),
               "New in this version: missing samples can be located by hand, and more samples are found.");
    EXPECT_EQ (LibraryUpdateNews::sentenceFor ("1.0.2"), "");
    EXPECT_EQ (LibraryUpdateNews::sentenceFor (""), "");
    // Compared through sentenceFor rather than with a fixed text, so this holds for whichever
    // version is being built.
    EXPECT_EQ (LibraryUpdateNews::sentence(), LibraryUpdateNews::sentenceFor (TONVIK_VERSION_TEXT));
}

struct UpdateCheckServer : ::testing::Test
{
    // UpdateCheck::configured() reads what TonvikWeb::use last set. Resetting it before each test
    // keeps the addresses of one test out of the next.
    void SetUp() override { TonvikWeb::use ({}); }

    // Gives no value when the callback has not come within eight seconds. The callback writes into
    // the local result by reference; the check is declared after it and so is destroyed first,
    // before that reference ends.
    std::optional<UpdateCheck::Result> check (UpdateCheck::Service where)
    {
        std::optional<UpdateCheck::Result> result;
        auto running = std::make_unique<UpdateCheck> ("1.4.2", [&] (UpdateCheck::Result r) { result = r; }, std::move (where));
        pumpMessagesUntil ([&] { return result.has_value(); }, 8000);
        return result;
    }

    UpdateCheck::Service service() const { return { server.address ("/downloads/tonvik/version.json") }; }

    LoopbackHttpServer server;
    LogCapture log;
};

TEST_F (UpdateCheckServer, AsksForTheVersionFileWithTheTimeAndNoToken)
{
    // The third value is 64 characters long and set on purpose: with it configured, the missing
    // header at the end shows that it is left out of this request.
    TonvikWeb::use ({ server.address(), server.address(), juce::String::repeatedString ("ab", 32), {}, {} });
    server.reply ({ 200, R"({"version": "1.4.10"})" });
    // Taken before the check starts, so the stamp in the request can be equal or later but not
    // earlier.
    const auto before = juce::Time::currentTimeMillis();
    const auto result = check (UpdateCheck::configured());
    ASSERT_TRUE (result);
    EXPECT_EQ (result->state, State::newer);
    EXPECT_EQ (result->version, "1.4.10");

    ASSERT_EQ (server.requestCount(), 1);
    const auto request = server.requests()[0];
    EXPECT_EQ (request.method, "GET");
    EXPECT_EQ (request.path(), "/downloads/tonvik/version.json");
    const auto stamp = request.target.fromFirstOccurrenceOf ("?t=", false, false);
    EXPECT_TRUE (stamp.containsOnly ("0123456789")) << request.target;
    // This also catches a request without a stamp: the text after "?t=" would then be empty, pass
    // the digit check and read as 0.
    EXPECT_GE (stamp.getLargeIntValue(), before);
    EXPECT_FALSE (request.hasHeader ("x-tonvik-ingest"));
}

TEST_F (UpdateCheckServer, FailuresAreLoggedWithTheirWord)
{
    server.reply ({ 200, R"({"version": 2})" });
    EXPECT_EQ (check (service())->state, State::failed);
    EXPECT_TRUE (log.contains ("Update | check failed, unreadable answer"));

    // The body alone would be a newer version, but a 404 must fail before it is used. The log
    // gives it the same words as a failed connection.
    server.reply ({ 404, R"({"version": "9.9"})" });
    const auto missing = check (service());
    EXPECT_EQ (missing->state, State::failed);
    EXPECT_EQ (missing->version, "");
    EXPECT_TRUE (log.contains ("Update | check failed, no connection"));
}

TEST_F (UpdateCheckServer, WithoutASiteNothingIsAskedAndItIsSaidOnce)
{
    // Three checks run in all, these two and the one on the configured service that SetUp reset.
    // None may reach the server, and together they leave a single log line, which must not repeat
    // the address.
    for (const auto* address : { "", "http://example.org/downloads/tonvik/version.json" })
        EXPECT_EQ (check ({ address })->state, State::failed);
    EXPECT_EQ (check (UpdateCheck::configured())->state, State::failed);
    EXPECT_EQ (server.requestCount(), 0);
    EXPECT_EQ (log.count ("Update | service not configured"), 1);
    EXPECT_FALSE (log.contains ("example.org"));
}

TEST_F (UpdateCheckServer, DestroyingACheckOnAHangingServerIsQuickAndSilent)
{
    server.reply (LoopbackHttpServer::Reply::hanging());
    bool called = false;
    auto running = std::make_unique<UpdateCheck> ("1.4.2", [&] (UpdateCheck::Result) { called = true; }, service());
    // Waits until the request has arrived, so the check is destroyed in the middle of a call and
    // not before it began.
    ASSERT_TRUE (server.waitForRequests (1));
    const auto started = juce::Time::getMillisecondCounterHiRes();
    running.reset();
    EXPECT_LT (juce::Time::getMillisecondCounterHiRes() - started, 3000.0);
    // A callback already posted to the message loop would run now; without pumping, the flag could
    // stay false merely because nothing was delivered.
    pumpMessagesFor (200);
    EXPECT_FALSE (called);
}
} // namespace
} // namespace tonvik::test
