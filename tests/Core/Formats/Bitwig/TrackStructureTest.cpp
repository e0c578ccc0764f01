/*
 * Checks how a Bitwig project's track tree becomes XML track nodes, a flat list of numbered
 * entries and counted findings. The tests put objects together in a DocumentBuilder, link them by
 * the ids it returns and compare what the conversion makes of them. build runs the tree walk first
 * and the routing second, because destinations are ids that the walk hands out. The level tests
 * skip the walk and ask channelLevels about a single track. Where an object must be referenced
 * before its fields are known, its id is reserved first and filled in later.
 */
#include "Core/Formats/Bitwig/TrackStructure.h"

#include "Core/Formats/Bitwig/BitwigIds.h"
#include "Core/Formats/Bitwig/DocumentBuilder.h"
#include "Support/BwStreamWriter.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test::bitwig;
using namespace tonvik::bitwig;
using tonvik::AttributeList;
using tonvik::ImportFinding;
using tonvik::XmlNode;

// The value is the raw stored one: a volume of 0.5 here is not yet the gain of 0.125 that gets
// written.
std::int32_t parameter (DocumentBuilder& b, double value) { return b.add (1217, { { key::parameterValue, number (value) } }); }

// An empty optional leaves the field out, which is not the same as storing 0: a pan of 0.0 is
// written as 0.5, while a missing pan gives no level at all.
std::int32_t mixer (DocumentBuilder& b, std::optional<double> volume, std::optional<double> pan)
{
    Fields fields;
    if (volume)
        fields.push_back ({ key::volume, object (parameter (b, *volume)) });
    if (pan)
        fields.push_back ({ key::pan, object (parameter (b, *pan)) });
    return b.add (300, fields);
}

std::int32_t track (DocumentBuilder& b, const std::string& name, Fields more = {})
{
    // A field given in `more` comes first, so it wins over the defaults.
    more.push_back ({ key::trackName, text (name) });
    // With a trackType of 1 in `more` the object carries the field twice, 1 and then 0, and comes
    // out as "audio". With none given, the 0 comes out as "notes".
    more.push_back ({ key::trackType, integer (0) });
    return b.add (cls::track, more);
}

// The entries point at objects owned by the DocumentBuilder, so the builder has to outlive this
// result.
struct Built
{
    std::vector<XmlNode> nodes;
    std::vector<TrackEntry> entries;
    std::vector<ImportFinding> findings;
};

Built build (DocumentBuilder& b, std::int32_t topGroup)
{
    Built built;
    built.nodes = buildStructure (b.document, b[topGroup], built.entries, built.findings);
    // Needs the finished entries and nodes of the call before: a track may be routed to one listed
    // after it, whose id exists only once the tree has been walked.
    addTrackDestinations (b.document, built.entries, built.nodes);
    return built;
}

// Looks at direct children only and returns the first match, or nullptr when there is none. The
// pointer leads into `node`, so it is good only while that node stays unchanged.
const XmlNode* child (const XmlNode& node, const std::string& name)
{
    for (const auto& c : node.children)
        if (c.name == name)
            return &c;
    return nullptr;
}

