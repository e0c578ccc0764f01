/*
 * Runs project XML through the DAWproject checker and looks at the tree, findings and errors that
 * come back. Most tests write a snippet, wrap it with projectXml or withTrack from the fixtures
 * and pass it to check; a few build or alter XmlNode trees and call readDawProject directly. The
 * results fall into three groups: errors, which leave no project; parts that are dropped and
 * counted in a finding on the root; and content that is named as unsupported on its parent while
 * the read goes on. Expected texts are compared word for word, so a changed message has to be
 * changed here too.
 */
#include "Core/DawTree/DawProjectCheck.h"

#include "Core/DawCheckFixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace tonvik
{
namespace
{
using test::check;
using test::findFirst;
using test::joined;
using test::projectXml;
using test::withTrack;

// A complete Audio element, so that a case using it as content fails for its surroundings and not
// for the audio.
const std::string audio = R"(<Audio duration="1" channels="2" sampleRate="44100"><File path="a.wav"/></Audio>)";

// Also holds the rule that a project comes back exactly when there are no errors, so tests that go
// through this helper check it as well. EXPECT is used because the ASSERT macros return without a
// value, which a function returning a vector cannot do.
std::vector<std::string> errorsOf (const std::string& text)
{
    const auto result = check (text);
    EXPECT_EQ (result.project.has_value(), result.errors.empty());
    return result.errors;
}

// Builds a tree exactly this many levels deep, from the inside out and without recursion. For 200
// levels the loop runs 197 times around the first Lanes, giving 198 Lanes below Project and
// Arrangement. Below three levels the count no longer holds, since one Lanes is there from the
// start. Application sits beside Arrangement and adds no depth.
XmlNode nestedLanes (int levels)
{
    // Project and Arrangement make two levels; the rest are Lanes inside Lanes.
    XmlNode inner { "Lanes", {}, {}, {} };

    for (int level = levels - 1; level > 2; --level)
    {
        // The old chain is moved into the new parent, which then takes its place. Copying instead
        // would duplicate the whole chain at each step and make the 50000 level case very slow.
        XmlNode outer { "Lanes", {}, {}, {} };
        outer.children.push_back (std::move (inner));
        inner = std::move (outer);
    }

    XmlNode arrangement { "Arrangement", {}, {}, {} };
    arrangement.children.push_back (std::move (inner));

    XmlNode project { "Project", { { "version", "1.0" } }, {}, {} };
    project.children.push_back (XmlNode { "Application", { { "name", "A" }, { "version", "1" } }, {}, {} });
    project.children.push_back (std::move (arrangement));
    return project;
}
} // namespace

// The snippet also lacks an Application and has a track id that starts with a digit, yet neither
// is reported. With a wrong root the content is not judged at all.
TEST (DawProjectCheck, WrongRootGivesOnlyItsOwnError)
{
    EXPECT_EQ (errorsOf (R"(<project version="1.0"><Bogus/><Track id="1"/></project>)"),
               std::vector<std::string> { "root is <project>; expected <Project>" });
}

/** Tracks "many0" (or `prefix` and 0) onwards, each with its own id. */
std::string manyTracks (int count, const std::string& prefix = "many")
{
    std::string tracks;
    for (int i = 0; i < count; ++i)
        tracks += "<Track id=\"" + prefix + std::to_string (i) + "\"/>";
    return tracks;
}

/** Lanes of the tracks that manyTracks makes. */
std::string manyLanes (int count, const std::string& prefix)
{
    std::string lanes;
    for (int i = 0; i < count; ++i)
        lanes += "<Lanes track=\"" + prefix + std::to_string (i) + "\"/>";
    return lanes;
}

/** An id prefix long enough that a thousand ids fill several blocks of kept texts. */
const std::string longId = "a_track_id_long_enough_to_be_kept_outside_any_short_string_";

TEST (DawProjectCheck, StructureErrorsNameTheElement)
{
    struct Case
    {
        const char* what;
        std::string xml;
        std::string error;
    };

    // The wrappers bring content of their own that the cases build on. projectXml already has one
    // Application, so adding another gives 2 times, and withTrack already has a track with the id
    // t1, so a Notes with that id is the second user. Its second argument adds further tracks,
    // which is how the cases with hundreds of ids check that an early id or a missing one is still
    // told apart after the id store has grown.
    const Case cases[] = {
        { "no Application", R"(<Project version="1.0"/>)",
          "<Project>: found <Application> 0 times; expected exactly once" },
        { "two Applications", projectXml (R"(<Application name="B" version="2"/>)"),
          "<Project>: found <Application> 2 times; expected exactly once" },
        { "two Transports", projectXml ("<Transport/><Transport/>"),
          "<Project>: found <Transport> 2 times; allowed at most once" },
        { "no version", R"(<Project><Application name="A" version="1"/></Project>)",
          "<Project>: required attribute version is missing" },
        { "Tempo without unit", projectXml (R"(<Transport><Tempo value="120"/></Transport>)"),
          "<Tempo>: required attribute unit is missing" },
        { "Tempo unit in capitals", projectXml (R"(<Transport><Tempo unit="BPM" value="120"/></Transport>)"),
          "<Tempo>: unit=\"BPM\" is not allowed; expected linear, normalized, percent, decibel, hertz, semitones, "
          "seconds, beats, bpm" },
        { "bad Mute value", projectXml (R"(<Structure><Channel><Mute value="yes"/></Channel></Structure>)"),
          "<Mute>: value=\"yes\" is not a boolean in xs:boolean form" },
        { "two Tracks with one id", projectXml (R"(<Structure><Track id="t"/><Track id="t"/></Structure>)"),
          "<Track>: duplicate id=\"t\", first used in <Track>" },
        { "a Track and a Notes with one id",
          withTrack (R"(<Arrangement><Lanes><Notes id="t1"/></Lanes></Arrangement>)"),
          "<Notes>: duplicate id=\"t1\", first used in <Track>" },
        { "an id met again after hundreds of others",
          withTrack (R"(<Arrangement><Lanes><Notes id="t1"/></Lanes></Arrangement>)", manyTracks (300)),
          "<Notes>: duplicate id=\"t1\", first used in <Track>" },
        { "a long id met again after a thousand others",
          withTrack (R"(<Arrangement><Lanes><Notes id=")" + longId + R"(0"/></Lanes></Arrangement>)",
                     manyTracks (1000, longId)),
          "<Notes>: duplicate id=\"" + longId + "0\", first used in <Track>" },
        { "Lanes of no track", withTrack (R"(<Arrangement><Lanes track="nobody"/></Arrangement>)"),
          "<Lanes>: track=\"nobody\" does not refer to a track" },
        { "Clips of no track among a thousand long references",
          withTrack ("<Arrangement><Lanes>" + manyLanes (1000, longId) + R"(<Clips track=")" + longId
                         + R"(none"/></Lanes></Arrangement>)",
                     manyTracks (1000, longId)),
          "<Clips>: track=\"" + longId + "none\" does not refer to a track" },
        { "bad track reference", withTrack (R"(<Arrangement><Lanes track="1st"/></Arrangement>)"),
          "<Lanes>: track=\"1st\" is not an id made of ASCII letters, digits, dot, hyphen, underscore" },
        { "Warps without Warp",
          withTrack ("<Arrangement><Lanes><Warps contentTimeUnit=\"beats\">" + audio + "</Warps></Lanes></Arrangement>"),
          "<Warps>: missing <Warp>; expected at least one" },
        { "Warps without content",
          withTrack (R"(<Arrangement><Lanes><Warps contentTimeUnit="beats"><Warp time="0" contentTime="0"/></Warps>)"
                     R"(</Lanes></Arrangement>)"),
          "<Warps>: found 0 contents; allowed 1 through 1" },
        { "Audio without File",
          withTrack (R"(<Arrangement><Lanes><Audio duration="1" channels="2" sampleRate="44100"/></Lanes></Arrangement>)"),
          "<Audio>: found <File> 0 times; expected exactly once" },
        { "marker timeline without Marker", withTrack ("<Arrangement><Lanes><markers/></Lanes></Arrangement>"),
          "<markers>: missing <Marker>; expected at least one" },
        { "two ClipSlot clips",
          withTrack (R"(<Arrangement><Lanes><ClipSlot track="t1"><Clip time="0"/><Clip time="1"/></ClipSlot>)"
                     R"(</Lanes></Arrangement>)"),
          "<ClipSlot>: found <Clip> 2 times; allowed at most once" },
        { "text in an element", projectXml ("<Transport>fast</Transport>"),
          "<Transport>: text is not allowed by the schema" },
    };

    for (const auto& c : cases)
    {
        // The whole list is compared, so a case must be valid apart from its one mistake. A
        // snippet with a second slip fails here even if the expected error is among the results.
        const auto errors = errorsOf (c.xml);
        EXPECT_EQ (errors, std::vector<std::string> { c.error }) << c.what << "\n" << joined (errors);
    }
}

