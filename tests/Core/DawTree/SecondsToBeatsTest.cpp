/*
 * Checks that times given in seconds are rewritten as beats when a project has one fixed, usable
 * tempo, and are left alone otherwise. Each test assembles project XML, passes it through check
 * and reads attributes from the resulting tree. At 120 bpm a second is two beats, so converted
 * times double; at 90 bpm they grow by half. Expected values are compared as text, so the way
 * numbers are written counts too.
 */
#include "Core/DawTree/SecondsToBeats.h"

#include "Core/DawCheckFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using test::attributeText;
using test::check;
using test::findFirst;
using test::joined;
using test::projectXml;

// The duration of 3 is the length of the file in seconds and serves as a marker: it must still
// read "3" after conversion.
const std::string audio = R"(<Audio duration="3" channels="2" sampleRate="44100"><File path="a.wav"/></Audio>)";

// Wraps the varying parts in a project with one track, t1, to which the lanes refer. An empty
// tempo leaves an empty Transport, and more goes after the Arrangement, where the Scenes are
// placed.
std::string timedProject (const std::string& tempo, const std::string& arrangementLanes, const std::string& more = {})
{
    return projectXml ("<Transport>" + tempo + R"(</Transport><Structure><Track id="t1"/></Structure><Arrangement>)"
                       + arrangementLanes + "</Arrangement>" + more);
}

const std::string tempo120 = R"(<Tempo unit="bpm" value="120"/>)";
// Notes is empty but present, so the clip has note content. Its time of 2 tells the outcomes
// apart: "2" if untouched, "4" at 120 bpm, "3" at 90 bpm.
const std::string oneClipInSeconds =
    R"(<Lanes timeUnit="seconds"><Lanes track="t1"><Clips><Clip time="2" duration="1"><Notes/></Clip></Clips></Lanes></Lanes>)";

/** The n-th Clip of the tree, depth first. */
const DawNode* clipAt (const DawNode& node, int& n)
{
    // The counter drops only at a Clip, because n-- is not evaluated for other names. With n = 1
    // the first Clip lowers it to 0 and the second one matches. It is passed by reference so the
    // count carries on across branches.
    if (node.name == "Clip" && n-- == 0)
        return &node;

    for (const auto& child : node.children)
        if (const auto* found = clipAt (child, n))
            return found;

    return nullptr;
}

// Takes the index by value, giving clipAt a variable of its own to count down. The result is null
// if the tree has too few clips.
const DawNode* clip (const DawNode& root, int index)
{
    return clipAt (root, index);
}
} // namespace

