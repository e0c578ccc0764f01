/*
 * Checks how mixing data is read from track XML: group nesting, mutes, routing, volume, pan and
 * the channel built from them. Small text builders nest elements into tracks, TrackList parses
 * these into one tree, and the tests hand its pointer list, or one node of it, to the functions
 * under test. A track is known by its position in that list, so the expected numbers are list
 * positions.
 */
#include "Core/Formats/Renoise/RenoiseMixing.h"
#include "Core/Formats/Renoise/SongFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace renoise = tonvik::renoise;

/** The children of a "Tracks" element built from the given track texts. */
struct TrackList
{
    // The pointers in list refer to nodes inside root, so root has to be complete before the loop
    // and must not gain or lose children later. A copied TrackList would still point into the tree
    // of the first one. The parse result is dereferenced unchecked, so the track texts must be
    // well-formed XML.
    explicit TrackList (const std::string& tracks)
    {
        root = *tonvik::readXml (element ("Tracks", tracks)).root;
        for (const auto& track : root.children)
            list.push_back (&track);
    }

    tonvik::XmlNode root;
    std::vector<const tonvik::XmlNode*> list;
};

std::string leveled (const char* name, int level, const std::string& more = "")
{
    return element (name, element ("GroupNestingLevel", std::to_string (level)) + more);
}

std::string mixer (const std::string& parameters, const char* device = "TrackMixerDevice")
{
    return element ("FilterDevices", element ("Devices", element (device, parameters)));
}

std::string parameter (const char* name, const char* value) { return element (name, element ("Value", value)); }

// A group track stands after its members, so the search runs forward from the track and wants a
// group exactly one level lower at each step. From position 0 at level 2 it takes position 3
// (level 1) and then 4 (level 0). The track at position 1 has level 0 and therefore no parent.
TEST (RenoiseMixing, GroupsEncloseTheTracksBeforeThemLevelByLevel)
{
    const TrackList tracks (leveled ("SequencerTrack", 2) + leveled ("SequencerTrack", 0) + leveled ("SequencerGroupTrack", 2)
                            + leveled ("SequencerGroupTrack", 1) + leveled ("SequencerGroupTrack", 0));
    EXPECT_EQ (renoise::groupAncestors (tracks.list, 0), (std::vector<std::size_t> { 3, 4 })) << "a sibling group of level 2 is passed over";
    EXPECT_EQ (renoise::groupParent (tracks.list, 0), 3u);
    EXPECT_TRUE (renoise::groupAncestors (tracks.list, 1).empty());

    const TrackList skipping (leveled ("SequencerTrack", 2) + leveled ("SequencerGroupTrack", 0));
    EXPECT_TRUE (renoise::groupAncestors (skipping.list, 0).empty()) << "a group that skips a level ends the search";
    EXPECT_FALSE (renoise::groupParent (skipping.list, 0));
    // Without a GroupNestingLevel the track does not count as nested, so the group behind it is no
    // parent.
    const TrackList plain (element ("SequencerTrack", "") + element ("SequencerGroupTrack", ""));
    EXPECT_TRUE (renoise::groupAncestors (plain.list, 0).empty());
}

TEST (RenoiseMixing, MutesComeFromTheStateTheGroupsAndTheSequence)
{
    // The state is compared with case: Off and Mute silence a track, while lower-case off, Active
    // and a missing State do not.
    const TrackList states (element ("SequencerTrack", element ("State", "Off")) + element ("SequencerTrack", element ("State", "Mute"))
                            + element ("SequencerTrack", element ("State", "off")) + element ("SequencerTrack", element ("State", "Active"))
                            + element ("SequencerTrack", ""));
    const std::vector<bool> muted { true, true, false, false, false };
    for (std::size_t i = 0; i < muted.size(); ++i)
        EXPECT_EQ (renoise::trackMuted (*states.list[i]), muted[i]) << i;

    // Position 0 lies in group 1, which lies in group 3, and position 2 lies directly in group 3.
    // Group 3 is off, so position 0 is muted across two levels although group 1 has no State of
    // its own.
    const TrackList nested (leveled ("SequencerTrack", 2) + leveled ("SequencerGroupTrack", 1) + leveled ("SequencerTrack", 1)
                            + leveled ("SequencerGroupTrack", 0, element ("State", "Off")));
    EXPECT_TRUE (renoise::mutedByGroup (nested.list, 0));
    EXPECT_TRUE (renoise::mutedByGroup (nested.list, 2));
    EXPECT_FALSE (renoise::mutedByGroup (nested.list, 3)) << "a track's own state is not its group's";

    // Within one entry a muted group adds what it encloses: 1 adds 0, and 3 adds 0, 1 and 2.
    // Position 2 stays out of the first entry because its parent is 3, not 1.
    std::vector<renoise::SequenceEntry> entries (2);
    entries[0].mutedTracks = { 1 };
    entries[1].mutedTracks = { 3 };
    renoise::muteGroupChildren (entries, nested.list);
    EXPECT_EQ (entries[0].mutedTracks, (std::set<std::int32_t> { 0, 1 }));
    EXPECT_EQ (entries[1].mutedTracks, (std::set<std::int32_t> { 0, 1, 2, 3 })) << "at any depth";
    std::vector<renoise::SequenceEntry> untouched (1);
    renoise::muteGroupChildren (untouched, nested.list);
    EXPECT_TRUE (untouched[0].mutedTracks.empty()) << "a group muted by its state changes no entry";
}

