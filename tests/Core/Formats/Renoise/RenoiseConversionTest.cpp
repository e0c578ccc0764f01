/*
 * Converts whole songs, from a parsed song or from file bytes, and checks the project tree, the
 * findings and the devices that come out. Most tests go through `converted`, which also reads the
 * tree back with the project checker, so each song converted that way has to yield a valid project
 * as well. `child`, `childNames`, `codes` and `structureOf` reduce the result to names and
 * strings. The larger tests are tables of songs in which one detail changes whether the
 * arrangement and the scenes are placed.
 */
#include "Core/DawTree/DawProjectCheck.h"
#include "Core/Formats/FindingPrinter.h"
#include "Core/Formats/Renoise/RenoiseConversion.h"
#include "Core/Formats/Renoise/SongFixtures.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

// First direct child with this name, or null; deeper levels are not searched. The pointer leads
// into the given node, so the conversion has to be kept in a variable while it is used.
const tonvik::XmlNode* child (const tonvik::XmlNode& node, const std::string& name)
{
    for (const auto& element : node.children)
        if (element.name == name)
            return &element;
    return nullptr;
}

// Keeps the order of the document, so comparing the result checks the sequence of the parts as
// well as their presence.
std::vector<std::string> childNames (const tonvik::XmlNode& node)
{
    std::vector<std::string> names;
    for (const auto& element : node.children)
        names.push_back (element.name);
    return names;
}

// One "code=detail" text for each finding in the order reported, so the tests pin down that order
// too.
std::vector<std::string> codes (const tonvik::RenoiseConversion& conversion)
{
    std::vector<std::string> texts;
    for (const auto& finding : conversion.findings)
        texts.push_back (finding.code + "=" + finding.detail);
    return texts;
}

tonvik::RenoiseConversion converted (const SongSpec& spec)
{
    // The song is a temporary that ends with this statement. Callers use the project and the
    // findings of the result, not the device nodes, which belong to the song.
    auto conversion = tonvik::convertRenoise (songOf (spec));
    EXPECT_TRUE (conversion.project);
    EXPECT_TRUE (conversion.error.empty());
    const auto checked = tonvik::readDawProject (*conversion.project);
    // The streamed part is evaluated only when the check fails, so `front()` is not called on an
    // empty list.
    EXPECT_TRUE (checked.errors.empty()) << checked.errors.front();
    return conversion;
}

/** "id=name[:children]" of each track of the structure, groups with their members in brackets. */
std::string structureOf (const tonvik::XmlNode& node)
{
    std::string text;
    for (const auto& element : node.children)
    {
        if (element.name == "Channel")
        {
            // A channel is written as its attributes and then the names of its children, each
            // followed by a space: "{destination=renoise_group_2 Mute }".
            text += "{";
            for (const auto& [name, value] : element.attributes)
                text += name + "=" + value + " ";
            for (const auto& part : element.children)
                text += part.name + " ";
            text += "}";
            // A channel skips the lines below, which need an `id` and a `contentType` and would
            // follow a null pointer without them.
            continue;
        }
        if (! text.empty())
            text += ",";
        text.append (*element.findAttribute ("id")).append ("/").append (*element.findAttribute ("contentType"));
        // Groups hold their members as children, so the same function writes the inner level. A
        // track without a channel has no children and gets no brackets.
        if (! element.children.empty())
            text.append ("[").append (structureOf (element)).append ("]");
    }
    return text;
}

// A track or group with its nesting depth. A group comes after its members in the list: A at level
// 1 followed by G at level 0 puts A inside G.
std::string leveled (const char* name, const std::string& title, int level, const std::string& more = "")
{
    return element (name, element ("Name", title) + element ("GroupNestingLevel", std::to_string (level)) + more);
}