TEST (DawProjectCheck, AcceptsWhatTheRulesAllow)
{
    struct Case
    {
        const char* what;
        std::string xml;
    };

    // Each snippet looks close to an error but must pass. The first refers to a track that is
    // declared further down, so references can only be judged once the whole document has been
    // read. Channels may share an id where tracks may not, and the track reference 1st, refused on
    // a Lanes in the test above, goes unreported on a Points.
    const Case cases[] = {
        { "a track named before its Structure",
          projectXml (R"(<Arrangement><Lanes track="later"/></Arrangement><Structure><Track id="later"/></Structure>)") },
        { "two Channels with one id", projectXml (R"(<Structure><Channel id="c"/><Channel id="c"/></Structure>)") },
        { "blank text", projectXml ("<Transport> \n\t\r </Transport>") },
        { "unknown attributes and children",
          projectXml (R"(<Structure loaded="true"><Track id="t" solo="x"><Sends><Send/></Sends></Track></Structure>)") },
        { "the id syntax of a track on a Points left unchecked",
          withTrack (R"(<Arrangement><Lanes><Points track="1st"><Target parameter="p"/></Points></Lanes></Arrangement>)") },
    };

    for (const auto& c : cases)
        EXPECT_EQ (joined (errorsOf (c.xml)), "") << c.what;
}

