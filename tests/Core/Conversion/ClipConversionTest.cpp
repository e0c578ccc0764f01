/*
 * Checks how Clip elements of a DAWproject tree become model clips, first one element at a time
 * through tomodel::makeClip, then whole arrangements and scenes through tomodel::addClips and
 * toProjectModel. Most inputs are XML texts that pass through test::checked or test::converted, so
 * a tree the check would refuse is built or altered by hand afterwards. The expected values are
 * mostly texts, because clip times and values keep the spelling of the source. Where clips or
 * curves are left out, the tests compare the JSON text of the findings, so code, detail and often
 * the order count too.
 */
#include "Core/Conversion/ClipConversion.h"

#include "Core/ConversionFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using test::withTrack;

/** The first Clip of a checked arrangement whose lanes hold `clips`. */
Clip clipOf (const std::string& clips, const std::string& unit = "beats")
{
    // The Lanes here always say beats. The unit under test travels separately as an argument of
    // makeClip, so a caller may pass "seconds" and see that the clip takes the unit it is handed.
    const auto tree = test::checked (withTrack (R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1">)" + clips
                                                + "</Clips></Lanes></Arrangement>"));
    const auto* element = test::findFirst (tree, "Clip");
    // GoogleTest's ASSERT macros return without a value and so cannot stand in a function that
    // returns a Clip. The failure is recorded here and the empty Clip lets the caller go on
    // without dereferencing null.
    EXPECT_NE (element, nullptr);
    return element != nullptr ? tomodel::makeClip (*element, Placement::arrangement, "t1", std::nullopt, std::nullopt, unit)
                              : Clip {};
}

/** The first node named `name` below `node` (depth first, the node itself included), to be
    changed in place. */
DawNode* findNamed (DawNode& node, std::string_view name)
{
    // The node itself is tried before its children, so a search for a nested "Clip" has to start
    // below the outer Clip. The returned pointer leads into the tree and dangles once a children
    // vector that holds the node, or one of its ancestors, grows.
    if (node.name == name)
        return &node;

    for (auto& child : node.children)
        if (auto* found = findNamed (child, name))
            return found;

    return nullptr;
}
} // namespace

