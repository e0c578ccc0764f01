/*
 * Builds small FL Studio projects event by event and checks which mixer inserts, routes and levels
 * come out of them. Projects are written as bytes and gathered through gatheredFrom; the result
 * then goes to flInsertNodes for the insert nodes and to addFlTrackLevels for the channel node
 * below a track. One test fills FlGathered by hand, which exercises the walk along the routes
 * without any parsing. Levels are compared as text, so the order of the level children and their
 * exact digits both matter.
 */
#include "Core/Formats/FlStudio/FlMixer.h"
#include "FlGatheredFrom.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
using tonvik::XmlNode;
using tonvik::flstudio::FlGathered;

/** Mixer inserts each with its routing event: `routes[i]` lists where insert i sends. */
Flp& withInserts (Flp& file, const std::vector<std::vector<int>>& routes)
{
    for (const auto& targets : routes)
    {
        // Eight bytes is just the starting size: a higher target grows the row, and the added
        // bytes are 0, meaning no send. Targets { 0, 100 } give 101 bytes with a 1 at positions 0
        // and 100.
        Bytes routing (8, 0);
        for (const auto target : targets)
        {
            if (static_cast<std::size_t> (target) >= routing.size())
                routing.resize (static_cast<std::size_t> (target) + 1, 0);
            routing[static_cast<std::size_t> (target)] = 1;
        }
        // Event 236 opens an insert and 235 carries its routing. Neither holds an insert number,
        // so the position in `routes` decides it and an unused insert still needs its empty entry.
        file.data (236, {}).data (235, routing);
    }
    return file;
}

// Payload of a channel's level event 219: pan first, then volume, with the rest of the 24 bytes
// zero.
Bytes levels (std::uint32_t pan, std::uint32_t volume)
{
    Bytes out;
    put32 (out, pan);
    put32 (out, volume);
    out.resize (24, 0);
    return out;
}

// A missing attribute turns into text, so a test can compare "no destination" like any other value
// and needs no null check.
std::string attribute (const XmlNode& node, const char* name)
{
    const auto* value = node.findAttribute (name);
    return value != nullptr ? *value : "(none)";
}

/** "Pan=0.5 Volume=1", the level children of a channel in order. */
std::string levelsOf (const XmlNode& channel)
{
    std::string text;
    for (const auto& level : channel.children)
        text += (text.empty() ? "" : " ") + level.name + "=" + attribute (level, "value");
    return text;
}

TEST (FlMixer, InsertsReachedThroughRouting)
{
    auto file = Flp().version ("20.8.4");
    file.event (64, 0).event (21, 0).event (104, 2).event (64, 1).event (21, 0).event (104, 2);
    // Both channels feed insert 2, which sends to 5, which sends to 0. Inserts 1, 3 and 4 also
    // send to 0, but no channel reaches them, so they are expected to be left out.
    withInserts (file, { {}, { 0 }, { 5 }, { 0 }, { 0 }, { 0 } });
    const auto gathered = gatheredFrom (file.bytes()).gathered;
    const auto inserts = tonvik::flstudio::flInsertNodes (gathered);
    // Must be an ASSERT, because the loop below indexes `expected` by the size of `inserts`.
    ASSERT_EQ (inserts.size(), 3u);
    const std::vector<tonvik::AttributeList> expected {
        { { "id", "fl_insert_0" }, { "name", "Master" }, { "role", "master" } },
        { { "id", "fl_insert_2" }, { "name", "Insert 2" }, { "role", "regular" }, { "destination", "fl_insert_5" } },
        { { "id", "fl_insert_5" }, { "name", "Insert 5" }, { "role", "submix" }, { "destination", "fl_insert_0" } },
    };
    for (std::size_t i = 0; i < inserts.size(); ++i)
        EXPECT_EQ (inserts[i].attributes, expected[i]) << i;

    // No level events were written, so the channel node carries its destination and no children.
    XmlNode track { "Track", {}, {}, {} };
    tonvik::flstudio::addFlTrackLevels (track, gathered.channels[0], gathered);
    ASSERT_EQ (track.children.size(), 1u);
    EXPECT_EQ (track.children[0].attributes, (tonvik::AttributeList { { "destination", "fl_insert_2" } }));
}

