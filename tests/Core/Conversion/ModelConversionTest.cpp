/*
 * Checks toProjectModel as a whole: project head, transport, metadata, tempo changes, tracks,
 * channels, scenes and markers, together with the findings that report what was left out. The
 * steps run in a fixed order and append to one shared JSON text, so many tests compare that text
 * in full, and a moved step or a stray finding breaks them. Most projects are XML texts sent
 * through the check; a few trees are built by hand to reach states that the XML route does not
 * give directly.
 */
#include "Core/DawTree/DawNodeLookup.h"
#include "Core/Findings/ImportFinding.h"
#include "Core/Conversion/ModelConversion.h"
#include "Core/Bytes/NumberText.h"

#include "Core/ConversionFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tonvik
{
namespace
{
using test::converted;
using test::projectXml;
using test::withTrack;

std::vector<std::string> trackOrder (const Project& project)
{
    std::vector<std::string> ids;

    // Writes "id<parent", with "-" for a track at the top, so one list shows both the order and
    // the nesting.
    for (const auto& track : project.tracks)
        ids.push_back (track.dawId + "<" + track.parentDawId.value_or ("-"));

    return ids;
}
} // namespace

TEST (ImportFindings, ExactJsonForm)
{
    // The caller owns the brackets. addFinding puts a comma before each entry except the first and
    // clears `first`, so text and flag must be handed on together.
    std::string findings = "[";
    bool first = true;
    tomodel::addFinding (findings, first, "dawproject_teil_ausgelassen", "3", 3);
    tomodel::addFinding (findings, first, "track_ohne_id", "Bass");
    // A count of 0 is still written because it was given, unlike in the entry before, which has no
    // count. An absent detail becomes an empty text, so the key is there in any case.
    tomodel::addFinding (findings, first, "zero", std::nullopt, 0);
    // Covers a quote, a backslash, a line break and a control character, all of which JSON
    // requires to be escaped. The two UTF-8 bytes at the end must pass through unchanged.
    tomodel::addFinding (findings, first, "quoted", std::string ("a\"b\\c\nd\x01") + "\xC3\xA4");
    findings += ']';

    EXPECT_FALSE (first);
    EXPECT_EQ (findings, R"([{"code":"dawproject_teil_ausgelassen","detail":"3","count":3},)"
                         R"({"code":"track_ohne_id","detail":"Bass"},)"
                         R"({"code":"zero","detail":"","count":0},)"
                         R"({"code":"quoted","detail":"a\"b\\c\nd\u0001)" "\xC3\xA4" R"("}])");
}

TEST (ImportFindings, AttributeLookUpTakesTheFirstAndWholeTexts)
{
    // The fields are given by position: name, attributes, children, text, unsupported texts,
    // findings and one more that stays empty here.
    DawNode node { "Track", { { "name", "first" }, { "name", "second" } }, {}, {}, { "Inhalt <Video>" }, {}, {} };

    EXPECT_EQ (tomodel::text (node, "name"), "first");
    EXPECT_EQ (tomodel::text (node, "color"), std::nullopt);
    EXPECT_TRUE (tomodel::hasUnsupported (node, "Inhalt <Video>"));
    // An entry must match from end to end; the beginning "Inhalt" alone does not count.
    EXPECT_FALSE (tomodel::hasUnsupported (node, "Inhalt"));
}

TEST (ModelConversion, EmptyProjectHasOnlyItsHead)
{
    // The second argument is the source format and must arrive as sourceFormat, apart from the
    // application name "Test" in the project itself.
    const auto project = converted (projectXml (""), "reaper");

    EXPECT_EQ (project.path, "/music/song.dawproject");
    EXPECT_TRUE (project.available);
    EXPECT_EQ (project.sourceFormat, "reaper");
    EXPECT_EQ (project.sourceChecksum, std::string (64, 'a'));
    EXPECT_EQ (project.sourceModified, 1700000000000);
    EXPECT_EQ (project.sourceSize, 1234);
    EXPECT_EQ (project.applicationName, "Test");
    EXPECT_EQ (project.applicationVersion, "1");
    EXPECT_FALSE (project.creator || project.schemaBuild || project.converterVersion);
    EXPECT_FALSE (project.tempo || project.timeSigNum || project.title || project.comment);
    EXPECT_TRUE (project.tracks.empty() && project.channels.empty() && project.scenes.empty());
    EXPECT_TRUE (project.clips.empty() && project.markers.empty() && project.tempoChanges.empty());
    // The list is closed even when it has no entries, so the text is valid JSON for an empty
    // project too.
    EXPECT_EQ (project.importFindings, "[]");
}