TEST (DawProjectCheck, CarriesOnlyRuleAttributesInRuleOrder)
{
    // The input names the attributes in a different order from the expected one and mixes in
    // unknown ones. name2 begins like the known name, so a comparison that looked only at the
    // start of a name would let it through.
    const auto result = check (projectXml (
        R"(<Structure><Track contentType="notes" loaded="true" name="Bass" id="t" comment="x" name2="y"/></Structure>)"));
    ASSERT_TRUE (result.project) << joined (result.errors);

    const auto* track = findFirst (*result.project, "Track");
    ASSERT_NE (track, nullptr);
    const std::vector<std::pair<std::string, std::string>> expected { { "id", "t" },
                                                                      { "name", "Bass" },
                                                                      { "contentType", "notes" } };
    EXPECT_EQ (track->attributes, expected);
    EXPECT_EQ (track->findAttribute ("loaded"), nullptr);
    EXPECT_TRUE (track->children.empty());
    // Unknown attributes vanish without a note. The unsupported list is for content whose loss the
    // user should hear about, as NamesContentItCannotCarry shows.
    EXPECT_TRUE (track->unsupported.empty());
}

TEST (DawProjectCheck, HandingTheTreeOverGivesWhatLendingItGives)
{
    // Handing over moves whole attribute lists where they already are the checked ones and
    // single values elsewhere; either way the result must be the one of a lent tree.
    const std::string notes = R"(<Arrangement><Lanes timeUnit="seconds"><Lanes track="t1"><Clips><Clip time="0" duration="2">)"
                              R"(<Notes><Note time="0" duration="0.5" channel="0" key="60" vel="0.8" rel="0.5"/>)"
                              R"(<Note key="62" vel="0.7" time="1" duration="0.5"/>)"
                              R"(<Note time="1" duration="1" key="64" loud="yes" keyX="1"/>)"
                              R"(<Note time="x" duration="1" key="65"/></Notes></Clip>)"
                              R"(<Clip time="4" reference="other" contentTimeUnif="beats"><Notes/></Clip></Clips></Lanes></Lanes>)"
                              R"(<Markers><Marker time="2" name="Verse" comment="c"/></Markers></Arrangement>)";
    const std::string automation = R"(<Arrangement><Lanes><Lanes track="t1"><Points><Target parameter="vol"/>)"
                                   R"(<RealPoint time="0" value="1"/><RealPoint value="0.5" time="x"/></Points></Lanes></Lanes>)"
                                   R"(<TempoAutomation unit="bpm" timeUnit="beats"><RealPoint time="0" value="120"/>)"
                                   R"(<RealPoint time="4" value="90" interpolation="linear"/></TempoAutomation></Arrangement>)";
    // contentTypf differs from contentType only in its last letter, as contentTimeUnif above does
    // from contentTimeUnit. Such names have the right length and must still not be taken for the
    // known ones.
    const std::string channels = R"(<Track id="t2" contentType="audio notes" contentTypf="x"><Channel role="regular" id="c2">)"
                                 R"(<Volume id="vol" unit="linear" value="0.8"/></Channel></Track>)";

    // The last case fails on purpose, with a repeated id, a malformed id and a reference to no
    // track, so the comparison covers the error lists as well as the trees.
    std::vector<std::pair<const char*, XmlNode>> cases {
        { "notes in and out of the rule's order, extra names, seconds", test::xmlTree (withTrack (notes)) },
        { "automation and a tempo curve", test::xmlTree (withTrack (automation, channels)) },
        { "errors that fail the read", test::xmlTree (withTrack (R"(<Arrangement><Lanes track="nowhere"/></Arrangement>)",
                                                                 R"(<Track id="t1"/><Track id="bad id"/>)")) },
    };

    // Trees built in code may repeat a name; the first counts.
    auto repeated = test::xmlTree (withTrack (notes));
    // The pointer leads into the tree, so all changes have to be made before the tree is moved
    // into the case list. Afterwards the note has duration 3 ahead of its own 0.5, and key 70
    // behind its own 60, so the repeat is tried both before and after the original.
    auto* note = firstInTree (repeated, "Note");
    ASSERT_NE (note, nullptr);
    note->attributes.emplace_back ("key", "70");
    note->attributes.insert (note->attributes.begin(), { "duration", "3" });
    cases.emplace_back ("a repeated name", std::move (repeated));

    const auto metadata = test::xmlTree ("<MetaData><Title>T</Title><Artist>A</Artist></MetaData>");

    for (auto& [what, tree] : cases)
    {
        // The const reference selects the overload that leaves the tree alone. Lending has to come
        // first, because handing over empties the tree that both reads start from.
        const XmlNode& lentTree = tree;
        const auto lent = readDawProject (lentTree, &metadata);
        const auto handed = readDawProject (std::move (tree), &metadata);

        // Comparing the two results is enough here, since the tests around this one pin down what
        // a correct result looks like.
        EXPECT_EQ (handed.project, lent.project) << what;
        EXPECT_EQ (handed.metadata, lent.metadata) << what;
        EXPECT_EQ (handed.errors, lent.errors) << what;
        EXPECT_EQ (handed.tempoMapComplete, lent.tempoMapComplete) << what;
    }

    // The repeated name case again, to see that the first of each name is the one kept.
    auto again = test::xmlTree (withTrack (notes));
    auto* first = firstInTree (again, "Note");
    first->attributes.insert (first->attributes.begin(), { "duration", "3" });
    const auto checked = readDawProject (std::move (again));
    ASSERT_TRUE (checked.project) << joined (checked.errors);
    // The added 3 comes out as 6, which fits seconds turned into beats at two beats per second, or
    // 120 bpm; the outer Lanes sets seconds as its time unit. Had the original 0.5 been kept, the
    // value would be 1.
    EXPECT_EQ (test::attributeText (findFirst (*checked.project, "Note"), "duration"), "6");
}