TEST (ClipConversion, AttributesAreCopiedUnchanged)
{
    // "1.50" keeps its trailing zero only if the time is carried as text; a detour through a
    // number would give 1.5. The unit "seconds" differs from contentTimeUnit "beats", so a mix-up
    // of the two fields shows.
    const auto clip = clipOf (R"(<Clip time="1.50" duration="4" playStart="0.5" playStop="3" loopStart="0" loopEnd="2")"
                              R"( contentTimeUnit="beats" enable="0" name="Riff" color="#123456"/>)", "seconds");

    EXPECT_EQ (clip.placement, Placement::arrangement);
    EXPECT_EQ (clip.trackDawId, "t1");
    EXPECT_EQ (clip.time, "1.50");
    EXPECT_EQ (clip.duration, "4");
    EXPECT_EQ (clip.playStart, "0.5");
    EXPECT_EQ (clip.playStop, "3");
    EXPECT_EQ (clip.loopStart, "0");
    EXPECT_EQ (clip.loopEnd, "2");
    EXPECT_EQ (clip.contentTimeUnit, "beats");
    EXPECT_EQ (clip.enable, "0");
    EXPECT_EQ (clip.name, "Riff");
    EXPECT_EQ (clip.color, "#123456");
    EXPECT_EQ (clip.timeUnit, "seconds") << "the unit where the clip stands";
    // Attributes the element lacks stay empty optionals instead of becoming empty texts. The same
    // holds for the unsupported list when there is nothing to report.
    EXPECT_FALSE (clip.comment || clip.fadeTimeUnit || clip.fadeInTime || clip.fadeOutTime || clip.unsupported);
}

TEST (ClipConversion, OnlyTheFirstOfARepeatedAttributeCounts)
{
    // A checked tree names each attribute once; a tree built by code may repeat one.
    DawNode element;
    element.name = "Clip";
    // "names" begins like "name" and stands between the two real ones, so a comparison by prefix
    // or a later overwrite would show. The second "time" checks that the rule is not special to
    // names.
    element.attributes = { { "name", "first" }, { "time", "1" }, { "names", "x" }, { "name", "second" }, { "time", "2" } };
    const auto clip = tomodel::makeClip (element, Placement::arrangement, "t1", std::nullopt, std::nullopt, "beats");

    EXPECT_EQ (clip.name, "first");
    EXPECT_EQ (clip.time, "1");
    EXPECT_FALSE (clip.duration || clip.color || clip.enable);
}

TEST (ClipConversion, NotesWithTheirExpressions)
{
    // The first note holds its Points directly, the second wraps them in Lanes; both forms must
    // end up in the note's own expressions. Raw literals in a row join into one text, so no
    // separator is needed between the lines.
    const auto clip = clipOf (
        R"(<Clip time="0" duration="4"><Notes id="n1">)"
        R"(<Note time="0" duration="1" key="60" vel="0.8" channel="1" rel="0.5">)"
        R"(<Points unit="semitones"><Target expression="transpose"/><RealPoint time="0" value="2" interpolation="hold"/></Points></Note>)"
        R"(<Note time="1" duration="1" key="62"><Lanes><Points><Target expression="pressure"/><RealPoint time="0.5" value="0.3"/></Points></Lanes></Note>)"
        R"(</Notes></Clip>)");

    ASSERT_EQ (clip.contents.size(), 1u);
    const auto& content = clip.contents[0];
    EXPECT_EQ (content.kind, ContentKind::notes);
    EXPECT_EQ (content.dawId, "n1");
    ASSERT_EQ (content.notes.size(), 2u);

    // The six texts are time, duration, key, velocity, channel and release velocity, followed by
    // the expressions. Each expression holds target, unit and points, and a point holds time,
    // value and interpolation.
    const Note first { "0", "1", "60", "0.8", "1", "0.5", { { "transpose", "semitones", { { "0", "2", "hold" } } } } };
    EXPECT_EQ (content.notes[0], first);
    // This note names no velocity, channel or release, and its points no unit or interpolation.
    // They are expected as nullopt, so no default value may be filled in.
    const Note second { "1", "1", "62", std::nullopt, std::nullopt, std::nullopt, { { "pressure", std::nullopt, { { "0.5", "0.3", std::nullopt } } } } };
    EXPECT_EQ (content.notes[1], second);
}

TEST (ClipConversion, AudioAndWarps)
{
    // The Audio sits inside Warps in the first case and directly in the Lanes in the second. The
    // two time units of the Warps differ, which tells the clip side from the content side.
    const auto clip = clipOf (
        R"(<Clip time="0" duration="4"><Lanes>)"
        R"(<Warps contentTimeUnit="seconds" timeUnit="beats"><Audio id="a1" duration="2.5" channels="2" sampleRate="48000" algorithm="stretch">)"
        R"(<File path="audio/loop.wav" external="false"/></Audio>)"
        R"(<Warp time="0" contentTime="0"/><Warp time="4" contentTime="2"/></Warps>)"
        R"(<Audio duration="1" channels="1" sampleRate="44100"><File path="/abs/one.wav" external="true"/></Audio>)"
        R"(</Lanes></Clip>)");

    // Warps and the Audio inside it form one content together. Counting them apart would give
    // three entries here.
    ASSERT_EQ (clip.contents.size(), 2u);
    const auto& warped = clip.contents[0];
    EXPECT_EQ (warped.kind, ContentKind::audio);
    EXPECT_EQ (warped.dawId, "a1");
    EXPECT_EQ (warped.audioPath, "audio/loop.wav");
    EXPECT_EQ (warped.audioExternal, "false");
    EXPECT_EQ (warped.audioDuration, "2.5");
    EXPECT_EQ (warped.audioChannels, "2");
    EXPECT_EQ (warped.audioSampleRate, "48000");
    EXPECT_EQ (warped.audioAlgorithm, "stretch");
    EXPECT_EQ (warped.warpTimeUnit, "beats");
    EXPECT_EQ (warped.warpContentTimeUnit, "seconds");
    // Each pair is the time in the clip and then the time in the audio, in the order of the Warp
    // elements: beat 4 of the clip meets second 2 of the file.
    EXPECT_EQ (warped.warps, (std::vector<ContentWarp> { { "0", "0" }, { "4", "2" } }));

    const auto& plain = clip.contents[1];
    EXPECT_EQ (plain.audioPath, "/abs/one.wav");
    EXPECT_EQ (plain.audioExternal, "true");
    // Without Warps around it, an Audio has no warp points, and both warp units stay absent rather
    // than taking over the unit of the clip.
    EXPECT_TRUE (plain.warps.empty());
    EXPECT_FALSE (plain.warpTimeUnit || plain.warpContentTimeUnit);
}

TEST (ClipConversion, PointsBecomeCurvesOrClipPoints)
{
    // The target decides where the points go: transpose fills clip.points, while pitchBend and
    // channelController each become a curve. All three stand side by side in the same Lanes.
    const auto clip = clipOf (
        R"(<Clip time="0" duration="4"><Lanes>)"
        R"(<Points unit="semitones"><Target expression="transpose"/><RealPoint time="0" value="12"/></Points>)"
        R"(<Points unit="normalized"><Target expression="pitchBend" channel="0"/><RealPoint time="0" value="0.5" interpolation="linear"/><RealPoint time="1" value="0.6"/></Points>)"
        R"(<Points><Target expression="channelController" controller="7" channel="1"/><RealPoint time="2" value="0.1"/></Points>)"
        R"(</Lanes></Clip>)");

    // A clip point carries the unit itself, since there is no curve around it to hold one: time
    // "0", value "12", no interpolation, unit "semitones".
    EXPECT_EQ (clip.points, (std::vector<ClipPoint> { { "0", "12", std::nullopt, "semitones" } }));

    ASSERT_EQ (clip.curves.size(), 2u);
    const ClipCurve bend { "pitchBend", "0", std::nullopt, std::nullopt, "normalized",
                           { { "0", "0.5", "linear" }, { "1", "0.6", std::nullopt } } };
    EXPECT_EQ (clip.curves[0], bend);
    // The channel comes before the controller in ClipCurve, although the XML names the controller
    // first. With channel 1 and controller 7 a swap of the two would fail.
    const ClipCurve volume { "channelController", "1", "7", std::nullopt, std::nullopt, { { "2", "0.1", std::nullopt } } };
    EXPECT_EQ (clip.curves[1], volume);
}

TEST (ClipConversion, InnerClipsAndUnsupportedTexts)
{
    // The outer clip's unsupported list holds what lies outside its nested clips; the inner
    // clip keeps its own.
    auto tree = test::checked (withTrack (
        R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1"><Clip time="0" duration="8"><Lanes>)"
        R"(<Notes><Note time="0" duration="1" key="60"/></Notes>)"
        R"(<Clips timeUnit="seconds"><Clip time="1" duration="2" name="inner"><Notes><Note time="0" duration="1" key="64"/></Notes></Clip></Clips>)"
        R"(</Lanes></Clip></Clips></Lanes></Arrangement>)"));

    // Depth first from the root meets the outer Clip before the nested one. The pointers taken
    // here stay valid because the lines below add texts to the nodes and leave the children
    // vectors alone.
    auto* outer = findNamed (tree, "Clip");
    ASSERT_NE (outer, nullptr);
    auto* outerNotes = findNamed (*outer, "Notes");
    // The search starts at the Lanes below the outer clip. Started at the outer node, it would
    // return that node itself, as its name is "Clip" too.
    auto* inner = findNamed (outer->children.front(), "Clip");
    ASSERT_TRUE (outerNotes != nullptr && inner != nullptr);
    outer->unsupported.push_back ("Inhalt <Video>");
    outerNotes->unsupported.push_back ("quote \" inside");
    inner->unsupported.push_back ("inner text");

    const auto clip = tomodel::makeClip (*outer, Placement::arrangement, "t1", std::nullopt, std::nullopt, "beats");

    // The list is a JSON array text: the clip's own entry first, then that of its Notes, with the
    // inner quote escaped. "inner text" must be missing, as the walk stops at nested clips.
    EXPECT_EQ (clip.unsupported, R"(["Inhalt <Video>","quote \" inside"])");
    // The notes of the nested clip must not count as content of the outer one, so one content and
    // one inner clip are expected.
    ASSERT_EQ (clip.contents.size(), 1u);
    ASSERT_EQ (clip.innerClips.size(), 1u);

    const auto& nested = clip.innerClips[0];
    EXPECT_EQ (nested.placement, Placement::inner);
    // An inner clip names no track of its own and gets an empty text here, not the "t1" of the
    // clip around it.
    EXPECT_EQ (nested.trackDawId, "");
    EXPECT_EQ (nested.name, "inner");
    // The nearest timeUnit wins: the Clips around the inner clip say seconds, although makeClip
    // was called with beats for the outer one.
    EXPECT_EQ (nested.timeUnit, "seconds");
    EXPECT_EQ (nested.unsupported, R"(["inner text"])");
    ASSERT_EQ (nested.contents.size(), 1u);
    EXPECT_EQ (nested.contents[0].notes.at (0).key, "64");
}
} // namespace tonvik

