/*
 * Checks how a flat track list is turned into groups and how destinations are turned into REAPER
 * routing. groupTracks resolves parent ids to indexes, and reaperRouting takes those indexes with
 * the ids and destinations, so the grouping has to run first. Tracks are matched by position
 * throughout: entry i of parentIndex, isGroup, mainSend and receives belongs to track i.
 */
#include "Core/Encoders/Plan/TrackGroups.h"

#include <gtest/gtest.h>

namespace
{
namespace ex = tonvikExport;
using ex::MainSend;

struct Row
{
    std::string id, parent, destination;
};

std::vector<ex::Track> tracksOf (const std::vector<Row>& rows)
{
    std::vector<ex::Track> tracks;
    for (const auto& row : rows)
    {
        ex::Track track;
        track.id = row.id;
        track.parent = row.parent;
        track.destination = row.destination;
        tracks.push_back (std::move (track));
    }
    return tracks;
}

/** The inputs the REAPER writer hands over: each track with its parent index from the groups. */
std::vector<ex::RoutingInput> inputsOf (const std::vector<ex::Track>& tracks, const ex::TrackGroups& groups)
{
    std::vector<ex::RoutingInput> inputs;
    for (std::size_t i = 0; i < tracks.size(); ++i)
        inputs.push_back ({ tracks[i].id, tracks[i].destination, groups.parentIndex[i] });
    return inputs;
}

TEST (TrackGroups, GroupsAndRouting)
{
    const auto u = MainSend::untouched;
    struct Case
    {
        const char* what;
        std::vector<Row> tracks;
        std::vector<std::string> masters;
        ex::TrackGroups groups;
        ex::Routing routing;
    };
    // A parent index of -1 means top level. A child counts only if it follows its group without a
    // foreign track between: with 1, 2, c the track 2 breaks group 1, which is listed as broken,
    // and c moves to top level. In g1, g2, t, u the track u still belongs to g1, because g2 and t
    // are inside it. receives lists senders by index, so x and z sending to y give entry 1 the
    // value { 0, 2 }. Destinations on a loop, or leading into one as x to y to z to y does, leave
    // the sends untouched.
    const Case cases[] = {
        { "children right after their group",
          { { "1", "", "" }, { "b", "1", "" }, { "c", "1", "" } }, {},
          { { -1, 0, 0 }, { true, false, false }, {}, {} },
          { { u, u, u }, { {}, {}, {} } } },
        { "a child that does not follow its group",
          { { "1", "", "" }, { "2", "", "" }, { "c", "1", "" } }, {},
          { { -1, -1, -1 }, { false, false, false }, {}, { 0 } },
          { { u, u, u }, { {}, {}, {} } } },
        { "parent is itself or does not exist",
          { { "1", "1", "" }, { "2", "9", "" } }, {},
          { { -1, -1 }, { false, false }, { 0, 1 }, {} },
          { { u, u }, { {}, {} } } },
        { "nested groups",
          { { "g1", "", "" }, { "g2", "g1", "" }, { "t", "g2", "" }, { "u", "g1", "" } }, {},
          { { -1, 0, 1, 0 }, { true, true, false, false }, {}, {} },
          { { u, u, u, u }, { {}, {}, {}, {} } } },
        { "a group before its parent: a loop breaks both",
          { { "a", "b", "" }, { "b", "a", "" } }, {},
          { { -1, -1 }, { false, false }, {}, { 0, 1 } },
          { { u, u }, { {}, {} } } },
        { "two tracks that send to each other",
          { { "x", "", "y" }, { "y", "", "x" } }, {},
          { { -1, -1 }, { false, false }, {}, {} },
          { { u, u }, { {}, {} } } },
        { "a loop further down the chain",
          { { "x", "", "y" }, { "y", "", "z" }, { "z", "", "y" } }, {},
          { { -1, -1, -1 }, { false, false, false }, {}, {} },
          { { u, u, u }, { {}, {}, {} } } },
        { "to the master at top level and inside a group",
          { { "x", "", "m" }, { "g", "", "" }, { "y", "g", "m" } }, { "m" },
          { { -1, -1, 1 }, { false, true, false }, {}, {} },
          { { MainSend::on, u, u }, { {}, {}, {} } } },
        { "sends to another track, to its own group, and to nothing known",
          { { "x", "", "y" }, { "y", "", "" }, { "z", "", "y" }, { "g", "", "" }, { "w", "g", "g" }, { "v", "", "none" } }, {},
          { { -1, -1, -1, -1, 3, -1 }, { false, false, false, true, false, false }, {}, {} },
          { { MainSend::off, u, MainSend::off, u, MainSend::on, u }, { {}, { 0, 2 }, {}, {}, {}, {} } } },
    };
    for (const auto& c : cases)
    {
        const auto tracks = tracksOf (c.tracks);
        const auto groups = ex::groupTracks (tracks);
        EXPECT_EQ (groups.parentIndex, c.groups.parentIndex) << c.what;
        EXPECT_EQ (groups.isGroup, c.groups.isGroup) << c.what;
        EXPECT_EQ (groups.orphans, c.groups.orphans) << c.what;
        EXPECT_EQ (groups.brokenGroups, c.groups.brokenGroups) << c.what;

        // The routing is fed the computed groups, not the expected ones, so a grouping mistake can
        // show up here as well. In the table, on stands for a top level track sent to a master or
        // a child sent to its own group, and off for a track sent to another one.
        const auto routing = ex::reaperRouting (inputsOf (tracks, groups), c.masters);
        EXPECT_EQ (routing.mainSend, c.routing.mainSend) << c.what;
        EXPECT_EQ (routing.receives, c.routing.receives) << c.what;
    }
}

TEST (TrackGroups, TheFirstTrackOfAnIdIsTheParentAndTheTargetIsAnotherInput)
{
    const auto groups = ex::groupTracks (tracksOf ({ { "1", "", "" }, { "a", "1", "" }, { "1", "", "" }, { "b", "1", "" } }));
    // b stands right after the second 1, yet its parent is the first one, which it does not
    // follow. That breaks the group for a as well, so all four end at top level.
    EXPECT_EQ (groups.parentIndex, (std::vector<std::int32_t> { -1, -1, -1, -1 }));
    EXPECT_EQ (groups.brokenGroups, std::vector<std::size_t> { 0 }) << "b names the first track with id 1";

    // An input whose id equals its own destination sends to the next input of that id.
    const auto routing = ex::reaperRouting ({ { "x", "x", -1 }, { "x", "", -1 } }, {});
    // Input 0 does not count as its own target, so x leads to input 1: 0 leaves the main send and
    // 1 receives it.
    EXPECT_EQ (routing.mainSend, (std::vector<MainSend> { MainSend::off, MainSend::untouched }));
    EXPECT_EQ (routing.receives[1], std::vector<std::size_t> { 0 });
}
} // namespace