TEST (DawProjectCheck, DropsOnlyClipsNotesMarkersAndScenes)
{
    // A faulty part of these four kinds is left out and counted instead of failing the read. Where
    // the fault sits decides how much goes: the bad key C4 costs one note and its clip stays,
    // while two contents cost the whole clip.
    const auto result = check (withTrack (
        R"(<Arrangement><Lanes><Lanes track="t1"><Clips>)"
        R"(<Clip duration="4"><Notes/></Clip>)"                                           // no time
        R"(<Clip time="0"><Notes><Note time="0" duration="1" key="C4"/><Note time="1" duration="1" key="60"/></Notes></Clip>)"
        R"(<Clip time="8"><Notes/><Notes/></Clip>)"                                        // two contents
        R"(</Clips></Lanes></Lanes>)"
        R"(<Markers><Marker name="no time"/><Marker time="2" name="Verse"/></Markers></Arrangement>)"
        R"(<Scenes><Scene id="1st"><Lanes/></Scene><Scene id="s2"><Lanes/></Scene></Scenes>)"));

    ASSERT_TRUE (result.project) << joined (result.errors);
    const auto& root = *result.project;

    // The five are the clip without time, the note with key C4, the clip with two contents, the
    // marker without time and the scene with the id 1st. What remains is one of each kind, which
    // the counts below confirm.
    EXPECT_EQ (root.findings, std::vector<std::string> { "DAWproject-Teil: 5" });
    EXPECT_EQ (test::countNamed (root, "Clip"), 1);
    EXPECT_EQ (test::countNamed (root, "Note"), 1);
    EXPECT_EQ (test::attributeText (findFirst (root, "Note"), "key"), "60");
    EXPECT_EQ (test::countNamed (root, "Marker"), 1);
    EXPECT_EQ (test::countNamed (root, "Scene"), 1);
    EXPECT_EQ (test::attributeText (findFirst (root, "Scene"), "id"), "s2");
}

