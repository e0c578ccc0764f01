/*
 * Checks how the tracks of a Live set become the Structure node: ids, names, colours, routing,
 * fixed mixer values and group nesting. Each test puts track XML into a set, converts it and
 * compares the resulting text, or the error text if the set must be refused. Two kinds of number
 * meet here: Live's own track ids link groups and routings in the input, while the als_track_ ids
 * in the output count positions from 0. The main track is written last under an id of its own.
 */
#include "Core/Formats/Ableton/LiveTracks.h"
#include "LiveSetFixtures.h"

namespace tonvik::test
{
namespace
{
// For sets that must convert. Without a project it returns an empty string, so the caller's
// comparison fails instead of the test reading a missing project.
std::string structureOf (const std::string& body)
{
    const auto conversion = convertAbletonStructure (liveSet (body));
    EXPECT_EQ (conversion.error, "");
    return conversion.project ? xml (child (*conversion.project, "Structure")) : std::string();
}

// Returns the empty string when the conversion succeeds, so a test can also use it to show that a
// set is accepted.
std::string structureError (const std::string& body)
{
    return convertAbletonStructure (liveSet (body)).error;
}

std::string mixer (const std::string& inner)
{
    return "<DeviceChain><Mixer>" + inner + "</Mixer></DeviceChain>";
}

// The id matters only where an envelope points at it; two parameters may share the default because
// no envelope in these tests targets 1.
std::string parameter (const std::string& name, const std::string& value, const std::string& id = "1")
{
    return "<" + name + "><Manual Value=\"" + value + "\"/><AutomationTarget Id=\"" + id + "\"/></" + name + ">";
}

// Live's ids 1 to 4 do not show up in the result, where positions 0 to 3 are used. Group and
// return tracks both get the content type "tracks", as the main track does.
TEST (LiveTracks, KnownKindsInOrderThenTheMainTrack)
{
    EXPECT_EQ (structureOf ("<Tracks>" + track ("MidiTrack", "1") + track ("AudioTrack", "2") + track ("GroupTrack", "3")
                            + track ("ReturnTrack", "4") + "</Tracks>"),
               "<Structure><Track id=\"als_track_0\" contentType=\"notes\"/><Track id=\"als_track_1\" contentType=\"audio\"/>"
               "<Track id=\"als_track_2\" contentType=\"tracks\"/><Track id=\"als_track_3\" contentType=\"tracks\"/>"
               "<Track id=\"als_main_track\" contentType=\"tracks\"/></Structure>");
}

// Unknown kinds give one finding per kind, in order of first appearance: the two Odd elements
// share an entry with count 2. PreHearTrack is no track in the result, but it is not reported as
// unknown either.
TEST (LiveTracks, UnknownKindsAreCountedAndStopTheNumbering)
{
    const auto midiName = std::string (R"(<DeviceChain><TrackDevice><TrackName Value="MIDI"/></TrackDevice></DeviceChain>)");
    const auto conversion = convertAbletonStructure (liveSet ("<Tracks><Odd/>" + track ("MidiTrack", "1", midiName)
                                                              + "<Odd/><Strange/><PreHearTrack/></Tracks>"));
    ASSERT_EQ (conversion.error, "");
    const auto unknown = withCode (conversion.findings, "spurart_unbekannt");
    ASSERT_EQ (unknown.size(), 2u);
    EXPECT_EQ (unknown[0], (ImportFinding { "spurart_unbekannt", "Odd: 2 unbekannte Spurart(en) nicht uebernommen", 2 }));
    EXPECT_EQ (unknown[1].detail, "Strange: 1 unbekannte Spurart(en) nicht uebernommen");
    // Positions count accepted tracks only, and the default name is not numbered.
    EXPECT_EQ (xml (child (*conversion.project, "Structure").children[0]),
               R"(<Track id="als_track_0" name="MIDI" contentType="notes"/>)");
}

TEST (LiveTracks, DisplayNames)
{
    // trackName writes the name into the device chain, effective into the track's own Name
    // element. The two places are treated differently below.
    const auto trackName = [] (const std::string& name)
    { return "<DeviceChain><TrackDevice><TrackName Value=\"" + name + "\"/></TrackDevice></DeviceChain>"; };
    const auto effective = [] (const std::string& name) { return "<Name><EffectiveName Value=\"" + name + "\"/></Name>"; };

    // The names Audio and MIDI from the device chain get the position counted from 1 in front:
    // "1-Audio", "2-MIDI". An EffectiveName of MIDI is taken as it stands. The return track does
    // not take "A" from its device chain. An EffectiveName element without a value still blocks
    // the fallback, so the fifth track has no name rather than "Bass".
    EXPECT_EQ (structureOf ("<Tracks>" + track ("AudioTrack", "1", trackName ("Audio")) + track ("MidiTrack", "2", trackName ("MIDI"))
                            + track ("MidiTrack", "3", effective ("MIDI")) + track ("ReturnTrack", "4", trackName ("A"))
                            + track ("MidiTrack", "5", "<Name><EffectiveName/></Name>" + trackName ("Bass")) + "</Tracks>"
                            + masterTrack (effective ("Main"))),
               "<Structure><Track id=\"als_track_0\" name=\"1-Audio\" contentType=\"audio\"/>"
               "<Track id=\"als_track_1\" name=\"2-MIDI\" contentType=\"notes\"/>"
               "<Track id=\"als_track_2\" name=\"MIDI\" contentType=\"notes\"/>"
               "<Track id=\"als_track_3\" contentType=\"tracks\"/>"
               "<Track id=\"als_track_4\" contentType=\"notes\"/>"
               "<Track id=\"als_main_track\" name=\"Main\" contentType=\"tracks\"/></Structure>");
}

TEST (LiveTracks, ColourFromTheTrack)
{
    EXPECT_EQ (structureOf ("<Tracks>" + track ("MidiTrack", "1", R"(<Color Value="5"/>)") + "</Tracks>"),
               "<Structure><Track id=\"als_track_0\" color=\"#1aff2f\" contentType=\"notes\"/>"
               "<Track id=\"als_main_track\" contentType=\"tracks\"/></Structure>");
}

TEST (LiveTracks, OutputRoutingToAnotherTrack)
{
    const auto routed = [] (const std::string& target)
    { return "<DeviceChain><AudioOutputRouting><Target Value=\"" + target + "\"/></AudioOutputRouting></DeviceChain>"; };
    // Track.50 names Live's id, which belongs to the fifth track, so the destination is
    // als_track_4. The id must be complete digits, belong to a track in the set and not be the
    // track's own; otherwise no Channel is written and no error is raised.
    const std::pair<std::string, std::string> cases[] {
        { "AudioOut/Track.50/TrackIn", "<Channel destination=\"als_track_4\"/>" },
        { "AudioOut/Track.10/TrackIn", "" }, // its own id
        { "AudioOut/Track.5a/TrackIn", "" },
        { "AudioOut/Track./TrackIn", "" },
        { "AudioOut/Track.77/TrackIn", "" }, // no such track
        { "AudioOut/Main", "" },
    };
    for (const auto& [target, channel] : cases)
    {
        const auto structure = structureOf ("<Tracks>" + track ("AudioTrack", "10", routed (target)) + track ("AudioTrack", "20")
                                            + track ("AudioTrack", "30") + track ("AudioTrack", "40") + track ("GroupTrack", "50")
                                            + "</Tracks>");
        // Only the beginning is compared, since just the first track is routed. Without a channel
        // the element must close at once, so a wrong destination cannot slip through.
        EXPECT_TRUE (structure.starts_with ("<Structure><Track id=\"als_track_0\" contentType=\"audio\"" + (channel.empty() ? "/>" : ">" + channel)))
            << target << "\n" << structure;
    }
}

TEST (LiveTracks, FixedMixerValues)
{
    // Points at parameter 7 and holds no events: the pointer alone marks the parameter as
    // automated.
    const auto envelope = std::string (R"(<AutomationEnvelopes><Envelopes><AutomationEnvelope><EnvelopeTarget>)"
                                       R"(<PointeeId Value="7"/></EnvelopeTarget></AutomationEnvelope></Envelopes></AutomationEnvelopes>)");
    // A fixed value is dropped if an envelope targets its id: 7 matches, 8 does not. Volume must
    // be a number from 0 up and is written without an exponent. Pan goes from -1..1 to 0..1 as
    // (value + 1) / 2, so 0.25 becomes 0.625, and 1.5 is left out rather than clamped. With
    // PanMode 1 the pan is left out as well. A Volume outside the Mixer element is not read.
    const std::pair<std::string, std::string> cases[] {
        { mixer (parameter ("Volume", "0.5")), R"(<Channel><Volume unit="linear" value="0.5"/></Channel>)" },
        { envelope + mixer (parameter ("Volume", "0.5", "7")), "" },
        { envelope + mixer (parameter ("Volume", "0.5", "8")), R"(<Channel><Volume unit="linear" value="0.5"/></Channel>)" },
        { mixer (parameter ("Volume", "-1")), "" },
        { mixer (parameter ("Volume", "1e-7")), R"(<Channel><Volume unit="linear" value="0.0000001"/></Channel>)" },
        { mixer (parameter ("Volume", "abc")), "" },
        { mixer (parameter ("Pan", "-1")), R"(<Channel><Pan unit="normalized" value="0"/></Channel>)" },
        { mixer (parameter ("Pan", "1")), R"(<Channel><Pan unit="normalized" value="1"/></Channel>)" },
        { mixer (parameter ("Pan", "0")), R"(<Channel><Pan unit="normalized" value="0.5"/></Channel>)" },
        { mixer (parameter ("Pan", "0.25")), R"(<Channel><Pan unit="normalized" value="0.625"/></Channel>)" },
        { mixer (parameter ("Pan", "1.5")), "" },
        { mixer (parameter ("Pan", "0") + R"(<PanMode Value="1"/>)"), "" },
        { mixer (parameter ("Pan", "0") + R"(<PanMode Value="0"/>)"), R"(<Channel><Pan unit="normalized" value="0.5"/></Channel>)" },
        { mixer (parameter ("Volume", "1") + parameter ("Pan", "0")),
          R"(<Channel><Volume unit="linear" value="1"/><Pan unit="normalized" value="0.5"/></Channel>)" },
        { "<DeviceChain><Volume><Manual Value=\"1\"/></Volume></DeviceChain>", "" },
    };
    for (const auto& [inner, channel] : cases)
        EXPECT_EQ (structureOf ("<Tracks>" + track ("AudioTrack", "1", inner) + "</Tracks>"),
                   "<Structure><Track id=\"als_track_0\" contentType=\"audio\"" + (channel.empty() ? "/>" : ">" + channel + "</Track>")
                       + "<Track id=\"als_main_track\" contentType=\"tracks\"/></Structure>")
            << inner;
}

TEST (LiveTracks, Live8KeepsFixedMixerValuesAsTheirStartEvent)
{
    // Live 8 writes no "Manual": a parameter nobody automated holds one event from the start.
    const auto events = [] (const std::string& name, std::initializer_list<std::pair<const char*, const char*>> list)
    {
        std::string text = "<" + name + "><ArrangerAutomation><Events>";
        for (const auto& [time, value] : list)
            text += std::string ("<FloatEvent Time=\"") + time + "\" Value=\"" + value + "\"/>";
        return text + "</Events></ArrangerAutomation></" + name + ">";
    };
    // One event counts as a fixed value only if it stands at the start time -63072000; a second
    // event, or a single one at beat 4, means the value is not known to be constant. Pan is
    // converted as for a Manual: (-0.5 + 1) / 2 = 0.25. An empty event list gives nothing, and it
    // does not affect a neighbouring parameter that has a Manual.
    const std::pair<std::string, std::string> cases[] {
        { events ("Volume", { { "-63072000", "0.5" } }) + events ("Pan", { { "-63072000", "-0.5" } }),
          R"(<Channel><Volume unit="linear" value="0.5"/><Pan unit="normalized" value="0.25"/></Channel>)" },
        { events ("Volume", { { "-63072000", "0.5" }, { "8", "1" } }), "" },
        { events ("Volume", { { "4", "0.5" } }), "" },
        { events ("Volume", {}), "" },
        { parameter ("Volume", "0.25") + events ("Pan", {}), R"(<Channel><Volume unit="linear" value="0.25"/></Channel>)" },
    };
    for (const auto& [inner, channel] : cases)
        EXPECT_EQ (structureOf ("<Tracks>" + track ("AudioTrack", "1", mixer (inner)) + "</Tracks>"),
                   "<Structure><Track id=\"als_track_0\" contentType=\"audio\"" + (channel.empty() ? "/>" : ">" + channel + "</Track>")
                       + "<Track id=\"als_main_track\" contentType=\"tracks\"/></Structure>")
            << inner;

    // Its main track keeps the mixer in "MasterChain".
    const auto main = R"(<MasterTrack><MasterChain><Mixer>)" + events ("Volume", { { "-63072000", "0.7" } })
                      + events ("Pan", { { "-63072000", "0.5" } }) + events ("Tempo", { { "-63072000", "95" } })
                      + R"(</Mixer></MasterChain></MasterTrack>)";
    EXPECT_EQ (structureOf (main), R"(<Structure><Track id="als_main_track" contentType="tracks"><Channel>)"
                                   R"(<Volume unit="linear" value="0.7"/><Pan unit="normalized" value="0.75"/></Channel></Track></Structure>)");
}

TEST (LiveTracks, GroupsNestTheirMembersAfterTheirChannel)
{
    const auto volume = mixer (parameter ("Volume", "1"));
    // The fourth argument of track is the parent's Live id. The first track names group 3 before
    // that group appears, so parents can only be resolved once the whole list is known. Numbers
    // still follow the list, which is why als_track_1 contains als_track_0. Group 3 holds tracks 2
    // and 4, group 4 holds 5, and a return track is accepted as a parent as well, here for track
    // 8.
    EXPECT_EQ (structureOf ("<Tracks>" + track ("MidiTrack", "2", "", "3") + track ("GroupTrack", "3", volume)
                            + track ("GroupTrack", "4", "", "3") + track ("AudioTrack", "5", "", "4") + track ("AudioTrack", "6")
                            + track ("ReturnTrack", "7") + track ("AudioTrack", "8", "", "7") + "</Tracks>"),
               "<Structure><Track id=\"als_track_1\" contentType=\"tracks\"><Channel><Volume unit=\"linear\" value=\"1\"/></Channel>"
               "<Track id=\"als_track_0\" contentType=\"notes\"/>"
               "<Track id=\"als_track_2\" contentType=\"tracks\"><Track id=\"als_track_3\" contentType=\"audio\"/></Track></Track>"
               "<Track id=\"als_track_4\" contentType=\"audio\"/>"
               "<Track id=\"als_track_5\" contentType=\"tracks\"><Track id=\"als_track_6\" contentType=\"audio\"/></Track>"
               "<Track id=\"als_main_track\" contentType=\"tracks\"/></Structure>");
}

TEST (LiveTracks, InconsistentTracksFailTheConversion)
{
    // Missing and duplicate ids are reported by position from 0, since the id cannot name the
    // track: the third track repeating id 1 is "track 2". The later checks name the track by its
    // Live id, such as 9. An empty id or a TrackGroupId without a value counts as missing. The
    // last case puts a ring of 2, 3 and 4 beside a sound group 1 with a member, so a cycle must be
    // found even when other tracks hang together properly.
    const std::pair<std::string, std::string> cases[] {
        { track ("MidiTrack", "1") + "<AudioTrack><TrackGroupId Value=\"-1\"/></AudioTrack>", "track 1: ID is missing" },
        { track ("MidiTrack", "") , "track 0: ID is missing" },
        { track ("MidiTrack", "1") + track ("AudioTrack", "2") + track ("AudioTrack", "1"), "track 2: duplicate ID 1" },
        { "<MidiTrack Id=\"9\"/>", "track 9: TrackGroupId is missing" },
        { "<MidiTrack Id=\"9\"><TrackGroupId/></MidiTrack>", "track 9: TrackGroupId is missing" },
        { track ("MidiTrack", "1", "", "5"), "track 1: parent group 5 is missing" },
        { track ("MidiTrack", "1") + track ("AudioTrack", "2", "", "1"), "track 2: parent 1 is not a group" },
        { track ("GroupTrack", "1", "", "2") + track ("GroupTrack", "2", "", "1"), "cycle in group assignments" },
        { track ("GroupTrack", "1", "", "1"), "cycle in group assignments" },
        { track ("GroupTrack", "1") + track ("GroupTrack", "2", "", "3") + track ("GroupTrack", "3", "", "4")
              + track ("GroupTrack", "4", "", "2") + track ("AudioTrack", "5", "", "1"),
          "cycle in group assignments" },
    };
    for (const auto& [tracks, error] : cases)
        EXPECT_EQ (structureError ("<Tracks>" + tracks + "</Tracks>"), error) << tracks;

    // Written out in full because the sets from liveSet convert even when the body names no main
    // track.
    EXPECT_EQ (convertAbletonStructure (parsed (R"(<Ableton MinorVersion="11.0"><LiveSet><Tracks/></LiveSet></Ableton>)")).error,
               "main track is missing");
}

// MainTrack comes first in the text, so the choice depends on the element name and not on the
// order.
TEST (LiveTracks, MasterTrackWinsOverMainTrack)
{
    EXPECT_EQ (structureOf (R"(<MainTrack><Name><EffectiveName Value="Main"/></Name></MainTrack>)"
                            R"(<MasterTrack><Name><EffectiveName Value="Master"/></Name></MasterTrack>)"),
               R"(<Structure><Track id="als_main_track" name="Master" contentType="tracks"/></Structure>)");
}

TEST (LiveTracks, GroupNestingDeeperThanTheCheckTakesIsRefused)
{
    // Makes depth + 1 groups, each inside the one before, so depth counts the levels below the
    // outermost group.
    const auto chain = [] (int depth)
    {
        std::string tracks = track ("GroupTrack", "0");
        for (int i = 1; i <= depth; ++i)
            tracks += track ("GroupTrack", std::to_string (i), "", std::to_string (i - 1));
        return "<Tracks>" + tracks + "</Tracks>";
    };
    // Both sides of the limit: exactly the maximum converts, one level more is an error for the
    // whole set, not a cut-off tree.
    EXPECT_EQ (structureError (chain (maxAbletonGroupDepth)), "");
    EXPECT_EQ (structureError (chain (maxAbletonGroupDepth + 1)), "group nesting deeper than 200 levels");
}
} // namespace
} // namespace tonvik::test
