/*
 * Builds launcher scenes, slots and cue markers as linked objects and checks the XML nodes made
 * from them. Tracks hold their slots and the track group holds the scenes, each possibly one
 * wrapper down; buildScenes joins the two by position, and buildMarkers lists the markers of the
 * group or else of the transport. Clips and markers without a usable time are left out and counted
 * in the findings passed in by the caller.
 */
#include "Core/Formats/Bitwig/ScenesAndMarkers.h"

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

// Without a clip the slot has no fields at all, but it still takes up its position in the track's
// list.
std::int32_t slot (DocumentBuilder& b, std::optional<std::int32_t> clip)
{
    return b.add (cls::launcherSlot, clip ? Fields { { key::slotClip, object (*clip) } } : Fields {});
}

// Puts the slots two steps below the track, through a wrapper, so finding them depends on the
// lookup going through that wrapper.
std::int32_t trackWithSlots (DocumentBuilder& b, std::vector<std::int32_t> slots)
{
    const auto holder = b.add (cls::launcherSlots, { { key::slots, list (std::move (slots)) } });
    return b.add (cls::track, { { 1, object (b.add (cls::trackWrapper, { { 1, object (holder) } })) } });
}

TEST (BitwigScenes, SlotsFillTheScenesByPosition)
{
    DocumentBuilder b;
    const auto note = b.add (cls::noteClip, { { key::position, number (0) } });
    const auto noTime = b.add (cls::noteClip, { { key::length, number (4) } });
    const auto audio = b.add (cls::audioClip, { { key::position, number (0) } });
    const auto full = trackWithSlots (b, { slot (b, note), slot (b, std::nullopt), slot (b, note) });
    // By position: a good clip, an id that names no object, a clip without a start time, and an
    // object that is not a clip.
    const auto shorter = trackWithSlots (b, { slot (b, audio), slot (b, 999), slot (b, noTime), slot (b, b.add (12)) });
    const auto none = b.add (cls::track);

    const auto scene = [&] (std::string name) { return b.add (cls::scene, { { key::sceneName, text (name) }, { key::sceneColour, colour (0, 0, 1) } }); };
    // The second entry is not a scene. It is dropped before positions are counted, so the unnamed
    // scene is number 1 and takes the slots at 1, although it is third in this list.
    const auto sceneList = std::vector<std::int32_t> { scene ("Intro"), b.add (55), scene (""), scene ("End"), scene ("Four") };
    const auto holder = b.add (cls::sceneHolder, { { key::scenes, list (sceneList) } });
    const auto group = b.add (cls::trackGroup, { { 1, object (b.add (cls::sceneHolderWrapper, { { 1, object (holder) } })) } });

    // Pointers to the objects are taken only after the last add, because adding objects may move
    // the ones already stored.
    const std::vector<TrackEntry> entries { { &b[full], &b[full], "bw_track_0", false }, { &b[shorter], &b[shorter], "bw_track_1", false },
                                            { &b[none], &b[none], "bw_track_2", false }, { &b[group], nullptr, "bw_track_3", true } };
    FakeDisk disk;
    auto context = disk.context();
    std::vector<ImportFinding> findings;
    const auto scenes = buildScenes (b.document, b[group], entries, context, findings);

    ASSERT_EQ (scenes.size(), 4u);
    EXPECT_EQ (scenes[0].attributes, (AttributeList { { "id", "bw_scene_0" }, { "name", "Intro" }, { "color", "#0000ff" } }));
    // An empty name leaves the attribute out instead of writing it empty.
    EXPECT_EQ (scenes[1].attributes, (AttributeList { { "id", "bw_scene_1" }, { "color", "#0000ff" } }));

    const auto slotIds = [] (const XmlNode& scene)
    {
        std::vector<std::string> ids;
        // Each scene has one child that holds the slots, even when no slot is left in it.
        EXPECT_EQ (scene.children.size(), 1u);
        for (const auto& s : scene.children.at (0).children)
        {
            EXPECT_EQ (s.children.at (0).name, "Clip");
            ids.push_back (*s.findAttribute ("id") + "@" + *s.findAttribute ("track"));
        }
        return ids;
    };
    EXPECT_EQ (slotIds (scenes[0]), (std::vector<std::string> { "bw_slot_0_bw_track_0@bw_track_0", "bw_slot_0_bw_track_1@bw_track_1" }));
    EXPECT_TRUE (slotIds (scenes[1]).empty());
    // Both tracks have a clip at position 2, but the second track's clip has no start time and is
    // left out here.
    EXPECT_EQ (slotIds (scenes[2]), (std::vector<std::string> { "bw_slot_2_bw_track_0@bw_track_0" }));
    EXPECT_TRUE (slotIds (scenes[3]).empty());

    // Only the clip without a time is counted. The empty slot, the id 999 and the object of
    // another class are passed over silently.
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "clip_ohne_zeit", "Clip-Ansicht: 1 clip(s) without a start time were omitted", 1 } }));
}