TEST (DawProjectCheck, OtherElementsWithErrorsFailTheRead)
{
    // The flag says whether the mistake costs just the part or the whole read. A clip or marker
    // with a bad time is dropped even when its container ends up empty, as in the first case.
    // Notes, Clips, Audio and Warps have no such way out, so their errors stand.
    const struct
    {
        const char* inLanes;
        bool dropped;
    } cases[] = {
        { R"(<Clips><Clip time="x"/></Clips>)", true },
        { R"(<markers><Marker time="x"/><Marker time="1"/></markers>)", true },
        { R"(<Notes id="1n"/>)", false },
        { R"(<Clips track="t1" timeUnit="bars"/>)", false },
        { R"(<Audio duration="1" channels="two" sampleRate="44100"><File path="a.wav"/></Audio>)", false },
        { "<Warps/>", false },
    };

    for (const auto& c : cases)
    {
        // The explicit std::string is needed because two character pointers cannot be joined with
        // a plus sign.
        const auto result = check (withTrack (std::string ("<Arrangement><Lanes>") + c.inLanes + "</Lanes></Arrangement>"));
        EXPECT_EQ (result.errors.empty(), c.dropped) << c.inLanes << "\n" << joined (result.errors);

        // Only the dropped cases have a project. For the others the optional is empty and must not
        // be dereferenced.
        if (result.project)
        {
            EXPECT_EQ (result.project->findings, std::vector<std::string> { "DAWproject-Teil: 1" }) << c.inLanes;
        }
    }
}

TEST (DawProjectCheck, DroppedPartsKeepTheirIdsAndReferences)
{
    // The clip has no time and is dropped, but its Notes still takes part in the checks that span
    // the document. The id taken counts as used when the second Notes claims it, and the reference
    // to nobody is still reported.
    const auto errors = errorsOf (withTrack (
        R"(<Arrangement><Lanes><Lanes track="t1"><Clips>)"
        R"(<Clip><Notes id="taken" track="nobody"/></Clip>)"
        R"(</Clips></Lanes><Notes id="taken"/></Lanes></Arrangement>)"));

    // The unknown reference stands earlier in the document than the repeated id and yet comes
    // second, since references are resolved after the elements have been read. The extra
    // parentheses keep the commas inside the braces from splitting the macro's arguments.
    EXPECT_EQ (errors, (std::vector<std::string> { "<Notes>: duplicate id=\"taken\", first used in <Notes>",
                                                   "<Notes>: track=\"nobody\" does not refer to a track" }));
}