TEST (RenoiseMixing, RoutingToTheGroupIsMinusOne)
{
    // The text is compared as a number, so -1.000 matches, and it is not cut to a whole number, so
    // -1.5 does not. The first element spells out std::pair because that fixes the list's type for
    // the bare braces after it.
    for (const auto& [text, routes] : { std::pair { "-1", true }, { "-1.000", true }, { "-1.5", false }, { "0", false }, { "2", false } })
    {
        const TrackList tracks (element ("SequencerTrack", element ("TrackRouting", text)));
        EXPECT_EQ (renoise::routesToGroup (*tracks.list[0]), routes) << text;
    }
}

TEST (RenoiseMixing, LevelsAreThePreOrPostValueThatIsNotNeutral)
{
    // Volume is neutral at 1 and pan at 0.5. If one value of a pair is neutral, the other is the
    // level: 0.5 with 1.0 gives 0.5, and 1.0 with 1.0 gives 1.0, but 0.5 with 0.8 gives nothing.
    // For volume both values must be present, and 1.412538 is still accepted while 1.5 is not. The
    // mixer also has to be the first device of the chain.
    const struct
    {
        const char* what;
        std::string track;
        std::optional<double> volume;
        std::optional<double> pan;
    } cases[] = {
        { "pre volume", mixer (parameter ("Volume", "0.5") + parameter ("PostVolume", "1.0") + parameter ("Panning", "0.5") + parameter ("PostPanning", "0.25")),
          0.5, 0.25 },
        { "both changed", mixer (parameter ("Volume", "0.5") + parameter ("PostVolume", "0.8")), std::nullopt, std::nullopt },
        { "both neutral", mixer (parameter ("Volume", "1.0") + parameter ("PostVolume", "1.0")), 1.0, std::nullopt },
        { "above the maximum", mixer (parameter ("Volume", "1.5") + parameter ("PostVolume", "1.0")), std::nullopt, std::nullopt },
        { "the maximum", mixer (parameter ("Volume", "1.412538") + parameter ("PostVolume", "1")), 1.412538, std::nullopt },
        { "no post volume", mixer (parameter ("Volume", "0.5")), std::nullopt, std::nullopt },
        { "no value", mixer (element ("Volume", "") + parameter ("PostVolume", "1")), std::nullopt, std::nullopt },
        { "group mixer", mixer (parameter ("Volume", "0.25") + parameter ("PostVolume", "1"), "GroupTrackMixerDevice"), 0.25, std::nullopt },
        { "an effect first", element ("FilterDevices", element ("Devices", element ("EqualizerDevice", "") + element ("TrackMixerDevice",
                                      parameter ("Volume", "0.5") + parameter ("PostVolume", "1")))), std::nullopt, std::nullopt },
    };
    for (const auto& c : cases)
    {
        const TrackList tracks (element ("SequencerTrack", c.track));
        EXPECT_EQ (renoise::trackVolume (*tracks.list[0]), c.volume) << c.what;
        EXPECT_EQ (renoise::trackPan (*tracks.list[0]), c.pan) << c.what;
    }
}

TEST (RenoiseMixing, TheChannelHoldsOnlyWhatTheTrackHas)
{
    const TrackList tracks (element ("SequencerTrack", mixer (parameter ("Volume", "0.5") + parameter ("PostVolume", "1") + parameter ("Panning", "0.5")
                                                             + parameter ("PostPanning", "0.75")))
                            + element ("SequencerTrack", ""));
    const auto full = renoise::trackChannel (*tracks.list[0], true, "renoise_group_4");
    // ASSERT leaves the test on failure, so the index accesses below are not reached with an empty
    // result.
    ASSERT_EQ (full.size(), 1u);
    EXPECT_EQ (full[0].attributes, (tonvik::AttributeList { { "destination", "renoise_group_4" } }));
    ASSERT_EQ (full[0].children.size(), 3u);
    EXPECT_EQ (full[0].children[0].name, "Mute");
    // Mute comes first, then volume, then pan. Each level is the changed side of its pair: the 0.5
    // from Volume and the 0.75 from PostPanning.
    EXPECT_EQ (full[0].children[1].attributes, (tonvik::AttributeList { { "unit", "linear" }, { "value", "0.5" } }));
    EXPECT_EQ (full[0].children[2].attributes, (tonvik::AttributeList { { "unit", "normalized" }, { "value", "0.75" } }));

    EXPECT_TRUE (renoise::trackChannel (*tracks.list[1], false, "").empty());
    // A destination alone is enough for a channel, even one without children, while the same bare
    // track with an empty destination gives no channel at all.
    const auto routed = renoise::trackChannel (*tracks.list[1], false, "renoise_group_2");
    ASSERT_EQ (routed.size(), 1u);
    EXPECT_TRUE (routed[0].children.empty());
}
} // namespace