TEST (ModelConversion, TransportAndMetadataTexts)
{
    const auto tree = test::checked (withTrack ("", "", ""));
    // Two Comment children stand in one MetaData node. The later one wins here, the reverse of
    // repeated attributes, where the first counts.
    const DawNode metadata { "MetaData", {}, { { "Title", {}, {}, "Song", {}, {}, {} },
                                               { "Comment", {}, {}, "old", {}, {}, {} },
                                               { "Comment", {}, {}, "new", {}, {}, {} } }, {}, {}, {}, {} };

    const auto withMetadata = toProjectModel (tree, &metadata, test::dawProjectSource());
    EXPECT_EQ (withMetadata.tempo, "120");
    EXPECT_EQ (withMetadata.timeSigNum, "4");
    EXPECT_EQ (withMetadata.timeSigDen, "4");
    EXPECT_EQ (withMetadata.title, "Song");
    EXPECT_EQ (withMetadata.comment, "new");
    EXPECT_FALSE (withMetadata.artist || withMetadata.genre);

    // A null pointer means that there is no metadata, which leaves these fields absent.
    const auto without = toProjectModel (tree, nullptr, test::dawProjectSource());
    EXPECT_FALSE (without.title || without.artist || without.genre || without.comment);
}

TEST (ModelConversion, TempoAndSignatureChangesInOrderFound)
{
    // Shows the three ways to state the interpolation: linear, hold and none. The numerator "+7"
    // checks that a leading plus is read as part of the number.
    const auto text = withTrack (R"(<Arrangement>)"
                                 R"(<TempoAutomation unit="bpm" timeUnit="beats">)"
                                 R"(<RealPoint time="0" value="120" interpolation="linear"/>)"
                                 R"(<RealPoint time="4" value="140" interpolation="hold"/>)"
                                 R"(<RealPoint time="8" value="90"/></TempoAutomation>)"
                                 R"(<TimeSignatureAutomation timeUnit="beats">)"
                                 R"(<TimeSignaturePoint time="0" numerator="+7" denominator="8"/>)"
                                 R"(</TimeSignatureAutomation></Arrangement>)");

    // An empty source format stands for dawproject, so that the origin of a change is never blank;
    // other formats are passed on as they are.
    for (const std::string format : { "dawproject", "", "bitwig" })
    {
        SCOPED_TRACE (format);
        const auto project = converted (text, format);
        const auto origin = format.empty() ? std::string ("dawproject") : format;

        ASSERT_EQ (project.tempoChanges.size(), 4u);
        // Linear becomes a ramp, while hold and a missing interpolation both become a jump. Tempo
        // rows leave the two signature numbers at 0, and the signature row leaves tempo and shape
        // absent. It comes last although its time is 0: the rows are in the order found and are
        // not sorted by time.
        const std::vector<TempoChange> expected {
            { "0", "tempo", "120", "ramp", 0, 0, origin },
            { "4", "tempo", "140", "jump", 0, 0, origin },
            { "8", "tempo", "90", "jump", 0, 0, origin },
            { "0", "signature", std::nullopt, std::nullopt, 7, 8, origin },
        };
        EXPECT_EQ (project.tempoChanges, expected);
        EXPECT_TRUE (project.tempoAutomated && project.timeSigAutomated);
    }
}

TEST (ModelConversion, DroppedTempoAutomationSetsTheFlagAndTheFinding)
{
    // This tempo curve counts its time in seconds and is dropped as one part, so the finding says
    // 1 although two points are lost. The flag has to stay, so that users of the model still know
    // the tempo is not constant.
    const auto project = converted (withTrack (R"(<Arrangement><TempoAutomation unit="bpm" timeUnit="seconds">)"
                                               R"(<RealPoint time="0" value="120"/><RealPoint time="1" value="130"/>)"
                                               R"(</TempoAutomation></Arrangement>)"));

    EXPECT_TRUE (project.tempoAutomated);
    EXPECT_FALSE (project.timeSigAutomated);
    EXPECT_TRUE (project.tempoChanges.empty());
    EXPECT_EQ (project.importFindings, R"([{"code":"dawproject_teil_ausgelassen","detail":"1","count":1}])");
}