TEST (DawProjectCheck, PassesOverEmptyLanesOfUnknownTracks)
{
    // The track gone does not exist, but its Lanes holds nothing except an empty Clips and a Clip
    // without content. Such Lanes are skipped before their reference is looked at, so there is no
    // error and the outer Lanes comes out empty.
    const auto result = check (withTrack (
        R"(<Arrangement><Lanes><Lanes track="gone"><Clips><Clip time="0"/></Clips><Clips/></Lanes>)"
        R"(<Lanes track="gone2"/></Lanes></Arrangement>)"));

    ASSERT_TRUE (result.project) << joined (result.errors);
    const auto* lanes = findFirst (*result.project, "Lanes");
    ASSERT_NE (lanes, nullptr);
    EXPECT_TRUE (lanes->children.empty());

    // With anything inside its clips the same Lanes is read and its reference fails.
    EXPECT_EQ (errorsOf (withTrack (
                   R"(<Arrangement><Lanes><Lanes track="gone"><Clips><Clip time="0"><Notes/></Clip></Clips></Lanes>)"
                   R"(</Lanes></Arrangement>)")),
               std::vector<std::string> { "<Lanes>: track=\"gone\" does not refer to a track" });
}

TEST (DawProjectCheck, NamesContentItCannotCarry)
{
    // Content that is well formed but has no place in the result is named on the nearest element
    // that is kept. The last argument of withTrack puts the Metronome into the Transport, which is
    // why the first check looks there.
    const auto result = check (withTrack (
        R"(<Arrangement><Lanes><Video/><Lanes track="t1"><Clips>)"
        R"(<Clip time="0" reference="other"><ClipSlot/></Clip>)"
        R"(</Clips></Lanes></Lanes></Arrangement>)"
        R"(<Scenes><Scene id="two"><Lanes/><Lanes/></Scene><Scene><Notes/><Video/></Scene></Scenes>)",
        "", "<Metronome/>"));

    ASSERT_TRUE (result.project) << joined (result.errors);
    const auto& root = *result.project;

    const auto* transport = findFirst (root, "Transport");
    ASSERT_NE (transport, nullptr);
    EXPECT_EQ (transport->unsupported, std::vector<std::string> { "Inhalt <Metronome>" });
    EXPECT_EQ (findFirst (root, "Lanes")->unsupported, std::vector<std::string> { "Inhalt <Video>" });
    // One clip can collect several notes: one for the child it cannot hold and one for the
    // reference attribute. The clip itself stays in the tree.
    EXPECT_EQ (findFirst (root, "Clip")->unsupported,
               (std::vector<std::string> { "<ClipSlot> in <Clip>", "Clip verweist auf anderen Inhalt (reference)" }));
    // A scene with two contents or with the wrong kind of content is removed and named here by its
    // id; the second has none, so its text ends after the equals sign. A scene with a malformed id
    // is dropped and counted in the root's findings instead, which stay empty in this test.
    EXPECT_EQ (findFirst (root, "Scenes")->unsupported,
               (std::vector<std::string> { "Szene nicht nach Schema, id=two", "Szene nicht nach Schema, id=" }));
    EXPECT_TRUE (findFirst (root, "Scenes")->children.empty());
    EXPECT_EQ (findFirst (root, "Video"), nullptr);
    EXPECT_TRUE (root.findings.empty());
}

TEST (DawProjectCheck, TargetedVolumeAndPanAreNoted)
{
    // Two Points elements point at parameters of the track's channel. The one for vol carries a
    // RealPoint, the one for mute has none, and no Points names pan.
    const auto result = check (withTrack (
        R"(<Arrangement><Lanes><Lanes track="t2"><Points><Target parameter="mute"/></Points>)"
        R"(<Points><Target parameter="vol"/><RealPoint time="0" value="1"/></Points></Lanes></Lanes></Arrangement>)",
        R"(<Track id="t2"><Channel><Volume id="vol" value="1"/><Pan id="pan" value="0.5"/>)"
        R"(<Mute id="mute" value="false"/></Channel></Track>)"));

    ASSERT_TRUE (result.project) << joined (result.errors);
    // The finding sits on the Volume that is the target, not on the Points. Having an id is not
    // enough to earn one, as Pan shows.
    EXPECT_EQ (findFirst (*result.project, "Volume")->findings, std::vector<std::string> { "Automation Volume" });
    EXPECT_TRUE (findFirst (*result.project, "Pan")->findings.empty());
    EXPECT_TRUE (findFirst (*result.project, "Mute")->findings.empty());
}