TEST (BitwigStructure, TracksAndGroupsAreNumberedInTreeOrder)
{
    DocumentBuilder b;
    const auto a = track (b, "A", { { key::trackColour, colour (1, 0, 0) } });
    const auto bTrack = track (b, "B", { { key::trackType, integer (1) } });
    const auto c = track (b, "C", { { key::trackType, integer (2) } });
    // The master has a name and a mixer of its own, which shows that the group keeps the name "G"
    // while the master's volume ends up in the group's channel.
    const auto groupMaster = track (b, "G master", { { key::mixer, object (mixer (b, 1.0, 0.0)) } });
    const auto g = b.add (cls::trackGroup, { { key::trackName, text ("G") }, { key::groupTracks, list ({ c }) },
                                             { key::groupMaster, object (groupMaster) } });
    const auto m = track (b, "M");
    // The list with G is stored ahead of the list with A and B, yet G is numbered after them: the
    // keys decide the order, not the field order. The 0 between the two tracks refers to nothing,
    // takes no number and adds no finding.
    const auto top = b.add (cls::trackGroup, { { key::groupTracksMore, list ({ g }) }, { key::groupTracks, list ({ a, 0, bTrack }) },
                                               { key::groupMaster, object (m) } });
    const auto built = build (b, top);

    ASSERT_EQ (built.entries.size(), 5u);
    // G takes 2 before its member C takes 3, and the top group's master M comes last with 4. The
    // top group and G's master get no entry of their own.
    const std::pair<std::int32_t, bool> expected[] = { { a, false }, { bTrack, false }, { g, true }, { c, false }, { m, false } };
    for (std::size_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ (built.entries[i].id, "bw_track_" + std::to_string (i));
        EXPECT_EQ (built.entries[i].object, &b[expected[i].first]);
        EXPECT_EQ (built.entries[i].isGroup, expected[i].second);
    }
    // `object` stays the group itself while `track` is its master. An output aimed at the master
    // can thus be resolved to the group's id.
    EXPECT_EQ (built.entries[2].track, &b[groupMaster]);

    // Five entries give four top nodes, because C is nested inside G. From there on the indices
    // differ: nodes[3] has the id bw_track_4.
    ASSERT_EQ (built.nodes.size(), 4u);
    EXPECT_EQ (built.nodes[0].attributes, (AttributeList { { "id", "bw_track_0" }, { "name", "A" }, { "color", "#ff0000" }, { "contentType", "notes" } }));
    EXPECT_EQ (*built.nodes[1].findAttribute ("contentType"), "audio");
    EXPECT_EQ (built.nodes[2].attributes, (AttributeList { { "id", "bw_track_2" }, { "name", "G" }, { "contentType", "tracks" } }));
    EXPECT_EQ (*built.nodes[3].findAttribute ("id"), "bw_track_4");

    const auto& group = built.nodes[2];
    ASSERT_EQ (group.children.size(), 2u) << "the group's track, then the master's channel";
    EXPECT_EQ (*group.children[0].findAttribute ("contentType"), "audio notes");
    EXPECT_EQ (group.children[1].name, "Channel");
    EXPECT_EQ (group.children[1].children[0].attributes, (AttributeList { { "unit", "linear" }, { "value", "1" } }));

    ASSERT_EQ (built.findings.size(), 1u);
    EXPECT_EQ (built.findings[0], (ImportFinding { "gruppenmaster_geht_in_gruppe_auf",
                                                   "1 Gruppenmasterspur(en) nicht als eigene Spur geschrieben, wie in Bitwigs eigenem Export", 1 }));
}

TEST (BitwigStructure, DamagedTreesAreCountedNotFollowed)
{
    DocumentBuilder b;
    const auto top = b.reserve();
    // Reserved so that the id exists before the group's own track list names it.
    const auto loop = b.reserve();
    const auto unknownType = b.add (cls::track, { { key::trackName, text ("X") }, { key::trackType, integer (5) } });
    // A name stored as a number counts as missing and the absent type as unreadable, so this one
    // track adds to two findings.
    const auto noType = b.add (cls::track, { { key::trackName, number (3) } });
    // An empty text counts as no name. The boolean true is read as type 1, which gives the "audio"
    // expected for nodes[2].
    const auto nameless = b.add (cls::track, { { key::trackName, text ("") }, { key::trackType, boolean (true) } });
    const auto stranger = b.add (12);
    b.fill (loop, cls::trackGroup, { { key::trackName, text ("Loop") }, { key::groupTracks, list ({ loop, unknownType }) },
                                     { key::groupMaster, object (stranger) } });
    b.fill (top, cls::trackGroup, { { key::groupTracks, list ({ loop, noType, nameless, stranger, unknownType }) },
                                    { key::groupMaster, object (nameless) } });
    const auto built = build (b, top);

    // Numbers go to loop (0), unknownType (1), noType (2) and nameless (3). Three references meet
    // an object that already has one: loop inside itself, unknownType in the top list and nameless
    // as the top master. stranger is of another class and gets neither a number nor a finding.
    EXPECT_EQ (built.entries.size(), 4u);
    EXPECT_EQ (built.entries[0].track, nullptr) << "a master of another class is no master";
    ASSERT_EQ (built.nodes.size(), 3u);
    EXPECT_EQ (built.nodes[0].children.size(), 1u);
    EXPECT_EQ (built.nodes[1].attributes, (AttributeList { { "id", "bw_track_2" } }));
    EXPECT_EQ (*built.nodes[2].findAttribute ("contentType"), "audio");

    // Each finding is a count per kind, not one per track. Names are missing on noType and
    // nameless, types on unknownType and noType. Comparing whole vectors also fixes the order and
    // rules out further findings.
    const std::vector<ImportFinding> findings {
        { "spurname_fehlt", "2 Spur(en) ohne eigenen Namen. Bitwig zeigt dann den Namen des Instruments, der steht woanders im Baum", 2 },
        { "spurart_unbekannt", "2 Spur(en) ohne lesbares track_type, ohne contentType uebernommen", 2 },
        { "spur_kommt_mehrfach_vor",
          "3 Verweis(e) auf eine Spur oder Gruppe, die im Spurbaum schon steht, ausgelassen. Die Datei ist beschaedigt: ein Verweis "
          "zeigt auf sich selbst oder im Kreis",
          3 },
    };
    EXPECT_EQ (built.findings, findings);
}