TEST (BitwigScenes, WithoutScenesTheLauncherSaysNothing)
{
    // Covers a group without a scene holder and one whose holder has an empty list. The clip
    // without a time would give a finding if any scene took it up.
    for (const bool withHolder : { false, true })
    {
        DocumentBuilder b;
        const auto noTime = b.add (cls::noteClip);
        const auto t = trackWithSlots (b, { slot (b, noTime) });
        const auto group = withHolder ? b.add (cls::trackGroup, { { 1, object (b.add (cls::sceneHolder, { { key::scenes, list ({}) } })) } })
                                      : b.add (cls::trackGroup);
        FakeDisk disk;
        auto context = disk.context();
        std::vector<ImportFinding> findings;
        EXPECT_TRUE (buildScenes (b.document, b[group], { { &b[t], &b[t], "bw_track_0", false } }, context, findings).empty());
        EXPECT_TRUE (findings.empty());
    }
}

TEST (BitwigMarkers, MarkersKeepTheirStoredOrder)
{
    DocumentBuilder b;
    // The time is passed as a finished value, so a test can choose its stored type.
    const auto marker = [&] (Val time, std::string name) { return b.add (cls::cueMarker, { { key::position, std::move (time) }, { key::markerName, text (name) }, { key::markerColour, colour (1, 1, 1) } }); };
    // The times are 8, 4, a text and 8 again. The result keeps this order and both markers at 8;
    // only the text, which is not a number, is left out.
    const auto markers = std::vector<std::int32_t> { marker (number (8), "A"), marker (integer (4), ""), marker (text ("4"), "bad"),
                                                     marker (number (8), "C") };
    const auto holder = b.add (cls::markerHolder, { { key::items, list (markers) } });
    const auto transport = b.add (cls::transport, { { 1, object (holder) } });
    const auto group = b.add (cls::trackGroup);
    std::vector<ImportFinding> findings;
    // This group has no holder of its own, so the markers come from the transport.
    const auto built = buildMarkers (b.document, b[group], &b[transport], findings);

    ASSERT_EQ (built.size(), 3u);
    EXPECT_EQ (built[0].attributes, (AttributeList { { "time", "8" }, { "name", "A" }, { "color", "#ffffff" } }));
    // A time stored as an integer is as good as a floating-point one.
    EXPECT_EQ (built[1].attributes, (AttributeList { { "time", "4" }, { "color", "#ffffff" } }));
    EXPECT_EQ (*built[2].findAttribute ("name"), "C");
    EXPECT_EQ (findings, (std::vector<ImportFinding> { { "marker_ohne_zeit", "1 Cue-Marker ohne Zeit ausgelassen", 1 } }));

    // The track group's own holder, through its wrapper, comes before the transport's.
    const auto own = b.add (cls::markerHolder, { { key::items, list ({ marker (number (1), "own") }) } });
    const auto withOwn = b.add (cls::trackGroup, { { 1, object (b.add (cls::markerHolderWrapper, { { 1, object (own) } })) } });
    std::vector<ImportFinding> none;
    // The transport is still passed in and has markers, but the group's own marker comes first.
    EXPECT_EQ (*buildMarkers (b.document, b[withOwn], &b[transport], none).at (0).findAttribute ("name"), "own");
    EXPECT_TRUE (buildMarkers (b.document, b[group], nullptr, none).empty());
    EXPECT_TRUE (none.empty());
}
} // namespace