TEST (DawProjectCheck, CutsTheErrorListAfterTwenty)
{
    // A track id must not start with a digit, so the plain numbers used here give one error per
    // track, in document order and easy to tell apart by number.
    const auto withBadTracks = [] (int count)
    {
        std::string tracks;
        for (int i = 0; i < count; ++i)
            tracks += "<Track id=\"" + std::to_string (i) + "\"/>";
        return projectXml ("<Structure>" + tracks + "</Structure>");
    };

    // Of 25 errors the first 20 are kept, ids 0 through 19, and one closing line counts the other
    // 5, which makes 21 entries. Exactly 20 errors fit without a closing line, so the second part
    // guards against a stray line that counts zero.
    const auto many = errorsOf (withBadTracks (25));
    ASSERT_EQ (many.size(), 21u);
    EXPECT_EQ (many.front(), "<Track>: id=\"0\" is not an id made of ASCII letters, digits, dot, hyphen, underscore");
    EXPECT_EQ (many[19], "<Track>: id=\"19\" is not an id made of ASCII letters, digits, dot, hyphen, underscore");
    EXPECT_EQ (many.back(), "and 5 more");

    const auto twenty = errorsOf (withBadTracks (20));
    ASSERT_EQ (twenty.size(), 20u);
    EXPECT_EQ (twenty.back(), "<Track>: id=\"19\" is not an id made of ASCII letters, digits, dot, hyphen, underscore");
}

TEST (DawProjectCheck, ReadsMetadataFields)
{
    // Year is not among the fields taken over and disappears without an error, which leaves Title
    // and Artist as the two children. The two escaped bytes are one letter in UTF-8 and must come
    // through unchanged.
    const auto good = check (projectXml (""),
                             "<MetaData><Title>Song \xC3\xA4</Title><Year>1999</Year><Artist>Me</Artist></MetaData>");
    ASSERT_TRUE (good.metadata) << joined (good.errors);
    ASSERT_EQ (good.metadata->children.size(), 2u);
    EXPECT_EQ (good.metadata->name, "MetaData");
    EXPECT_EQ (good.metadata->children[0].name, "Title");
    EXPECT_EQ (good.metadata->children[0].text, "Song \xC3\xA4");
    EXPECT_EQ (good.metadata->children[1].name, "Artist");
    // Without a metadata text the result has no metadata, not an empty MetaData node.
    EXPECT_FALSE (check (projectXml ("")).metadata.has_value());

    struct Case
    {
        std::string metadata;
        std::vector<std::string> errors;
    };

    // Metadata errors share the list with project errors, so their texts start with the file name.
    // They weigh as much, too: the project in these cases is valid and is still not returned.
    const Case cases[] = {
        { "<MetaData><Title>A</Title><Title>B</Title></MetaData>", { "metadata.xml: <Title> appears more than once" } },
        { "<MetaData><Genre><b>x</b></Genre></MetaData>",
          { "metadata.xml: <Genre> has child elements; expected text only" } },
        { "<Metadata><Title>A</Title></Metadata>", { "metadata.xml: root is <Metadata>; expected <MetaData>" } },
    };

    for (const auto& c : cases)
    {
        const auto result = check (projectXml (""), c.metadata);
        EXPECT_EQ (result.errors, c.errors) << c.metadata;
        EXPECT_FALSE (result.project.has_value());
        EXPECT_FALSE (result.metadata.has_value());
    }

    // A bad project takes good metadata down with it.
    const auto badProject = check (R"(<Project/>)", "<MetaData><Title>A</Title></MetaData>");
    EXPECT_FALSE (badProject.metadata.has_value());
    EXPECT_FALSE (badProject.errors.empty());
}

TEST (DawProjectCheck, RefusesTreesDeeperThanTheXmlLimit)
{
    // The limit itself is allowed: 200 levels pass and 201 fail. The temporary trees go to the
    // overload that takes the tree over.
    EXPECT_TRUE (readDawProject (nestedLanes (maxXmlLevels)).errors.empty());

    // 201 tests the boundary. 50000 is far beyond it and must end in the same single error, so the
    // check has to stop at the limit and not first descend to the bottom, where deep recursion
    // could use up the stack.
    for (const int levels : { maxXmlLevels + 1, 50000 })
    {
        const auto result = readDawProject (nestedLanes (levels));
        EXPECT_EQ (result.errors, std::vector<std::string> { "<Lanes>: nested deeper than 200 levels" }) << levels;
        EXPECT_FALSE (result.project.has_value());
    }
}
} // namespace tonvik
