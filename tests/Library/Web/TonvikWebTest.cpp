/*
 * Checks which service addresses are accepted, how the page and file addresses are built from the
 * settings, and when a notice counts as the first one. TonvikWeb is used through static functions,
 * and what use() sets holds for the whole process. Each test therefore sets what it needs, and
 * TearDown puts empty settings back for the next one.
 */
#include "Support/TestSupport.h"

#include "Library/Web/TonvikWeb.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
struct TonvikWebTest : ::testing::Test
{
    void TearDown() override { TonvikWeb::use ({}); }
};

TEST_F (TonvikWebTest, RequestsGoOnlyToHttpsOrToThisMachine)
{
    struct Case
    {
        const char* address;
        bool usable;
    };
    const Case cases[] {
        { "https://example.org/tonvik/usage", true },   { "https://example.org:8443/x", true },
        { "HTTPS://Example.org", true },                { "http://127.0.0.1:5000/x", true },
        { "http://localhost/x", true },                 { "http://[::1]:80/x", true },
        { "http://example.org/x", false },              { "http://127.0.0.2/x", false },
        { "http://127.0.0.1.example.org/x", false },    { "https://user@example.org/x", false },
        { "http://127.0.0.1@example.org/x", false },    { "https://example.org/x#frag", false },
        { "https:///x", false },                        { "https://exa mple.org", false },
        { " https://example.org", false },              { "ftp://example.org", false },
        { "https://example.org:port/x", false },        { "", false },
    };
    for (const auto& c : cases)
        EXPECT_EQ (TonvikWeb::isServiceAddress (c.address), c.usable) << c.address;
}

TEST_F (TonvikWebTest, NoAddressWithoutItsSettingAndEachBelowItsBase)
{
    TonvikWeb::use ({});
    for (const auto& address : { TonvikWeb::website(), TonvikWeb::versionFile(), TonvikWeb::installerFile(),
                                 TonvikWeb::usageReport(), TonvikWeb::dnaSummaryLeft(), TonvikWeb::ingestToken() })
        EXPECT_TRUE (address.isEmpty()) << address;
    EXPECT_EQ (TonvikWeb::feedbackAddress(), "") << "no built-in support address";
    EXPECT_EQ (TonvikWeb::transferService(), "") << "no built-in transfer service";

    // 64 characters, all of them digits or lowercase letters. The same token in capitals is
    // refused further down.
    const auto token = juce::String::repeatedString ("0f", 32);
    // The blanks and the closing slash of the first address are there to be trimmed, while the
    // second has no slash. Both must give exactly one slash before the path that is added.
    TonvikWeb::use ({ " https://site.example/ ", "https://reports.example", token, "help@site.example", "https://send.example/" });
    EXPECT_EQ (TonvikWeb::website(), "https://site.example/tonvik/");
    EXPECT_EQ (TonvikWeb::downloads(), "https://site.example/downloads/tonvik/");
    EXPECT_EQ (TonvikWeb::versionFile(), "https://site.example/downloads/tonvik/version.json");
    EXPECT_EQ (TonvikWeb::changelogFile(), "https://site.example/downloads/tonvik/changelog.txt");
    EXPECT_EQ (TonvikWeb::manualFile(), "https://site.example/downloads/tonvik/Tonvik_Manual.pdf");
    EXPECT_EQ (TonvikWeb::installerFile(), "https://site.example/downloads/tonvik/Tonvik.dmg");
    EXPECT_EQ (TonvikWeb::privacyPolicy(), "https://site.example/imprint/#privacy");
    EXPECT_EQ (TonvikWeb::usageReport(), "https://reports.example/tonvik/usage");
    EXPECT_EQ (TonvikWeb::dnaSummary(), "https://reports.example/tonvik/dna-summary");
    EXPECT_EQ (TonvikWeb::dnaSummaryLeft(), "https://reports.example/tonvik/dna-summary/left");
    EXPECT_EQ (TonvikWeb::ingestToken(), token);
    EXPECT_EQ (TonvikWeb::feedbackAddress(), "help@site.example");
    // The transfer service is used as a base without a path, so only its closing slash is dropped.
    EXPECT_EQ (TonvikWeb::transferService(), "https://send.example");

    // Malformed settings are treated as missing ones.
    TonvikWeb::use ({ "http://site.example", "https://reports.example/?a=1", token.toUpperCase(), "no address", "ftp://send.example" });
    // Each setting is wrong in one way: http to another machine, a query in the base address, a
    // token in capitals, a mail address without an @, and the ftp scheme. Each must come out empty
    // and not half usable.
    EXPECT_EQ (TonvikWeb::website(), "");
    EXPECT_EQ (TonvikWeb::usageReport(), "");
    EXPECT_EQ (TonvikWeb::ingestToken(), "");
    EXPECT_EQ (TonvikWeb::feedbackAddress(), "");
    EXPECT_EQ (TonvikWeb::transferService(), "");
}

TEST_F (TonvikWebTest, ANoticeIsGivenOncePerService)
{
    TonvikWeb::use ({});
    EXPECT_TRUE (TonvikWeb::firstNotice ("usage"));
    EXPECT_FALSE (TonvikWeb::firstNotice ("usage"));
    EXPECT_TRUE (TonvikWeb::firstNotice ("update"));
    // Setting the services anew also forgets the notices given, so "usage" counts as the first one
    // again, even though the settings are the same as before.
    TonvikWeb::use ({});
    EXPECT_TRUE (TonvikWeb::firstNotice ("usage"));
}
} // namespace
} // namespace tonvik::test
