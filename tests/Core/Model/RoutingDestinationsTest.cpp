/*
 * Checks how the destination ids of tracks and channels are resolved to the tracks and mixer
 * channels that remain in the project. Most cases convert a small XML structure and compare one
 * compact string of all destinations, together with the findings recorded on the way. A
 * destination that cannot be resolved is dropped silently, whereas a loop is dropped and reported
 * with the number of members. The last test calls the resolver directly on a long loop of tracks.
 */
#include "Core/Model/RoutingDestinations.h"

#include "Core/ConversionFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
// Writes "id>destination" for the tracks first and then the mixer channels, with "-" where there
// is no destination. Each entry ends in a space, so the expected strings do too.
std::string destinations (const Project& project)
{
    std::string out;

    for (const auto& track : project.tracks)
        out += track.dawId + ">" + track.destination.value_or ("-") + " ";

    for (const auto& channel : project.channels)
        out += channel.dawId + ">" + channel.destination.value_or ("-") + " ";

    return out;
}

Project structure (const std::string& inner)
{
    return test::converted (test::projectXml ("<Structure>" + inner + "</Structure>"));
}
} // namespace

TEST (RoutingDestinations, InnerChannelsStandForTheirTracks)
{
    const auto project = structure (
        R"(<Track id="a"><Channel id="ac" destination="bc"/></Track>)"
        R"(<Track id="b"><Channel id="bc" destination="master"/></Track>)"
        R"(<Track id="c"><Channel destination="c"/></Track>)"
        R"(<Track id="d"><Channel destination="nowhere"/></Track>)"
        R"(<Channel id="master" role="master"/>)"
        R"(<Channel id="fx" destination="master"/>)");

    // The id "bc" belongs to the channel inside track "b", so "a" ends up pointing at "b". A track
    // sending to itself and one naming an unknown id both lose their destination, and neither
    // leaves a finding.
    EXPECT_EQ (destinations (project), "a>b b>master c>- d>- master>- fx>master ");
    EXPECT_EQ (project.importFindings, "[]");
}

TEST (RoutingDestinations, AmbiguousIdsAreDropped)
{
    // "a" names a track and a mixer channel; "shared" is claimed by two tracks; "orphan" is
    // the channel of a track without id.
    const auto project = structure (
        R"(<Track id="a"><Channel id="shared"/></Track>)"
        R"(<Track id="b"><Channel id="shared" destination="a"/></Track>)"
        R"(<Track name="no id"><Channel id="orphan"/></Track>)"
        R"(<Track id="c"><Channel destination="shared"/></Track>)"
        R"(<Track id="d"><Channel destination="orphan"/></Track>)"
        R"(<Channel id="a"/>)"
        R"(<Channel id="m" destination="b"/>)");

    // The mixer channel "a" is not kept because a track already has that id, which leaves only
    // "m".
    ASSERT_EQ (project.channels.size(), 1u);
    // Ambiguity affects the ids, not their owners: "b" loses its destination "a", yet "m" can
    // still send to "b".
    EXPECT_EQ (destinations (project), "a>- b>- c>- d>- m>b ");
}

TEST (RoutingDestinations, CyclesLoseTheirDestinations)
{
    struct Case
    {
        std::string structure;
        std::string destinations;
        std::string findings;
    };

    // The count covers the loop's members alone. In the second case "a" leads into b, c, d and
    // back to b, so the count is 3 and "a" keeps its destination.
    const Case cases[] = {
        { R"(<Track id="t1"><Channel destination="t2"/></Track><Track id="t2"><Channel destination="t1"/></Track>)",
          "t1>- t2>- ", R"([{"code":"spurziel_kreis","detail":"","count":2}])" },
        // A chain into a loop keeps its way in; only the loop is broken.
        { R"(<Track id="a"><Channel destination="b"/></Track><Track id="b"><Channel destination="c"/></Track>)"
          R"(<Track id="c"><Channel destination="d"/></Track><Track id="d"><Channel destination="b"/></Track>)",
          "a>b b>- c>- d>- ", R"([{"code":"spurziel_kreis","detail":"","count":3}])" },
        // Through channels: a track to a bus that sends back to the track.
        { R"(<Track id="t"><Channel id="tc" destination="bus"/></Track><Channel id="bus" destination="tc"/>)",
          "t>- bus>- ", R"([{"code":"spurziel_kreis","detail":"","count":2}])" },
        { R"(<Track id="a"><Channel destination="b"/></Track><Track id="b"/>)", "a>b b>- ", "[]" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.structure);
        const auto project = structure (c.structure);
        EXPECT_EQ (destinations (project), c.destinations);
        EXPECT_EQ (project.importFindings, c.findings);
    }
}

TEST (RoutingDestinations, LongChainsStayLinear)
{
    // Each walk stops where an earlier one ended, so thousands of tracks in a row are quick.
    Project project;
    constexpr int count = 20000;

    for (int i = 0; i < count; ++i)
    {
        Track track;
        track.dawId = "t" + std::to_string (i);
        // The last track has no successor at first; it is pointed back at "t0" after the loop,
        // which turns the chain into one ring of 20000.
        track.destination = i + 1 < count ? std::optional<std::string> ("t" + std::to_string (i + 1)) : std::nullopt;
        project.tracks.push_back (std::move (track));
    }

    project.tracks.back().destination = "t0";
    // The resolver appends entries to an array that is already open, and the flag tells it that
    // none has been written yet. The caller closes the array, hence no closing bracket in the
    // expected text.
    std::string findings = "[";
    bool first = true;
    tomodel::resolveDestinations (project, {}, findings, first);

    EXPECT_EQ (findings, "[" R"({"code":"spurziel_kreis","detail":"","count":20000})");

    // The assertion leaves the test at the first failure, so a broken resolver does not print
    // thousands of messages.
    for (const auto& track : project.tracks)
        ASSERT_FALSE (track.destination.has_value()) << track.dawId;
}
} // namespace tonvik
