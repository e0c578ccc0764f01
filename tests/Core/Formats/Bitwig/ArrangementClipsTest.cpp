/*
 * Checks how the arrangement of a project becomes one XML node per track that has clips or
 * automation. The tests assemble an object graph with DocumentBuilder, where add() returns the id
 * by which a parent refers to its child, so children are built first. arrange() then runs
 * buildArrangementClips() over the track entries, and the tests compare the returned nodes and the
 * findings it collects.
 */
#include "Core/Formats/Bitwig/ArrangementClips.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Core/Formats/Bitwig/FakeDisk.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::AttributeList;
using tonvik::ImportFinding;
using tonvik::XmlNode;

// The position is a general value and not a number, so that a test can give a clip text for a time
// and see it left out.
std::int32_t noteClip (DocumentBuilder& b, Val position) { return b.add (cls::noteClip, { { key::position, std::move (position) } }); }

/** Lane containers with one MIDI lane whose own curve holds one point. */
std::int32_t laneContainers (DocumentBuilder& b)
{
    // Two chains meet in the lane: the curve head inside the source says what is automated, and
    // the point inside the lane's own curve gives the value 0.5 at time 0. The clip holder is
    // empty, so the resulting points can come from nowhere else.
    const auto head = b.add (cls::curveHead, { { key::expressionKind, integer (2) }, { key::curveChannel, integer (0) }, { key::controller, integer (1) } });
    const auto source = b.add (cls::automationSource, { { key::laneSourceKind, text ("MIDI") }, { 1, object (head) } });
    const auto point = b.add (cls::curvePoint, { { key::position, number (0) }, { key::pointValue, number (0.5) }, { key::segmentKind, integer (0) } });
    const auto laneCurve = b.add (500, { { key::items, list ({ point }) } });
    const auto clips = b.add (cls::curveClipHolder, { { key::items, list ({}) } });
    const auto lane = b.add (cls::automationLane, { { 1, object (source) }, { 2, object (clips) }, { key::innerEvents, object (laneCurve) } });
    return b.add (70, { { key::automationLanes, list ({ lane }) } });
}

// The disk is local because its context is needed just for this one call; the nodes come back by
// value and the findings through the caller's list.
std::vector<XmlNode> arrange (DocumentBuilder& b, const std::vector<TrackEntry>& entries, std::vector<ImportFinding>& findings)
{
    FakeDisk disk;
    auto context = disk.context();
    return buildArrangementClips (b.document, entries, context, findings);
}

TEST (BitwigArrangement, EachTrackGivesItsClipsOrItsLanes)
{
    DocumentBuilder b;
    const auto audio = b.add (cls::audioClip, { { key::position, number (16) } });
    // Six items give three clips. The 0 and the object of class 99 are passed over without a
    // finding, and the clip whose position is text is omitted with one.
    const auto clipsOnly = b.add (cls::arrangementClips, { { key::items, list ({ noteClip (b, number (0)), 0, b.add (99), audio,
                                                                                 noteClip (b, number (4)), noteClip (b, text ("x")) }) } });
    const auto curvesOnly = b.add (cls::arrangementClips, { { key::items, list ({}) } });
    const auto both = b.add (cls::arrangementClips, { { key::items, list ({ noteClip (b, number (2)) }) } });
    const auto other = b.add (cls::arrangementClips, { { key::items, list ({ noteClip (b, number (6)) }) } });

    const auto t0 = b.add (cls::track, { { 1, object (clipsOnly) } });
    // This track holds its clips through a wrapper, where the first holds them directly, and its
    // automation holders as a list, where the third track has a single object. Both forms have to
    // work.
    const auto t1 = b.add (cls::track, { { 1, object (b.add (cls::trackWrapperOther, { { 1, object (curvesOnly) } })) },
                                         { key::automationHolders, list ({ laneContainers (b) }) } });
    // The competing wrapper stands in the first field with a clip at 6, and the preferred one in
    // the second with a clip at 2. Taking the first field found would therefore give "6".
    const auto t2 = b.add (cls::track, { { 1, object (b.add (cls::trackWrapperOther, { { 1, object (other) } })) },
                                         { 2, object (b.add (cls::trackWrapper, { { 1, object (both) } })) },
                                         { key::automationHolders, object (laneContainers (b)) } });
    const auto empty = b.add (cls::track, { { 1, object (b.add (cls::arrangementClips)) } });
    const auto group = b.add (cls::trackGroup);
    // Five entries produce three nodes: the track with an empty arrangement and no automation
    // gives none, and neither does the group, whose second pointer is null.
    const std::vector<TrackEntry> entries { { &b[t0], &b[t0], "bw_track_0", false }, { &b[t1], &b[t1], "bw_track_1", false },
                                            { &b[t2], &b[t2], "bw_track_2", false }, { &b[empty], &b[empty], "bw_track_3", false },
                                            { &b[group], nullptr, "bw_track_4", true } };
    std::vector<ImportFinding> findings;
    const auto tracks = arrange (b, entries, findings);

    ASSERT_EQ (tracks.size(), 3u);
    EXPECT_EQ (tracks[0].name, "Clips");
    EXPECT_EQ (tracks[0].attributes, (AttributeList { { "track", "bw_track_0" } }));
    std::vector<std::string> times;
    for (const auto& clip : tracks[0].children)
        times.push_back (*clip.findAttribute ("time"));
    // The times follow the order of the list and are not sorted, so 16 stays ahead of 4.
    EXPECT_EQ (times, (std::vector<std::string> { "0", "16", "4" }));

    EXPECT_EQ (tracks[1].name, "Lanes");
    EXPECT_EQ (tracks[1].attributes, (AttributeList { { "track", "bw_track_1" } }));
    ASSERT_EQ (tracks[1].children.size(), 2u);
    EXPECT_EQ (tracks[1].children[0].name, "Clips");
    // With automation present, the track reference sits on the outer node and the inner clips node
    // has no attributes. That node is there even when the track has no clips.
    EXPECT_TRUE (tracks[1].children[0].attributes.empty());
    EXPECT_TRUE (tracks[1].children[0].children.empty());
    EXPECT_EQ (tracks[1].children[1].name, "Points");

    ASSERT_EQ (tracks[2].children.size(), 2u);
    EXPECT_EQ (*tracks[2].children[0].children.at (0).findAttribute ("time"), "2") << "the wrapper of class 225 comes first";

    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "clip_ohne_zeit", "Arrangement: 1 clip(s) without a start time were omitted", 1 } }));
}

// An empty project is a normal case, so it must not leave a finding either.
TEST (BitwigArrangement, AProjectWithoutTracksGivesNothing)
{
    DocumentBuilder b;
    std::vector<ImportFinding> findings;
    EXPECT_TRUE (arrange (b, {}, findings).empty());
    EXPECT_TRUE (findings.empty());
}
} // namespace