// Song with the given tracks and one play of a 16-line pattern. Its notes lie in pattern tracks 0
// and 1, so a song with a group at position 1 has to bring patterns of its own.
SongSpec playable (const std::string& tracks)
{
    SongSpec spec;
    spec.tracks = element ("Tracks", tracks);
    spec.patterns = pattern ("16", patternTrack (line ("0", noteColumn ("C-4"))) + patternTrack (line ("4", noteColumn ("D-4"))));
    spec.sequence = sequence (entry ("0"));
    return spec;
}

TEST (RenoiseConversion, SequencerTracksAndTheGroupsHoldingThemMakeTheStructure)
{
    // G is switched off and its members show Mute as well, although neither carries a state. The
    // master and send tracks leave no element in the structure.
    const auto grouped = converted (playable (leveled ("SequencerTrack", "A", 1) + leveled ("SequencerTrack", "B", 1, element ("TrackRouting", "-1"))
                                              + leveled ("SequencerGroupTrack", "G", 0, element ("State", "Off"))
                                              + element ("SequencerMasterTrack", "") + element ("SequencerSendTrack", "")));
    // G is third in the track list, after A and B, hence number 2. The routing of B names its
    // group as the destination; A has no routing and no destination.
    EXPECT_EQ (structureOf (*child (*grouped.project, "Structure")),
               "renoise_group_2/tracks[{Mute },renoise_track_0/notes[{Mute }],renoise_track_1/notes[{destination=renoise_group_2 Mute }]]");

    auto fourTracks = playable (leveled ("SequencerTrack", "A", 1) + leveled ("SequencerGroupTrack", "G", 0) + leveled ("SequencerTrack", "B", 0)
                                + leveled ("SequencerGroupTrack", "Empty", 0));
    // Pattern tracks line up with song tracks, groups included: D-4 stands at place 2 for track B,
    // and the groups at 1 and 3 take an empty pattern track each.
    fourTracks.patterns = pattern ("16", patternTrack (line ("0", noteColumn ("C-4"))) + patternTrack ("") + patternTrack (line ("4", noteColumn ("D-4")))
                                             + patternTrack (""));
    const auto between = converted (fourTracks);
    EXPECT_EQ (structureOf (*child (*between.project, "Structure")), "renoise_group_1/tracks[renoise_track_0/notes],renoise_track_1/notes")
        << "a group counts its position among all tracks, a sequencer track only the tracks before it; an empty group is left out";
    const auto& lanes = child (*child (*between.project, "Arrangement"), "Lanes")->children;
    ASSERT_EQ (lanes.size(), 2u);
    // The lane has to carry the same id as the track in the structure, or the clips would belong
    // to no track.
    EXPECT_EQ (*lanes[1].findAttribute ("track"), "renoise_track_1");

    // The same routing value as for B above, this time without a group around the track.
    const auto topLevel = converted (playable (element ("SequencerTrack", element ("TrackRouting", "-1"))));
    EXPECT_EQ (structureOf (*child (*topLevel.project, "Structure")), "renoise_track_0/notes") << "no group, no destination";
}