// Puts the different kinds of content in one arrangement, as they convert differently: the
// position of a clip always follows the arrangement, while its play range depends on the unit of
// its content.
TEST (SecondsToBeats, ArrangementInSecondsBecomesBeats)
{
    // Clips are addressed below by their order here: 0 has notes, 1 plain audio, 2 warped audio, 3
    // a huge time. The clip in the scene comes after them.
    const auto result = check (timedProject (
        tempo120,
        R"(<Lanes timeUnit="seconds"><Lanes track="t1"><Clips>)"
        R"(<Clip time="2" duration="1" playStart="0.5"><Notes><Note time="0.5" duration="0.25" key="60"/></Notes></Clip>)"
        R"(<Clip time="4" duration="2" playStart="1">)" + audio + "</Clip>"
        R"(<Clip time="6" duration="1" contentTimeUnit="beats" playStart="1">)"
        R"(<Warps contentTimeUnit="seconds" timeUnit="seconds">)" + audio + R"(<Warp time="2" contentTime="2"/></Warps></Clip>)"
        R"(<Clip time="1e308"/>)"
        R"(</Clips><Points><Target expression="pitchBend"/><RealPoint time="1" value="0.5"/><RealPoint time="soon" value="1"/></Points>)"
        R"(</Lanes></Lanes><Markers timeUnit="seconds"><Marker time="3"/></Markers>)",
        R"(<Scenes><Scene id="s"><Lanes timeUnit="seconds"><ClipSlot track="t1"><Clip time="0" duration="1.5"><Notes/></Clip>)"
        R"(</ClipSlot></Lanes></Scene></Scenes>)"));

    ASSERT_TRUE (result.project) << joined (result.errors);
    const auto& root = *result.project;

    // The unit has to change together with the numbers, or the new values would still be read as
    // seconds.
    EXPECT_EQ (attributeText (findFirst (root, "Lanes"), "timeUnit"), "beats");

    const auto* notes = clip (root, 0);
    EXPECT_EQ (attributeText (notes, "time"), "4");
    EXPECT_EQ (attributeText (notes, "duration"), "2");
    // Note content moves to beats, so the play start goes from 0.5 to 1, and the clip now states
    // that unit itself.
    EXPECT_EQ (attributeText (notes, "playStart"), "1");
    EXPECT_EQ (attributeText (notes, "contentTimeUnit"), "beats");
    EXPECT_EQ (attributeText (findFirst (*notes, "Note"), "time"), "1");
    EXPECT_EQ (attributeText (findFirst (*notes, "Note"), "duration"), "0.5");

    // An audio clip keeps its play range and its file's length in seconds.
    const auto* audioClip = clip (root, 1);
    EXPECT_EQ (attributeText (audioClip, "time"), "8");
    EXPECT_EQ (attributeText (audioClip, "duration"), "4");
    EXPECT_EQ (attributeText (audioClip, "playStart"), "1");
    // The source gave no content unit. Once the lanes are in beats the play start of 1 would be
    // taken for beats, so "seconds" is added at the end of the attributes.
    EXPECT_EQ (audioClip->attributes.back(), (std::pair<std::string, std::string> { "contentTimeUnit", "seconds" }));
    EXPECT_EQ (attributeText (findFirst (*audioClip, "Audio"), "duration"), "3");

    // Warps timed in seconds inside beat content: warp times move, content times never do.
    const auto* warped = clip (root, 2);
    EXPECT_EQ (attributeText (warped, "time"), "12");
    // Already in beats according to the clip's own contentTimeUnit, so it must not be doubled to
    // 2.
    EXPECT_EQ (attributeText (warped, "playStart"), "1");
    EXPECT_EQ (attributeText (findFirst (*warped, "Warps"), "timeUnit"), "beats");
    EXPECT_EQ (attributeText (findFirst (*warped, "Warps"), "contentTimeUnit"), "seconds");
    EXPECT_EQ (attributeText (findFirst (*warped, "Warp"), "time"), "4");
    EXPECT_EQ (attributeText (findFirst (*warped, "Warp"), "contentTime"), "2");
    EXPECT_EQ (attributeText (findFirst (*warped, "Audio"), "duration"), "3");

    // A time that would overflow, and a point time that is no number, stay as they were.
    EXPECT_EQ (attributeText (clip (root, 3), "time"), "1e308");
    const auto* points = findFirst (root, "Points");
    ASSERT_NE (points, nullptr);
    ASSERT_EQ (points->children.size(), 3u);
    // Index 0 is the Target, so the points start at 1. Only the time moves; the value of 0.5 is
    // not a time.
    EXPECT_EQ (attributeText (&points->children[1], "time"), "2");
    EXPECT_EQ (attributeText (&points->children[1], "value"), "0.5");
    EXPECT_EQ (attributeText (&points->children[2], "time"), "soon");

    EXPECT_EQ (attributeText (findFirst (root, "Marker"), "time"), "6");

    // The clip in the scene lasted 1.5 seconds, so scenes are converted as well as the
    // arrangement.
    const auto* sceneClip = findFirst (*findFirst (root, "Scenes"), "Clip");
    EXPECT_EQ (attributeText (sceneClip, "duration"), "3");
    EXPECT_EQ (attributeText (findFirst (*findFirst (root, "Scenes"), "Lanes"), "timeUnit"), "beats");
}

// In each case the project must still load, with the clip exactly as written.
TEST (SecondsToBeats, LeavesTheTreeAloneWithoutAUsableFixedTempo)
{
    // The last case nests lanes in seconds inside lanes in beats: the unit of the first Lanes
    // decides, so the inner ones stay in seconds.
    const struct
    {
        const char* what;
        std::string xml;
    } cases[] = {
        { "tempo not a number", timedProject (R"(<Tempo unit="bpm" value="fast"/>)", oneClipInSeconds) },
        { "tempo 0", timedProject (R"(<Tempo unit="bpm" value="0"/>)", oneClipInSeconds) },
        { "no tempo", timedProject ("", oneClipInSeconds) },
        { "tempo automated",
          timedProject (tempo120, oneClipInSeconds
                                      + R"(<TempoAutomation timeUnit="beats"><RealPoint time="0" value="90"/></TempoAutomation>)") },
        { "first lanes in beats",
          timedProject (tempo120, R"(<Lanes timeUnit="beats">)" + oneClipInSeconds + "</Lanes>") },
    };

    for (const auto& c : cases)
    {
        const auto result = check (c.xml);
        ASSERT_TRUE (result.project) << c.what << "\n" << joined (result.errors);
        EXPECT_EQ (attributeText (clip (*result.project, 0), "time"), "2") << c.what;
        // A conversion would have added contentTimeUnit to this clip, so "(none)" shows that not
        // even the attributes were touched.
        EXPECT_EQ (attributeText (clip (*result.project, 0), "contentTimeUnit"), "(none)") << c.what;
    }
}

// The Transport stands after the Arrangement here, so converting clips while they are being read
// would find no tempo yet.
TEST (SecondsToBeats, UsesTheTempoReadAfterTheArrangement)
{
    const auto result = check (projectXml (R"(<Structure><Track id="t1"/></Structure><Arrangement>)" + oneClipInSeconds
                                           + R"(</Arrangement><Transport><Tempo unit="bpm" value="90"/></Transport>)"));
    ASSERT_TRUE (result.project) << joined (result.errors);
    // 2 seconds at 90 bpm are 2 * 90 / 60 = 3 beats.
    EXPECT_EQ (attributeText (clip (*result.project, 0), "time"), "3");
}
} // namespace tonvik
