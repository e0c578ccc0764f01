/*
 * Builds usage reports from a state, project counts and facts about the installation, and checks
 * what gets into them. Unknown keys are left out, and project and feature numbers are rounded down
 * to powers of ten, while errors keep their exact count. Members are checked in the JSON text,
 * because their order is part of the result. The developer flag can be changed on a finished
 * report, so it can match the moment of sending.
 */
#include "Support/TestSupport.h"

#include "Usage/UsageReport.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
// Filled by position: version, system, architecture, language and developer flag. Reordering the
// members of About would silently mix up the texts.
UsageReport::About fixedAbout()
{
    return { "1.4.2", "Linux", "x86_64", "en", false };
}

TEST (UsageReport, TiersRoundDownToPowersOfTenUpToTenThousand)
{
    // For example 9999 falls to 1000 because 10000 is not reached, and a million stops at the
    // upper limit of 10000. The largest 64-bit value shows that looking for the power does not
    // overflow.
    const std::pair<std::int64_t, std::int64_t> cases[] {
        { -5, 0 },    { 0, 0 },       { 1, 1 },         { 9, 1 },          { 10, 10 },       { 99, 10 },
        { 100, 100 }, { 9999, 1000 }, { 10000, 10000 }, { 1000000, 10000 }, { INT64_MAX, 10000 },
    };
    for (const auto& [count, tier] : cases)
        EXPECT_EQ (UsageReport::tier (count), tier) << count;
}

TEST (UsageReport, AFixedStateGivesTheReportInItsOrderWithOnlyKnownKeys)
{
    UsageState state;
    state.errors["scan.unreadable.ableton"] = 3;
    state.errors["scan.unreadable.tracker"] = 2;
    state.errors["foo"] = 1;
    state.features["export.reaper"] = 12;
    state.features["music_dna.opened"] = 1;
    state.features["bar"] = 50;
    // 9999 projects become 1000 and 10 stay 10, while a count of 0 leaves its key out altogether.
    const UsageReport::ProjectCounts projects { { "ableton", 9999 }, { "reaper", 0 }, { "bitwig", 10 } };

    const auto report = UsageReport::build (state, projects, fixedAbout(), "0f3c2b1a-1111-4222-8333-444455556666");
    const auto json = UsageReport::toJson (report);
    const juce::StringArray order { "\"schema\": 2", "\"batchId\": \"0f3c2b1a-1111-4222-8333-444455556666\"",
                                    "\"appVersion\": \"1.4.2\"", "\"os\": \"Linux\"", "\"arch\": \"x86_64\"", "\"uiLang\": \"en\"",
                                    "\"projects\"", "\"ableton\": 1000", "\"bitwig\": 10", "\"errors\"",
                                    "\"scan.unreadable.ableton\": 3", "\"features\"", "\"export.reaper\": 10",
                                    "\"music_dna.opened\": 1" };
    int at = -1;
    for (const auto& member : order)
    {
        const int found = json.indexOf (member);
        EXPECT_GT (found, at) << member << "\n" << json;
        at = found;
    }
    // "reaper" is looked for with its quotes, because "export.reaper" rightly contains the bare
    // word.
    for (const auto* absent : { "tracker", "foo", "bar", "\"reaper\"", "\"dev\"" })
        EXPECT_FALSE (json.contains (absent)) << absent;
    EXPECT_EQ (report["errors"].getDynamicObject()->getProperties().size(), 1);

    // Without library numbers, "projects" is left out; empty fields of the installation too.
    auto about = fixedAbout();
    about.os = {};
    about.arch = {};
    // Even from an empty state the errors and features are present as empty objects; unlike the
    // projects they are not left out.
    const auto bare = UsageReport::build ({}, std::nullopt, about, "x");
    EXPECT_FALSE (bare.hasProperty ("projects"));
    EXPECT_FALSE (bare.hasProperty ("os"));
    EXPECT_FALSE (bare.hasProperty ("arch"));
    EXPECT_TRUE (bare["errors"].isObject());
    EXPECT_TRUE (bare["features"].isObject());
}

TEST (UsageReport, TheDeveloperFlagFollowsTheMomentOfSending)
{
    auto about = fixedAbout();
    about.dev = true;
    const auto report = UsageReport::build ({}, std::nullopt, about, "x");
    EXPECT_TRUE ((bool) report["dev"]);

    // A var shares its object when copied, so the flag has to be changed on a clone; otherwise the
    // report passed in would lose it too.
    const auto without = UsageReport::withDevFlag (report, false);
    EXPECT_FALSE (without.hasProperty ("dev"));
    EXPECT_TRUE (report.hasProperty ("dev")) << "the original is not touched";
    const auto with = UsageReport::withDevFlag (without, true);
    EXPECT_TRUE ((bool) with["dev"]);
    const auto json = UsageReport::toJson (with);
    // The flag was removed and set again, yet it stands between the language and the errors: it
    // has to be put in its place, not appended at the end.
    EXPECT_LT (json.indexOf ("\"uiLang\""), json.indexOf ("\"dev\""));
    EXPECT_LT (json.indexOf ("\"dev\""), json.indexOf ("\"errors\""));
    // A value that is no object comes back unchanged.
    EXPECT_EQ (UsageReport::withDevFlag (juce::var (5), true), juce::var (5));
}

TEST (UsageReport, TheInstallationComesFromTheBuildAndTheSystem)
{
    const auto id = UsageReport::newBatchId();
    // 32 hexadecimal digits in lower case and four dashes, the first of them after eight digits.
    EXPECT_EQ (id.length(), 36);
    EXPECT_TRUE (id.containsOnly ("0123456789abcdef-"));
    EXPECT_EQ (id.substring (8, 9), "-");
    EXPECT_NE (id, UsageReport::newBatchId());

    const auto about = UsageReport::thisInstallation ("de");
    EXPECT_EQ (about.appVersion, TONVIK_VERSION_TEXT);
    EXPECT_EQ (about.os, "Linux");
    EXPECT_FALSE (about.arch.isEmpty());
    EXPECT_EQ (about.uiLang, "de");
    EXPECT_FALSE (about.dev) << "the tests' home has no marker";
    EXPECT_EQ (UsageReport::devMarker().getFileName(), ".tonvik-dev");

    using S = juce::SystemStats;
    EXPECT_EQ (UsageReport::osLabel (S::Linux, "Linux"), "Linux");
    // The number comes from the system's text and not from the enum value: 14.5 gives 14 although
    // the enum says 13. Without a number in the text the label is the bare name.
    EXPECT_EQ (UsageReport::osLabel (S::MacOS_13, "Mac OSX 14.5"), "macOS 14");
    EXPECT_EQ (UsageReport::osLabel (S::MacOSX, "Mac OSX"), "macOS");
    EXPECT_EQ (UsageReport::osLabel (S::Windows10, "Windows 10"), "Windows 10");
    EXPECT_EQ (UsageReport::osLabel (S::Android, "Android 13"), "");
}
} // namespace
} // namespace tonvik::test