TEST (RenoiseConversion, TheTransportTakesTempoSignatureAndNotesTheGroove)
{
    // Each row gives the global song data, the expected children of "Transport" and whether a
    // groove is reported. A tempo has to be a number above zero: "0", "-120" and "abc" give none.
    // A numerator of "7.9" counts as 7, and a numerator without a denominator gives no signature.
    // The shuffle switch counts when written "true", not "True" or "1".
    const struct
    {
        std::string globals;
        std::vector<std::string> transport;
        bool groove;
    } cases[] = {
        { element ("GlobalSongData", element ("BeatsPerMin", "125.5") + element ("SignatureNumerator", "7.9") + element ("SignatureDenominator", "8")
                                         + element ("ShuffleIsActive", "true")),
          { "bpm 125.5", "7/8" }, true },
        { element ("GlobalSongData", element ("BeatsPerMin", "0") + element ("SignatureNumerator", "3") + element ("ShuffleIsActive", "True")), {}, false },
        { element ("GlobalSongData", element ("BeatsPerMin", "-120")), {}, false },
        { element ("GlobalSongData", element ("BeatsPerMin", "abc") + element ("ShuffleIsActive", "1")), {}, false },
        { "", {}, false },
    };
    for (const auto& c : cases)
    {
        SongSpec spec;
        spec.globals = c.globals;
        const auto conversion = converted (spec);
        std::vector<std::string> transport;
        // An element other than "Tempo" is read as a time signature, so both of its attributes
        // have to be there.
        for (const auto& element : child (*conversion.project, "Transport")->children)
            transport.push_back (element.name == "Tempo" ? *element.findAttribute ("unit") + " " + *element.findAttribute ("value")
                                                         : *element.findAttribute ("numerator") + "/" + *element.findAttribute ("denominator"));
        EXPECT_EQ (transport, c.transport) << c.globals;
        // The size is tested first, so `findings[0]` is not touched when the list is empty.
        EXPECT_EQ (conversion.findings.size() == 1 && conversion.findings[0].code == "renoise_groove", c.groove) << c.globals;
    }
}

TEST (RenoiseConversion, TimingChecksDecideWhetherArrangementAndScenesArePlaced)
{
    // Envelope with three points on parameter 7 of device 0 in the master track. The detail of the
    // finding it leads to is the number of points, 3.
    const auto lpbAutomation = element ("PatternMasterTrack", element ("Automations", element ("Envelopes",
                                   element ("Envelope", element ("DeviceIndex", "0") + element ("ParameterIndex", "7")
                                                           + element ("Envelope", element ("Points", element ("Point", "") + element ("Point", "") + element ("Point", "")))))));
    // The extra track goes inside the pattern, next to a track whose C-4 has no OFF. That open
    // note is why each row with "Scenes" also expects "renoise_szene_notenende=1".
    const auto withTrack = [] (const std::string& extraTrack) {
        return pattern ("16", patternTrack (line ("0", noteColumn ("C-4"))) + extraTrack);
    };
    const struct
    {
        const char* what;
        int docVersion;
        std::string patterns;
        std::string sequence;
        // Names of the project's direct children, in order.
        std::vector<std::string> parts;
        std::vector<std::string> findings;
    } cases[] = {
        { "a plain song", 63, withTrack (""), sequence (entry ("0")), { "Application", "Transport", "Structure", "Arrangement", "Scenes" },
          { "renoise_szene_notenende=1" } },
        { "an entry beyond the pool", 63, withTrack (""), sequence (entry ("0") + entry ("1")), { "Application", "Transport", "Structure", "Scenes" },
          { "renoise_sequenz_ungueltig=1", "renoise_szene_notenende=1" } },
        { "a pattern break", 63, withTrack ("") + pattern ("16", patternTrack (line ("3", "", effectColumn ("ZB")))), sequence (entry ("0")),
          { "Application", "Transport", "Structure", "Scenes" }, { "renoise_sprungbefehl=1", "renoise_szene_notenende=1" } },
        { "a break past the pattern's lines", 63, withTrack (patternTrack (line ("16", "", effectColumn ("ZB")))), sequence (entry ("0")),
          { "Application", "Transport", "Structure", "Arrangement", "Scenes" }, { "renoise_szene_notenende=1" } },
        { "an older break name in a newer song", 38, withTrack (patternTrack (line ("3", "", effectColumn ("FB")))), sequence (entry ("0")),
          { "Application", "Transport", "Structure", "Arrangement", "Scenes" }, { "renoise_szene_notenende=1" } },
        { "an older break name in an older song", 37, withTrack (patternTrack (line ("3", "", effectColumn ("FB")))), sequence (entry ("0")),
          { "Application", "Transport", "Structure", "Scenes" }, { "renoise_sprungbefehl=1", "renoise_szene_notenende=1" } },
        { "lines-per-beat automation", 63, withTrack (lpbAutomation), sequence (entry ("0")), { "Application", "Transport", "Structure" },
          { "renoise_lpb_automation=3", "renoise_sprungbefehl=0" } },
        { "a tempo command", 63, withTrack (patternTrack (line ("2", "", effectColumn ("ZT", "90")))), sequence (entry ("0")),
          { "Application", "Transport", "Structure", "Arrangement", "Scenes" }, { "renoise_szene_notenende=1", "tempowechsel_nicht_uebernommen=1" } },
        { "version 10", 10, withTrack (""), sequence (entry ("0")), { "Application", "Transport", "Structure" }, { "renoise_altes_zeitmodell=1" } },
        { "version 13", 13, withTrack (""), sequence (entry ("0")), { "Application", "Transport", "Structure", "Arrangement", "Scenes" },
          { "renoise_altes_zeitmodell=1", "renoise_szene_notenende=1" } },
        { "the same lines per beat set again", 63, withTrack (patternTrack (line ("0", "", effectColumn ("ZL", "04")))), sequence (entry ("0")),
          { "Application", "Transport", "Structure", "Arrangement", "Scenes" }, { "renoise_lpb_wechselt=1", "renoise_szene_notenende=1" } },
    };
    for (const auto& c : cases)
    {
        SongSpec spec;
        spec.docVersion = c.docVersion;
        spec.patterns = c.patterns;
        spec.sequence = c.sequence;
        const auto conversion = converted (spec);
        EXPECT_EQ (childNames (*conversion.project), c.parts) << c.what;
        auto expected = c.findings;
        // An entry with "=0" notes that no jump is reported. It is taken out before the
        // comparison, because a finding that did not occur is not in the list at all.
        std::erase (expected, "renoise_sprungbefehl=0");
        EXPECT_EQ (codes (conversion), expected) << c.what;
        if (std::string (c.what) == "a tempo command")
        {
            // The tempo command adds its automation ahead of the lanes, although a finding is
            // reported for it as well.
            EXPECT_EQ (childNames (*child (*conversion.project, "Arrangement")), (std::vector<std::string> { "TempoAutomation", "Lanes" }));
        }
    }
}