TEST (FlMixer, RoutingThatIsNotOneTarget)
{
    FlGathered gathered;
    gathered.channels = { { 0, {}, {}, {}, 0u, {}, {}, 1u }, { 1, {}, {}, {}, 2u, {}, {}, 3u } };
    // Insert 1 sends to 2 and back; 3 sends to two inserts, 4 to itself.
    gathered.inserts = { { "Main", {}, {}, {}, false, false }, { "", {}, {}, { 2 }, false, false },
                         { "Drums", {}, {}, { 1 }, false, false }, { "", {}, {}, { 0, 4 }, false, false },
                         { "", {}, {}, { 4 }, false, false } };
    // Channel 0 enters at insert 1 and follows 1 to 2 and back, where the walk has to end. Channel
    // 1 enters at 3, whose two targets leave it without a destination, so neither 0 nor 4 is
    // reached. Inserts 1 and 2 count as submixes because each receives from the other, even though
    // a channel also feeds 1.
    const auto inserts = tonvik::flstudio::flInsertNodes (gathered);
    std::vector<std::string> seen;
    for (const auto& insert : inserts)
        seen.push_back (attribute (insert, "id") + " " + attribute (insert, "name") + " " + attribute (insert, "role") + " "
                        + attribute (insert, "destination"));
    EXPECT_EQ (seen, (std::vector<std::string> { "fl_insert_1 Insert 1 submix fl_insert_2", "fl_insert_2 Drums submix fl_insert_1",
                                                 "fl_insert_3 Insert 3 regular (none)" }));

    // Insert 9 lies past the five that exist, and type 3 takes channel 1 out, so nothing is left
    // to start a walk from.
    gathered.channels[0].insert = 9;
    gathered.channels[1].type = 3;
    EXPECT_TRUE (tonvik::flstudio::flInsertNodes (gathered).empty()) << "no channel that takes part feeds an insert";
}

TEST (FlMixer, LevelsOfChannelsAndInserts)
{
    auto file = Flp().version ("20.8.4");
    // Channel levels are fractions of 12800: pan 6400 reads as 0.5 and volume 12800 as 1.
    file.event (64, 0).event (21, 0).data (219, levels (6400, 12800)).event (104, 1);
    file.event (64, 1).event (21, 2).data (219, levels (12800, 0)).data (219, levels (0, 6400));
    file.event (64, 2).event (21, 3).data (219, levels (0, 0)).event (104, 1);
    file.event (64, 3).event (21, 0).data (219, levels (12801, 12801));
    withInserts (file, { {}, { 0 } });
    // Parameter 192 is the volume and 193 the pan; the target is 8192 plus 64 per insert. The last
    // entry names insert 9, which does not exist here, and must change nothing. Insert pan is
    // centred on zero, unlike channel pan: -6400 gives 0, and 0 gives 0.5.
    file.data (225, flParameter (192, 8192, 12800) + flParameter (192, 8192 + 64, 16000) + flParameter (193, 8192 + 64, -6400)
                        + flParameter (192, 8192 + 64 * 9, 100));
    const auto gathered = gatheredFrom (file.bytes()).gathered;

    const auto trackLevels = [&] (std::size_t channel)
    {
        XmlNode track { "Track", {}, {}, {} };
        tonvik::flstudio::addFlTrackLevels (track, gathered.channels[channel], gathered);
        return track.children.empty() ? std::string ("(no channel)") : levelsOf (track.children[0]);
    };
    EXPECT_EQ (trackLevels (0), "Pan=0.5 Volume=1");
    EXPECT_EQ (trackLevels (1), "Pan=1 Volume=0") << "the first level event of a channel counts";
    EXPECT_EQ (trackLevels (2), "(no channel)") << "layer channels take no part";
    EXPECT_EQ (trackLevels (3), "(no channel)") << "levels above unity are not stored";

    const auto inserts = tonvik::flstudio::flInsertNodes (gathered);
    ASSERT_EQ (inserts.size(), 2u);
    EXPECT_EQ (levelsOf (inserts[0]), "Volume=1");
    EXPECT_EQ (levelsOf (inserts[1]), "Pan=0 Volume=1.9032763155216592");
}