TEST (ModelConversion, TracksStandBeforeTheirChildren)
{
    const auto project = converted (projectXml (
        R"(<Structure>)"
        R"(<Track id="g" name="Group"><Channel id="gc"><Mute value="1"/><Volume unit="decibel" value="-6"/></Channel>)"
        R"(<Track id="t1" name="One"><Channel><Mute value="0"/></Channel></Track>)"
        R"(<Track id="t2"><Channel><Mute value="true"/><Volume unit="linear" value="0.8"/><Pan unit="normalized" value="0.5"/></Channel></Track>)"
        R"(</Track>)"
        R"(<Track name="Folder"><Track id="t3"><Track id="t4"/></Track></Track>)"
        R"(<Channel id="master" role="master"><Mute value="1"/></Channel>)"
        R"(<Channel name="no id"/>)"
        R"(</Structure>)"));

    // The folder without an id is skipped, and t3 below it moves to the top instead of naming a
    // parent that does not exist. t4 keeps t3 as its parent.
    EXPECT_EQ (trackOrder (project), (std::vector<std::string> { "g<-", "t1<g", "t2<g", "t3<-", "t4<t3" }));

    ASSERT_EQ (project.tracks.size(), 5u);
    // Tracks get a uniform "true" or "false", whether the XML says 1, 0 or true. A channel outside
    // the tracks keeps its text as written, which is why the master below has "1".
    EXPECT_EQ (project.tracks[0].muted, "true");
    EXPECT_EQ (project.tracks[0].volume, plainNumberText (std::pow (10.0, -0.3)));
    EXPECT_EQ (project.tracks[0].name, "Group");
    EXPECT_EQ (project.tracks[1].muted, "false");
    EXPECT_EQ (project.tracks[2].muted, "true");
    EXPECT_EQ (project.tracks[2].volume, "0.8");
    EXPECT_EQ (project.tracks[2].pan, "0.5");
    // A track without a Channel has no levels at all. Absent differs from "false" or "0", so no
    // default may appear here.
    EXPECT_FALSE (project.tracks[3].muted || project.tracks[3].volume || project.tracks[3].comment || project.tracks[3].loaded);

    // The channel of the group has an id but belongs to its track and is not listed. The loose
    // channel without an id is left out and, as the findings show, not reported.
    ASSERT_EQ (project.channels.size(), 1u);
    EXPECT_EQ (project.channels[0].dawId, "master");
    EXPECT_EQ (project.channels[0].muted, "1");
    EXPECT_EQ (project.channels[0].role, "master");

    EXPECT_EQ (project.importFindings, R"([{"code":"track_ohne_id","detail":"Folder"}])");
}

TEST (ModelConversion, FindingsInStepOrder)
{
    // One finding of each step: the check's omitted part (a marker without time), a track,
    // a routing cycle, a scene, a clip, an analysis and a marker.
    const auto project = converted (projectXml (
        R"(<Structure><Track id="a"><Channel destination="b"/></Track><Track id="b"><Channel destination="a"/></Track>)"
        R"(<Track/></Structure>)"
        R"(<Arrangement><Lanes timeUnit="beats">)"
        R"(<Clips><Clip time="0" duration="1"/></Clips>)"
        R"(<Lanes track="a"><Points><Target expression="pitchBend"/><RealPoint time="0" value="0.5"/></Points>)"
        R"(<Clips><Clip time="0" duration="4"><Lanes><Notes><Note time="0" duration="1" key="60"/></Notes>)"
        R"(<Points><Target expression="pitchBend"/><RealPoint time="0" value="0.7"/></Points></Lanes></Clip></Clips></Lanes>)"
        R"(</Lanes><Markers><Marker time="x"/><Marker time="1e300" name="far"/></Markers></Arrangement>)"
        R"(<Scenes><Scene name="S"><Lanes/></Scene></Scenes>)"));

    // The two bad markers fail at different places. Time "x" is refused by the check and counted
    // in the first entry, while "1e300" passes it and fails in the marker step at the end. The
    // count 2 in spurziel_kreis fits the two tracks a and b, which lead to each other.
    EXPECT_EQ (project.importFindings,
               R"([{"code":"dawproject_teil_ausgelassen","detail":"1","count":1},)"
               R"({"code":"track_ohne_id","detail":""},)"
               R"({"code":"spurziel_kreis","detail":"","count":2},)"
               R"({"code":"scene_ohne_id","detail":"S"},)"
               R"({"code":"clip_ohne_spur","detail":""},)"
               R"({"code":"spur_kurve_nicht_uebernommen","detail":"1"},)"
               R"({"code":"marker_zeit_keine_zahl","detail":"1e300"}])");
    EXPECT_TRUE (project.markers.empty());
    EXPECT_TRUE (project.scenes.empty());
    EXPECT_EQ (project.clips.size(), 1u);
    // The clip without a track gets no analysis; analyses exist for kept clips, so the two counts
    // agree.
    EXPECT_EQ (project.clipAnalyses.size(), 1u);
}