TEST (RenoiseConversion, BothSequenceLayoutsAndMutesReachTheArrangement)
{
    SongSpec spec;
    // The track at level 1 lies inside the group at song position 1, so the mute of entry { 1 }
    // names the group and not the track.
    spec.tracks = element ("Tracks", element ("SequencerTrack", element ("GroupNestingLevel", "1")) + element ("SequencerGroupTrack", element ("GroupNestingLevel", "0")));
    spec.patterns = pattern ("4", patternTrack (line ("0", noteColumn ("C-4"))) + patternTrack ("")) + pattern ("4", patternTrack ("") + patternTrack (""))
                  + pattern ("4", patternTrack (line ("0", noteColumn ("E-4"))) + patternTrack (""));
    // The inner list uses plain pattern numbers, the other one full entries; both are read, in
    // this order. "2.5" counts as pattern 2 and "x" makes no entry.
    spec.sequence = element ("PatternSequence", element ("PatternSequence", element ("Pattern", "2.5") + element ("Pattern", "x"))
                                                    + element ("SequenceEntries", entry ("0", { 1 }) + entry ("0")));
    const auto conversion = converted (spec);
    const auto& clips = child (*child (*conversion.project, "Arrangement"), "Lanes")->children.at (0).children;
    ASSERT_EQ (clips.size(), 3u) << "three entries: pattern 2, then pattern 0 with the group muted, then pattern 0";
    EXPECT_EQ (*clips[0].findAttribute ("name"), "2");
    EXPECT_EQ (*clips[1].findAttribute ("enable"), "false") << "the group's mute reaches the track inside";
    EXPECT_EQ (clips[2].findAttribute ("enable"), nullptr);
    // The E-4 of the first play has no end and is cut by the muted play after it. Patterns 0 and 2
    // hold one open note each, which gives 2 even though pattern 0 is played twice.
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "renoise_stumm_gekappt=1", "renoise_szene_notenende=2" }));
}