namespace tonvik
{
namespace
{
// Writes each clip as "track:name" and a blank, so one comparison checks count, order and
// assignment. A clip without a name shows nothing after the colon.
std::string uses (const Project& project)
{
    std::string out;

    for (std::size_t i = 0; i < project.clips.size(); ++i)
        out += project.clips[i].trackDawId + ":" + project.clips[i].name.value_or ("") + " ";

    return out;
}

// Extra structure for withTrack, so that an arrangement can refer to t2 beside t1.
const std::string twoTracks = R"(<Track id="t2" name="Two"/>)";
} // namespace

TEST (ClipStep, LaneClipsAreNumberedPerTrack)
{
    // Clips c and d stand inside the lane of t2, but their Clips element names t1. The inner track
    // attribute has to win, otherwise both would be counted for t2.
    const auto tree = test::checked (withTrack (
        R"(<Arrangement><Lanes timeUnit="beats">)"
        R"(<Lanes track="t1"><Clips><Clip time="0" duration="1" name="a"/></Clips></Lanes>)"
        R"(<Lanes track="t2"><Clips><Clip time="0" duration="1" name="b"/></Clips>)"
        R"(<Clips track="t1" timeUnit="seconds"><Clip time="1" duration="1" name="c"/><Clip time="2" duration="1" name="d"/></Clips></Lanes>)"
        R"(</Lanes></Arrangement>)", twoTracks));

    Project project;
    // addClips continues a JSON list begun by its caller: the text starts with the open bracket
    // and `first` tells whether a comma is due. The closing bracket is not its business, as the
    // last check shows.
    std::string findings = "[";
    bool first = true;
    tomodel::OuterClips outer;
    tomodel::addClips (project, tree, findings, first, outer);

    EXPECT_EQ (uses (project), "t1:a t2:b t1:c t1:d ");
    // The third field counts the uses of one track and goes on when another track comes between.
    // Clip a is use 0 of t1, b is use 0 of t2, then c and d are uses 1 and 2 of t1.
    const std::vector<UseLocation> expected { { true, "t1", 0, "" }, { true, "t2", 0, "" }, { true, "t1", 1, "" }, { true, "t1", 2, "" } };
    EXPECT_EQ (outer.uses, expected);
    // The elements run parallel to the uses, so index 1 must be the element of clip b.
    ASSERT_EQ (outer.elements.size(), 4u);
    EXPECT_EQ (*outer.elements[1]->findAttribute ("name"), "b");
    EXPECT_EQ (project.clips[2].timeUnit, "seconds");
    EXPECT_EQ (project.clips[0].timeUnit, "beats");
    EXPECT_EQ (findings, "[");
}

TEST (ClipStep, SlotClipsAndWhatCannotBePlaced)
{
    // Only slot1 has everything a clip needs: a scene with an id, a slot with an id, and a track.
    // The other clips each lack at least one of these, and the empty slot has no clip to report.
    auto tree = test::checked (withTrack (
        R"(<Arrangement><Lanes timeUnit="beats"><Clips><Clip time="0" duration="1" name="loose"><Notes id="lost"><Note time="0" duration="1" key="60"/></Notes></Clip></Clips></Lanes></Arrangement>)"
        R"(<Scenes>)"
        R"(<Scene id="s1"><Lanes track="t1"><ClipSlot id="slot1"><Clip time="0" duration="1" name="first"/></ClipSlot>)"
        R"(<ClipSlot id="empty"/><ClipSlot><Clip time="0" duration="1"/></ClipSlot></Lanes></Scene>)"
        R"(<Scene id="s2"><Lanes><ClipSlot id="notrack"><Clip time="0" duration="1"/></ClipSlot><ClipSlot><Clip time="0" duration="1"/></ClipSlot></Lanes></Scene>)"
        R"(<Scene><Lanes track="t1"><ClipSlot id="x"><Clip time="0" duration="1"/></ClipSlot><ClipSlot id="y"><Clip time="0" duration="1"/></ClipSlot></Lanes></Scene>)"
        R"(</Scenes>)"));

    // The check refuses a slot with two clips; a tree built otherwise still plays only the first.
    auto* slot = findNamed (tree, "ClipSlot");
    ASSERT_NE (slot, nullptr);
    // Copying an element of the vector into the same vector is allowed by push_back even when it
    // has to move its storage. The copy is changed only after that, through the new last element.
    slot->children.push_back (slot->children.front());
    // This relies on name being the last attribute in the XML of the clip, so "first" is what gets
    // replaced.
    slot->children.back().attributes.back().second = "second";

    const auto project = toProjectModel (tree, nullptr, test::dawProjectSource());

    ASSERT_EQ (project.clips.size(), 1u) << project.importFindings;
    // Reserving for every clip in the tree would leave a larger capacity, so the count has to be
    // made with the same rules that decide whether a clip is kept.
    EXPECT_EQ (project.clips.capacity(), 1u) << "room is made for the kept clips only";
    const auto& clip = project.clips[0];
    EXPECT_EQ (clip.placement, Placement::scene);
    EXPECT_EQ (clip.name, "first");
    EXPECT_EQ (clip.trackDawId, "t1");
    EXPECT_EQ (clip.sceneDawId, "s1");
    EXPECT_EQ (clip.slotDawId, "slot1");

    // The scene step reports first, then the clips in document order, arrangement before scenes.
    // The details differ by code: a missing slot id names the track ("t1"), a missing track names
    // the slot ("notrack"). The slot with neither is reported for its id alone. The scene without
    // an id yields one finding for each of its two clips.
    EXPECT_EQ (project.importFindings,
               R"([{"code":"scene_ohne_id","detail":""},)"
               R"({"code":"clip_ohne_spur","detail":""},)"
               R"({"code":"clipslot_ohne_id","detail":"t1"},)"
               R"({"code":"clip_ohne_spur","detail":"notrack"},)"
               R"({"code":"clipslot_ohne_id","detail":""},)"
               R"({"code":"clip_ohne_szene","detail":""},)"
               R"({"code":"clip_ohne_szene","detail":""}])");

    // The clip without a track is not carried, so its notes are listed as unused content.
    ASSERT_FALSE (project.notCaptured.empty());
    EXPECT_EQ (project.notCaptured[0], (NotCaptured { "Notes", "lost", std::nullopt, std::nullopt, "Inhalt ohne Verwendung" }));
}

TEST (ClipStep, CurvesThatCannotBeStoredAreDropped)
{
    struct Case
    {
        std::string target;
        bool kept;
    };

    // Controller curves need a controller and polyPressure needs a key, and neither may carry the
    // other's number. pitchBend and channelPressure may have neither of them, while a channel is
    // fine.
    const Case cases[] = {
        { R"(expression="pitchBend")", true },
        { R"(expression="channelPressure" channel="2")", true },
        { R"(expression="channelController" controller="7")", true },
        { R"(expression="polyPressure" key="60")", true },
        { R"(expression="channelController")", false },
        { R"(expression="channelController" controller="7" key="60")", false },
        { R"(expression="polyPressure")", false },
        { R"(expression="polyPressure" key="60" controller="1")", false },
        { R"(expression="pitchBend" controller="1")", false },
        { R"(expression="channelPressure" key="60")", false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.target);
        // The same Points go into the outer and the nested clip, since the rule has to hold at
        // both depths.
        const auto points = "<Points><Target " + c.target + R"(/><RealPoint time="0" value="0.5"/></Points>)";
        const auto project = test::converted (withTrack (
            R"(<Arrangement><Lanes timeUnit="beats"><Clips track="t1"><Clip time="0" duration="4"><Lanes>)" + points
            + R"(<Clips><Clip time="0" duration="1"><Lanes>)" + points + R"(</Lanes></Clip></Clips>)"
            + R"(</Lanes></Clip></Clips></Lanes></Arrangement>)"));

        // A dropped curve must not take its clip along, so both clips are expected in every case.
        ASSERT_EQ (project.clips.size(), 1u);
        ASSERT_EQ (project.clips[0].innerClips.size(), 1u);
        EXPECT_EQ (project.clips[0].curves.size(), c.kept ? 1u : 0u);
        EXPECT_EQ (project.clips[0].innerClips[0].curves.size(), c.kept ? 1u : 0u);

        // The text up to and including the opening quote, expression=", is 12 characters long. For
        // pitchBend the closing quote is at 21, so 21 - 12 = 9 characters are cut out.
        const auto expression = c.target.substr (12, c.target.find ('"', 12) - 12);
        const auto finding = R"({"code":"clip_kurve_ziel_unpassend","detail":")" + expression + R"("})";
        // The finding must be there exactly when the curve was dropped, so a kept curve with a
        // finding fails as well. How often it appears is not checked.
        EXPECT_EQ (project.importFindings.find (finding) != std::string::npos, ! c.kept) << project.importFindings;
    }
}

TEST (ClipStep, FindingsOfLeftOutClipsAndDroppedCurvesKeepTheWalkOrder)
{
    // polyPressure without a key cannot be stored, so this curve is dropped with a finding while
    // the clip around it stays.
    const std::string misfit = R"(<Lanes><Points><Target expression="polyPressure"/><RealPoint time="0" value="1"/></Points></Lanes>)";
    const auto project = test::converted (withTrack (
        R"(<Arrangement><Lanes timeUnit="beats">)"
        R"(<Clips><Clip time="0" duration="1"/></Clips>)"
        R"(<Clips track="t1"><Clip time="0" duration="1">)" + misfit + R"(</Clip></Clips>)"
        R"(<Clips><Clip time="1" duration="1"/></Clips>)"
        R"(</Lanes></Arrangement>)"
        R"(<Scenes><Scene id="s1"><Lanes track="t1">)"
        R"(<ClipSlot><Clip time="0" duration="1"/></ClipSlot>)"
        R"(<ClipSlot id="slot1"><Clip time="0" duration="1">)" + misfit + R"(</Clip></ClipSlot>)"
        R"(</Lanes></Scene></Scenes>)"));

    ASSERT_EQ (project.clips.size(), 2u) << project.importFindings;
    EXPECT_EQ (project.clips[1].slotDawId, "slot1");

    // Findings of earlier steps are skipped, so the comparison starts at the first clip finding.
    // It then runs to the closing bracket, which means that nothing may follow the last one.
    const auto from = project.importFindings.find (R"({"code":"clip_ohne_spur")");
    ASSERT_NE (from, std::string::npos) << project.importFindings;
    // Left-out clips and dropped curves mix in the order of the walk. Collecting the two kinds in
    // separate passes would move the second clip_ohne_spur ahead of the curve finding between
    // them.
    EXPECT_EQ (project.importFindings.substr (from),
               R"({"code":"clip_ohne_spur","detail":""},)"
               R"({"code":"clip_kurve_ziel_unpassend","detail":"polyPressure"},)"
               R"({"code":"clip_ohne_spur","detail":""},)"
               R"({"code":"clipslot_ohne_id","detail":"t1"},)"
               R"({"code":"clip_kurve_ziel_unpassend","detail":"polyPressure"}])");
}
} // namespace tonvik