TEST (FlMixer, AutomatedLevelsAreLeftOut)
{
    // A link is 20 bytes with the parameter at offset 8, the kind at 9 and the 16-bit target at
    // 10.
    const auto link = [] (std::uint8_t parameter, std::uint8_t kind, std::uint16_t target)
    {
        Bytes out (8, 0);
        out.push_back (parameter);
        out.push_back (kind);
        put16 (out, target);
        out.resize (20, 0);
        return out;
    };
    const auto gathered = [&] (const std::vector<Bytes>& links, bool namedAutomation)
    {
        auto file = Flp().version ("20.8.4");
        file.event (64, 0).event (21, 0).data (219, levels (6400, 12800)).event (104, 1);
        file.event (64, 1).event (21, 0).data (219, levels (6400, 12800)).event (104, 1);
        // A type 5 channel is an automation channel; its name alone can tell which level it
        // drives.
        if (namedAutomation)
            file.event (64, 2).event (21, 5).utf16 (203, "Insert 1 - Panning");
        withInserts (file, { {}, { 0 } });
        file.data (225, flParameter (192, 8192, 12800) + flParameter (192, 8192 + 64, 12800) + flParameter (193, 8192 + 64, 0));
        for (const auto& data : links)
            file.data (227, data);
        return gatheredFrom (file.bytes()).gathered;
    };
    const auto channelLevels = [] (const FlGathered& g, std::size_t channel)
    {
        XmlNode track { "Track", {}, {}, {} };
        tonvik::flstudio::addFlTrackLevels (track, g.channels[channel], g);
        return levelsOf (track.children.at (0)) + " -> " + attribute (track.children.at (0), "destination");
    };

    // The first link drives the volume of insert 1, so its pan stays. The second targets channel
    // 1, which loses both levels but keeps its destination.
    const auto fader = gathered ({ link (192, 31, 8192 + 64), link (0, 0, 1) }, false);
    EXPECT_EQ (levelsOf (tonvik::flstudio::flInsertNodes (fader)[1]), "Pan=0.5");
    EXPECT_EQ (channelLevels (fader, 0), "Pan=0.5 Volume=1 -> fl_insert_1");
    EXPECT_EQ (channelLevels (fader, 1), " -> fl_insert_1") << "a link targets channel 1";

    // The link points at channel 2, the automation channel itself, so the pan of insert 1 is left
    // out because of the name "Insert 1 - Panning".
    const auto named = gathered ({ link (0, 0, 2) }, true);
    EXPECT_EQ (levelsOf (tonvik::flstudio::flInsertNodes (named)[1]), "Volume=1");

    // More automation channels than links, or a link of another length: no level can be trusted.
    const auto unmatched = gathered ({}, true);
    EXPECT_TRUE (unmatched.linksIncomplete);
    EXPECT_EQ (channelLevels (unmatched, 0), " -> fl_insert_1");
    EXPECT_EQ (levelsOf (tonvik::flstudio::flInsertNodes (unmatched)[1]), "");
    EXPECT_TRUE (gathered ({ Bytes (19, 0) }, false).linksIncomplete);
}

TEST (FlMixer, InsertsWithoutTheirRoutingAreAllDropped)
{
    auto file = Flp().version ("20.8.4");
    file.event (64, 0).event (21, 0).event (104, 0);
    withInserts (file, { {}, { 0 } });
    // A third insert opens with no routing event after it. Two routings for three inserts cannot
    // be matched up, so all inserts go, not just the last.
    file.data (236, {});
    const auto gathered = gatheredFrom (file.bytes()).gathered;
    EXPECT_TRUE (gathered.inserts.empty());
    EXPECT_TRUE (tonvik::flstudio::flInsertNodes (gathered).empty());
}

TEST (FlMixer, SendsEveryInsertHasAlikeAreNoRouting)
{
    // Inserts 1 to 99 share the sends 100 to 103, which are expected to be dropped while the send
    // to the master stays. Insert 7 therefore ends with { 0 }.
    std::vector<std::vector<int>> routes (101, std::vector<int> { 0, 100, 101, 102, 103 });
    routes[0] = { 100, 101 };
    routes[100] = { 0 };
    auto file = Flp().version ("20.8.4");
    file.event (64, 0).event (21, 0).event (104, 7);
    withInserts (file, routes);
    const auto gathered = gatheredFrom (file.bytes()).gathered;
    ASSERT_EQ (gathered.inserts.size(), 101u);
    EXPECT_EQ (gathered.inserts[7].routes, (std::vector<std::int32_t> { 0 }));
    EXPECT_EQ (gathered.inserts[0].routes, (std::vector<std::int32_t> { 100, 101 })) << "the master keeps its own";
}

TEST (FlMixer, VolumeTexts)
{
    EXPECT_EQ (tonvik::flstudio::flVolumeText (12800), "1");
    EXPECT_EQ (tonvik::flstudio::flVolumeText (0), "0");
    EXPECT_EQ (tonvik::flstudio::flVolumeText (16000), "1.9032763155216592");
    // 16000 is the highest accepted value; one step past either end gives no text instead of a
    // clamped one.
    EXPECT_EQ (tonvik::flstudio::flVolumeText (16001), std::nullopt);
    EXPECT_EQ (tonvik::flstudio::flVolumeText (-1), std::nullopt);
}
} // namespace