TEST (RenoiseConversion, TheByteFormPutsTheReadersFindingsFirstAndKeepsNoElements)
{
    SongSpec spec;
    spec.docVersion = 70;
    // The display name is the element's own text here, without an inner "Value", and still yields
    // a device.
    spec.instruments = element ("Instruments", element ("Instrument", element ("PluginGenerator", element ("PluginDevice",
                                                   element ("PluginType", "VST") + element ("PluginDisplayName", "Synth")))));
    spec.patterns = pattern ("4", patternTrack (line ("1", noteColumn ("C-4")) + line ("1", noteColumn ("D-4")) + line ("2", noteColumn ("E-4", "00"))));
    const auto bytes = xrnsOf (songText (spec));
    const auto conversion = tonvik::convertRenoise (bytes.data(), bytes.size());
    ASSERT_TRUE (conversion.project);
    EXPECT_EQ (codes (conversion), (std::vector<std::string> { "renoise_zeile_doppelt=2", "renoise_neuere_fassung=70", "renoise_szene_notenende=1" }));
    ASSERT_EQ (conversion.devices.size(), 1u);
    EXPECT_EQ (conversion.devices[0].trackDawId, "renoise_track_0");
    // The song read from the bytes lives only inside the call, so no element of it may be handed
    // out.
    EXPECT_TRUE (conversion.deviceNodes.empty());

    // Here the caller owns the song and the nodes are available. They refer to elements of `song`,
    // which has to outlive `held`.
    const auto song = songOf (spec);
    const auto held = tonvik::convertRenoise (song);
    ASSERT_EQ (held.deviceNodes.size(), 1u);
    EXPECT_EQ (held.deviceNodes[0]->name, "PluginDevice");

    // Bytes that are no song give an error text and no project; the findings stay empty, so a
    // caller has to look at the error.
    const auto junk = bytesOf ("no song");
    const auto failed = tonvik::convertRenoise (junk.data(), junk.size());
    EXPECT_FALSE (failed.project);
    EXPECT_EQ (failed.error, "not a Renoise song file");
    EXPECT_TRUE (failed.findings.empty());
}

/** The five songs of the shared fixtures with their sequencer track counts. */
TEST (RenoiseConversion, RealSongsConvertWithTheirTracksAndTempo)
{
    TONVIK_REQUIRE_FIXTURES (folder, "renoise-xrns");
    const std::pair<const char*, std::size_t> songs[] = {
        { "xrns2xmod-empty_xm.xrns", 4 },         { "xrns2xmod-test_multi_columns.xrns", 3 }, { "xrns2xmod-test_delay_column.xrns", 4 },
        { "xrns2xmod-test_panning_column.xrns", 4 }, { "xrns2xmod-empty_mod.xrns", 4 },
    };
    for (const auto& [file, tracks] : songs)
    {
        const auto bytes = readBytes (folder / file);
        const auto conversion = tonvik::convertRenoise (bytes.data(), bytes.size());
        ASSERT_TRUE (conversion.project) << file;
        // The first child is "Application"; its version is the document version of the song as
        // text.
        EXPECT_EQ (conversion.project->children[0].attributes, (tonvik::AttributeList { { "name", "Renoise" }, { "version", "63" } })) << file;
        EXPECT_EQ (*child (*conversion.project, "Transport")->children.at (0).findAttribute ("value"), "125") << file;
        // Counts direct children only, so the numbers in the table hold for songs without groups,
        // where each track stands at the top level.
        EXPECT_EQ (child (*conversion.project, "Structure")->children.size(), tracks) << file;
        for (const auto& finding : conversion.findings)
            EXPECT_NE (finding.code, "renoise_neuere_fassung") << file;
        EXPECT_TRUE (tonvik::readDawProject (*conversion.project).errors.empty()) << file;
    }
}
} // namespace