TEST (ModelConversion, GroupTrackProjectAsAWhole)
{
    const auto project = converted (projectXml (
        R"(<Structure><Track id="g" name="Group"><Channel><Volume unit="decibel" value="-6"/><Mute value="1"/></Channel>)"
        R"(<Track id="t1" name="One"/><Track id="t2" name="Two"/></Track></Structure>)"
        R"(<Arrangement><Lanes timeUnit="beats">)"
        R"(<Lanes track="t1"><Clips><Clip time="0" duration="1" name="a"/></Clips></Lanes>)"
        R"(<Lanes track="t2"><Clips><Clip time="0" duration="1" name="b"/></Clips></Lanes>)"
        R"(<Lanes track="t1"><Clips><Clip time="1" duration="1" name="c"/><Clip time="2" duration="3" name="d"/></Clips></Lanes>)"
        R"(</Lanes></Arrangement>)"));

    EXPECT_EQ (trackOrder (project), (std::vector<std::string> { "g<-", "t1<g", "t2<g" }));
    EXPECT_EQ (project.tracks[0].volume, plainNumberText (std::pow (10.0, -0.3)));
    EXPECT_EQ (project.tracks[0].muted, "true");

    std::vector<std::string> clips;
    for (const auto& clip : project.clips)
        clips.push_back (clip.trackDawId + ":" + clip.name.value_or (""));
    // t1 has two separate lanes with t2 between them. The clips keep this document order and are
    // not grouped by track.
    EXPECT_EQ (clips, (std::vector<std::string> { "t1:a", "t2:b", "t1:c", "t1:d" }));

    ASSERT_EQ (project.clipAnalyses.size(), 4u);
    // Clip d lasts 3 beats and 3 * 960 = 2880 ticks. The other clips last 1 beat, so an analysis
    // matched with the wrong use would give a different number.
    EXPECT_EQ (project.clipAnalyses[3].usedTicks.value, 2880) << "clip d is found back as the third use of t1";
    EXPECT_EQ (project.importFindings, "[]");
}

TEST (ModelConversion, CheckFindingTextsBecomeFindingsPerNode)
{
    // Built by hand: the check leaves these texts, and two counts on one node add up.
    DawNode root { "Project", {}, {}, {}, {}, { "DAWproject-Teil: 2", "Automation Volume", "DAWproject-Teil: 1" }, {} };
    // A count of 0 must not lead to a finding, so this node contributes its automation text alone.
    root.children.push_back ({ "Structure", {}, {}, {}, {}, { "DAWproject-Teil: 0", "Automation Pan" }, {} });

    const auto project = toProjectModel (root, nullptr, test::dawProjectSource());
    // The counts of the root add up to 2 + 1 = 3 and are written after its other texts, although
    // one of them came first. The sum ends with the node, so the child starts anew.
    EXPECT_EQ (project.importFindings,
               R"([{"code":"automation_nicht_uebernommen","detail":"Automation Volume"},)"
               R"({"code":"dawproject_teil_ausgelassen","detail":"3","count":3},)"
               R"({"code":"automation_nicht_uebernommen","detail":"Automation Pan"}])");
}

TEST (ModelConversion, ScenesWithIdsOnly)
{
    const auto project = converted (withTrack (R"(<Scenes><Scene id="s1" name="Verse" color="#ff0000"><Lanes/></Scene>)"
                                               R"(<Scene><Lanes/></Scene></Scenes>)"));

    ASSERT_EQ (project.scenes.size(), 1u);
    EXPECT_EQ (project.scenes[0], (Scene { "s1", "Verse", "#ff0000", std::nullopt }));
    // The scene without an id is left out but reported. Its detail is empty because it has no name
    // to show either.
    EXPECT_EQ (project.importFindings, R"([{"code":"scene_ohne_id","detail":""}])");
}

TEST (ModelConversion, MarkersOfTheArrangementOutsideClips)
{
    // Places markers in a track lane, inside a clip, in a lane that counts seconds, and in the
    // list of the arrangement. The element is spelled "markers" in the lanes and "Markers" in the
    // arrangement, and both have to be found.
    const auto project = converted (withTrack (
        R"(<Arrangement><Lanes timeUnit="beats">)"
        R"(<Lanes track="t1"><markers><Marker time="2" name="in lane" color="#00ff00" comment="c"/></markers>)"
        R"(<Clips><Clip time="0" duration="4"><markers><Marker time="1" name="in clip"/></markers></Clip></Clips></Lanes>)"
        R"(<Lanes timeUnit="seconds"><markers><Marker time="3" name="seconds"/></markers></Lanes>)"
        R"(</Lanes><Markers><Marker time="8" name="list"/></Markers></Arrangement>)"));

    // The marker inside the clip is passed over without a finding. The one in seconds is dropped
    // and reported with its time "3", since the model holds marker times in beats.
    ASSERT_EQ (project.markers.size(), 2u);
    EXPECT_EQ (project.markers[0], (Marker { "2", "in lane", "#00ff00", "c" }));
    EXPECT_EQ (project.markers[1].name, "list");
    EXPECT_EQ (project.markers[1].time, "8");
    EXPECT_EQ (project.importFindings, R"([{"code":"marker_zeit_nicht_in_schlaegen","detail":"3"}])");
}
} // namespace tonvik