/** The meta block's track tree as Bitwig writes it: a stream of its own, with one-byte-ended
    strings, naming the project's group, its two lists and its master. */
std::vector<std::uint8_t> shownTree (const std::vector<std::string>& tracks, const std::vector<std::string>& effects, const std::string& master)
{
    StreamWriter w;
    w.stringMode = 0;
    const auto entry = [&] (const std::string& name, std::vector<Field> more = {})
    {
        // The name goes in front of the other fields, so project, track and master entries share
        // one layout and differ only in what follows.
        more.insert (more.begin(), Field { shown::name, w.text (name) });
        return StreamWriter::obj (648, more);
    };
    const auto entries = [&] (const std::vector<std::string>& names)
    {
        std::vector<std::vector<std::uint8_t>> objects;
        for (const auto& name : names)
            objects.push_back (entry (name));
        return StreamWriter::objects (objects);
    };
    const auto project = entry ("Project", { { shown::tracks, entries (tracks) }, { shown::effectTracks, entries (effects) },
                                             { shown::master, StreamWriter::object (entry (master)) } });
    return w.file (StreamWriter::obj (645, { { shown::project, StreamWriter::object (project) } }), w.meta ({}));
}

TEST (BitwigStructure, TracksWithoutANameTakeTheOneBitwigShows)
{
    // Leaves the name field out instead of storing an empty text, so a name can come only from the
    // shown tree.
    const auto unnamed = [] (DocumentBuilder& b, std::int64_t type) { return b.add (cls::track, { { key::trackType, integer (type) } }); };
    // A missing attribute becomes "-", so that unnamed nodes can be compared in the same vector as
    // named ones.
    const auto names = [] (const Built& built)
    {
        std::vector<std::string> found;
        for (const auto& node : built.nodes)
        {
            const auto* name = node.findAttribute ("name");
            found.push_back (name != nullptr ? *name : "-");
        }
        return found;
    };
    struct Case
    {
        const char* what;
        std::vector<std::uint8_t> tree;
        std::vector<std::string> expected;
        // Tracks left without a name. The stored "Own" does not count, so the highest value is 3
        // out of 4.
        std::int64_t nameless;
    };
    // Has the shape of the document built in the loop: two tracks, one effect, one master. "Audio
    // 2" stands in the place of the track stored as "Own", and the stored name wins.
    const auto matching = shownTree ({ "Polysynth", "Audio 2" }, { "Delay-2" }, "Master");
    auto cut = matching;
    // Only the tail is gone, but a tree that cannot be read to its end gives no names at all.
    cut.resize (cut.size() - 9);
    // In the second case the tree lists one track where the document has two. The effect and the
    // master would still fit, but the mismatch discards every name: the tree's entries can be
    // matched only by position, and a shifted list would name the wrong tracks.
    const Case cases[] = {
        { "the tree lists the same tracks", matching, { "Polysynth", "Own", "Delay-2", "Master" }, 0 },
        { "the tree lists other tracks", shownTree ({ "Polysynth" }, { "Delay-2" }, "Master"), { "-", "Own", "-", "-" }, 3 },
        { "the tree is cut off", cut, { "-", "Own", "-", "-" }, 3 },
        { "the tree names nothing", shownTree ({ "", "" }, { "" }, ""), { "-", "Own", "-", "-" }, 3 },
    };
    for (const auto& c : cases)
    {
        DocumentBuilder b;
        const auto synth = unnamed (b, 0);
        const auto own = track (b, "Own", { { key::trackType, integer (1) } });
        const auto effect = unnamed (b, 1);
        const auto master = unnamed (b, 1);
        const auto top = b.add (cls::trackGroup, { { key::groupTracks, list ({ synth, own }) }, { key::groupTracksMore, list ({ effect }) },
                                                   { key::groupMaster, object (master) } });
        b.meta ("structure", rawBytes (c.tree));
        const auto built = build (b, top);
        EXPECT_EQ (names (built), c.expected) << c.what;
        const auto missing = std::count_if (built.findings.begin(), built.findings.end(),
                                            [&] (const ImportFinding& f) { return f.code == "spurname_fehlt" && f.count == c.nameless; });
        EXPECT_EQ (missing, c.nameless == 0 ? 0 : 1) << c.what;
    }
}

TEST (BitwigStructure, DeeplyNestedGroupsNeedNoDeepStack)
{
    DocumentBuilder b;
    const auto top = b.reserve();
    std::int32_t inner = track (b, "deepest");

    // Each round wraps the previous object in a new group, so the last id is the outermost. One
    // call per level would need some 200000 stack frames, and that goes for the walk, the
    // destination pass and the destruction of the nested nodes alike.
    for (int i = 0; i < 200000; ++i)
        inner = b.add (cls::trackGroup, { { key::trackName, text ("g") }, { key::groupTracks, list ({ inner }) } });

    b.fill (top, cls::trackGroup, { { key::groupTracks, list ({ inner }) } });
    const auto built = build (b, top);
    // 200000 groups plus one track; the top group is not counted. Groups are numbered before their
    // members, so the innermost track comes last.
    EXPECT_EQ (built.entries.size(), 200001u);
    EXPECT_EQ (built.entries.back().object->classId, cls::track);
}

TEST (BitwigStructure, LevelsAreWrittenWhenStoredAndNotAutomated)
{
    struct Case
    {
        const char* what;
        std::optional<double> volume, pan;
        std::vector<AttributeList> levels;
    };
    const AttributeList half { { "unit", "linear" }, { "value", "0.125" } };
    // Volume is written as its cube and pan as (pan + 1) / 2, so pans of -1, 0 and 0.25 give 0,
    // 0.5 and 0.625. A pan of 1.5 would give 1.25 and is left out without taking the volume with
    // it. 1e8 cubed is 1e24, which is not written either.
    const Case cases[] = {
        { "cubed volume, centred pan", 0.5, 0.0, { half, { { "unit", "normalized" }, { "value", "0.5" } } } },
        { "pan left", std::nullopt, -1.0, { { { "unit", "normalized" }, { "value", "0" } } } },
        { "pan right of centre", std::nullopt, 0.25, { { { "unit", "normalized" }, { "value", "0.625" } } } },
        { "pan past the right", 0.5, 1.5, { half } },
        { "negative volume", -0.1, std::nullopt, {} },
        { "volume whose gain has no text", 1e8, std::nullopt, {} },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        const auto t = track (b, "T", { { key::mixer, object (mixer (b, c.volume, c.pan)) } });
        const auto levels = channelLevels (b.document, b[t]);
        // Has to stop the test on a mismatch, because the loop indexes both vectors with the same
        // i.
        ASSERT_EQ (levels.size(), c.levels.size()) << c.what;
        for (std::size_t i = 0; i < levels.size(); ++i)
            EXPECT_EQ (levels[i].attributes, c.levels[i]) << c.what;
    }
}

TEST (BitwigStructure, AnAutomatedParameterKeepsNoStoredValue)
{
    // How the lane that targets the volume holds its events, and whether the volume is written.
    struct Case
    {
        const char* what;
        int events; ///< -1: no event holder; else the events in the holder's own list
        int innerEvents; ///< -1: no inner holder
        bool volumeWritten;
    };
    // The volume is written only if the lane has an event holder and neither its own list nor the
    // inner one has an entry. A lane without a holder counts as automated, although it shows no
    // events.
    const Case cases[] = {
        { "events", 2, -1, false },
        { "no event holder", -1, -1, false },
        { "only inner events", 0, 1, false },
        { "no events at all", 0, 0, true },
        { "empty, without inner holder", 0, -1, true },
    };

    for (const auto& c : cases)
    {
        DocumentBuilder b;
        // Built singly instead of through mixer, because the automation sources need the ids of
        // the parameters themselves.
        const auto volume = parameter (b, 0.5);
        const auto pan = parameter (b, 0.0);
        const auto m = b.add (300, { { key::volume, object (volume) }, { key::pan, object (pan) } });
        const auto event = b.add (400);
        const auto targetOfPan = b.add (cls::automationSource, { { key::automatedParameter, object (pan) } });
        const auto targetOfVolume = b.add (cls::automationSource, { { key::automatedParameter, object (volume) } });

        // std::max turns -1 into 0 before the cast, since a negative int would become a huge size.
        // One event id is repeated, as only the number of entries matters. With `events` at -1
        // these fields are built but not attached to the lane.
        Fields holderFields { { key::items, list (std::vector<std::int32_t> (static_cast<std::size_t> (std::max (c.events, 0)), event)) } };
        if (c.innerEvents >= 0)
            holderFields.push_back ({ key::innerEvents, object (b.add (401, { { key::items, list (std::vector<std::int32_t> (
                                                                                                     static_cast<std::size_t> (c.innerEvents), event)) } })) });
        Fields laneFields { { 1, object (targetOfVolume) } };
        if (c.events >= 0)
            laneFields.push_back ({ key::laneEvents, object (b.add (402, holderFields)) });

        // The pan's own lane has no events, so the pan stays.
        const auto panLane = b.add (cls::automationLane, { { 1, object (targetOfPan) }, { key::laneEvents, object (b.add (402)) } });
        const auto lane = b.add (cls::automationLane, laneFields);
        // The pan's lane stands first, so the search for the volume has to go on past a lane aimed
        // at another parameter.
        const auto holder = b.add (70, { { key::automationLanes, list ({ panLane, lane }) } });
        const auto t = track (b, "T", { { key::mixer, object (m) }, { key::automationHolders, object (holder) } });

        const auto levels = channelLevels (b.document, b[t]);
        ASSERT_EQ (levels.size(), c.volumeWritten ? 2u : 1u) << c.what;
        // Pan follows volume, so back() is the pan in both outcomes. With one level left, this
        // shows that the volume was the one dropped.
        EXPECT_EQ (levels.back().name, "Pan") << c.what;
    }
}

TEST (BitwigStructure, OutputsBecomeDestinationsByTrackId)
{
    DocumentBuilder b;
    const auto top = b.reserve();
    const auto gMaster = track (b, "G master");
    // Listed as a track and also used as G2's master, so two entries lead to it. An output to it
    // has no single id to name and gets no destination.
    const auto shared = track (b, "Shared");
    const auto output = [&] (std::int32_t to) { return b.add (500, { { key::outputTrack, named (to) } }); };

    const auto toGroup = track (b, "A", { { key::output, object (output (gMaster)) }, { key::mixer, object (mixer (b, 1.0, std::nullopt)) } });
    // Reserved because its output has to refer to the track itself.
    const auto toItself = b.reserve();
    b.fill (toItself, cls::track, { { key::trackName, text ("B") }, { key::output, object (output (toItself)) } });
    const auto toShared = track (b, "C", { { key::output, object (output (shared)) } });
    const auto byPlainReference = track (b, "D", { { key::output, object (b.add (500, { { key::outputTrack, object (gMaster) } })) } });
    const auto g = b.add (cls::trackGroup, { { key::trackName, text ("G") }, { key::groupTracks, list ({ toGroup }) },
                                             { key::groupMaster, object (gMaster) } });
    const auto g2 = b.add (cls::trackGroup, { { key::trackName, text ("G2") }, { key::groupMaster, object (shared) } });
    b.fill (top, cls::trackGroup, { { key::groupTracks, list ({ g, toItself, toShared, shared, byPlainReference, g2 }) } });
    const auto built = build (b, top);

    const auto& a = built.nodes[0].children[0];
    // A is routed to gMaster, which has no id of its own, so the destination is that of its group
    // G, number 0. It is set on the channel that A's volume already made.
    EXPECT_EQ (*child (a, "Channel")->findAttribute ("destination"), "bw_track_0");
    EXPECT_EQ (child (a, "Channel")->children.size(), 1u);
    // B, C and D have no mixer, so a channel could come only from a destination. Its absence shows
    // that no routing was written.
    EXPECT_EQ (child (built.nodes[1], "Channel"), nullptr) << "to itself";
    EXPECT_EQ (child (built.nodes[2], "Channel"), nullptr) << "to a track two entries carry";
    EXPECT_EQ (child (built.nodes[4], "Channel"), nullptr) << "a plain reference is no output";

    // A track routed without levels of its own gets a channel for the destination.
    DocumentBuilder c;
    const auto target = track (c, "Bus");
    const auto source = track (c, "Lead", { { key::output, object (c.add (500, { { key::outputTrack, named (target) } })) } });
    // Listing source first gives it 0 and target 1, so the destination refers to an entry numbered
    // later.
    const auto top2 = c.add (cls::trackGroup, { { key::groupTracks, list ({ source, target }) } });
    const auto routed = build (c, top2);
    ASSERT_EQ (routed.nodes[0].children.size(), 1u);
    EXPECT_EQ (routed.nodes[0].children[0].attributes, (AttributeList { { "destination", "bw_track_1" } }));
}
} // namespace
