/*
 * Compares the compact XML of a LiveSet before and after tonvik::shapeAbletonBinary, and of a
 * device list before and after tonvik::shapeAudioUnits. Both functions change the tree they are
 * given, so a test parses a literal, lets the call alter the tree and serialises it for
 * comparison. Inputs that a rule must leave alone are either written out or compared with their
 * own parse and serialise round trip. Findings are checked beside the text, with their order,
 * messages and counts.
 */
#include "Core/Formats/Ableton/AbletonBinaryShape.h"
#include "Core/Formats/TreeXml.h"
#include "LiveSetFixtures.h"

#include <gtest/gtest.h>

namespace
{
using tonvik::test::parsed;
using tonvik::test::xml;

/** The shaped LiveSet as compact XML, and the findings made. */
std::string shaped (const std::string& liveSetText, std::vector<tonvik::ImportFinding>* findings = nullptr)
{
    auto liveSet = parsed (liveSetText);
    // Starts empty on each call, so a vector that a caller passes twice ends up with the findings
    // of the last call alone.
    std::vector<tonvik::ImportFinding> made;
    tonvik::shapeAbletonBinary (liveSet, made);
    if (findings != nullptr)
        *findings = made;
    return xml (liveSet);
}

// The input has no Manual and no Mixer, so either one in the shaped text was put there by the
// shaping.
std::string panChain (const std::string& events)
{
    return "<DeviceChain><TrackDevice><Pan><ArrangerAutomation><Events>" + events + "</Events></ArrangerAutomation></Pan></TrackDevice></DeviceChain>";
}

TEST (AbletonBinaryShape, Tracks)
{
    // Each pair is the text before and after. A GroupTrack, even one that follows, keeps the
    // MidiTrack of the second pair from getting a TrackGroupId. Two sequencers in a PlayerDevice
    // name no single kind, so that PlayerTrack stays whole. Of two AudioOutputRoutable elements
    // the first is renamed, but none is when an AudioOutputRouting already stands beside it, as
    // that would give two of the same name.
    const std::pair<const char*, const char*> cases[] {
        // Without a group track every track is top level, whatever its kind.
        { "<LiveSet><Tracks><MidiTrack/><Odd><TrackGroupId Value=\"3\"/></Odd></Tracks></LiveSet>",
          R"(<LiveSet><Tracks><MidiTrack><TrackGroupId Value="-1"/></MidiTrack><Odd><TrackGroupId Value="3"/></Odd></Tracks></LiveSet>)" },
        { "<LiveSet><Tracks><MidiTrack/><GroupTrack/></Tracks></LiveSet>", "<LiveSet><Tracks><MidiTrack/><GroupTrack/></Tracks></LiveSet>" },
        { "<LiveSet><Tracks><SendTrack/></Tracks></LiveSet>", R"(<LiveSet><Tracks><ReturnTrack><TrackGroupId Value="-1"/></ReturnTrack></Tracks></LiveSet>)" },
        // The one sequencer becomes the main one and names the track's kind; the frozen
        // sequencer's contents replace the freeze sequencer's.
        { "<LiveSet><Tracks><PlayerTrack><TrackGroupId Value=\"-1\"/><DeviceChain><PlayerDevice><Other/><AudioSequencer A=\"1\"><Clips/></AudioSequencer></PlayerDevice>"
          "<FreezeSequencer><Old/><AudioSequencer B=\"2\"><Frozen/></AudioSequencer></FreezeSequencer></DeviceChain></PlayerTrack></Tracks></LiveSet>",
          R"(<LiveSet><Tracks><AudioTrack><TrackGroupId Value="-1"/><DeviceChain><MainSequencer A="1"><Clips/></MainSequencer>)"
          R"(<FreezeSequencer><Frozen/></FreezeSequencer></DeviceChain></AudioTrack></Tracks></LiveSet>)" },
        { "<LiveSet><Tracks><PlayerTrack><TrackGroupId Value=\"-1\"/><DeviceChain><PlayerDevice><MidiSequencer/><AudioSequencer/></PlayerDevice>"
          "</DeviceChain></PlayerTrack></Tracks></LiveSet>",
          R"(<LiveSet><Tracks><PlayerTrack><TrackGroupId Value="-1"/><DeviceChain><PlayerDevice><MidiSequencer/><AudioSequencer/></PlayerDevice>)"
          R"(</DeviceChain></PlayerTrack></Tracks></LiveSet>)" },
        { "<LiveSet><Tracks><GroupTrack><DeviceChain><AudioOutputRoutable/><AudioOutputRoutable/></DeviceChain></GroupTrack></Tracks></LiveSet>",
          "<LiveSet><Tracks><GroupTrack><DeviceChain><AudioOutputRouting/><AudioOutputRoutable/></DeviceChain></GroupTrack></Tracks></LiveSet>" },
        { "<LiveSet><Tracks><GroupTrack><DeviceChain><AudioOutputRoutable/><AudioOutputRouting/></DeviceChain></GroupTrack></Tracks></LiveSet>",
          "<LiveSet><Tracks><GroupTrack><DeviceChain><AudioOutputRoutable/><AudioOutputRouting/></DeviceChain></GroupTrack></Tracks></LiveSet>" },
    };
    for (const auto& [before, after] : cases)
        EXPECT_EQ (shaped (before), after) << before;
}

TEST (AbletonBinaryShape, PanFromItsOneEventBeforeTheSong)
{
    const auto track = [] (const std::string& chain) { return "<LiveSet><Tracks><GroupTrack>" + chain + "</GroupTrack></Tracks></LiveSet>"; };
    // Expected in two places: the pan under TrackDevice gains a Manual with the event's 0.25, and
    // a new Mixer after TrackDevice holds a copy of the completed pan.
    const auto pan = R"(<Pan><Manual Value="0.25"/><ArrangerAutomation><Events><FloatEvent Time="-63072000" Value="0.25"/></Events></ArrangerAutomation></Pan>)";
    EXPECT_EQ (shaped (track (panChain (R"(<FloatEvent Time="-63072000" Value="0.25"/>)"))),
               track (std::string ("<DeviceChain><TrackDevice>") + pan + "</TrackDevice><Mixer>" + pan + "</Mixer></DeviceChain>"));

    // Each input misses one condition: a second event, a time of 0, no Value, or a BoolEvent in
    // place of a FloatEvent. Neither a Manual nor a Mixer may then appear.
    for (const auto* events : { R"(<FloatEvent Time="-63072000" Value="0.25"/><FloatEvent Time="4" Value="0"/>)", R"(<FloatEvent Time="0" Value="0.25"/>)",
                                R"(<FloatEvent Time="-63072000"/>)", R"(<BoolEvent Time="-63072000" Value="1"/>)" })
        EXPECT_EQ (shaped (track (panChain (events))), tonvik::test::xml (parsed (track (panChain (events))))) << events;
}

TEST (AbletonBinaryShape, MainTrack)
{
    const auto automation = [] (const char* time) { return std::string ("<ArrangerAutomation><Events><FloatEvent Time=\"") + time + "\" Value=\"96\"/></Events></ArrangerAutomation>"; };
    // The second time, -6.3072e7, equals -63072000, so times have to be compared as numbers; a
    // text comparison would leave TimeSignature without its Manual. The event keeps its own
    // spelling.
    EXPECT_EQ (shaped ("<LiveSet><MasterTrack><MasterChain><MasterDevice><Tempo>" + automation ("-63072000") + "</Tempo><TimeSignature>"
                       + automation ("-6.3072e7") + "</TimeSignature></MasterDevice></MasterChain></MasterTrack></LiveSet>"),
               "<LiveSet><MasterTrack><DeviceChain><Mixer><Tempo><Manual Value=\"96\"/>" + automation ("-63072000")
                   + "</Tempo><TimeSignature><Manual Value=\"96\"/>" + automation ("-6.3072e7") + "</TimeSignature></Mixer></DeviceChain></MasterTrack></LiveSet>");
    // A parameter that has its Manual keeps it.
    EXPECT_EQ (shaped ("<LiveSet><MasterTrack><MasterChain><MasterDevice><Tempo><Manual Value=\"1\"/>" + automation ("-63072000")
                       + "</Tempo></MasterDevice></MasterChain></MasterTrack></LiveSet>"),
               "<LiveSet><MasterTrack><DeviceChain><Mixer><Tempo><Manual Value=\"1\"/>" + automation ("-63072000")
                   + "</Tempo></Mixer></DeviceChain></MasterTrack></LiveSet>");
}

TEST (AbletonBinaryShape, AudioUnitDescriptions)
{
    // Attributes are copied into child elements and also stay. An empty Manufacturer gives no
    // child. Component numbers must be plain digits within 32 unsigned bits: 4294967295 passes,
    // 4294967296 is one too many. 00000000001 has eleven characters, one more than the largest
    // value needs, and is refused although it equals 1. An existing Name child wins over the
    // attribute.
    const std::pair<const char*, const char*> cases[] {
        { R"(<AuPluginInfo Name="Reverb" Manufacturer="" ComponentType="1635085685" ComponentSubType="4294967295" ComponentManufacturer="4294967296"/>)",
          R"(<AuPluginInfo Name="Reverb" Manufacturer="" ComponentType="1635085685" ComponentSubType="4294967295" ComponentManufacturer="4294967296">)"
          R"(<Name Value="Reverb"/><ComponentType Value="1635085685"/><ComponentSubType Value="4294967295"/></AuPluginInfo>)" },
        { R"(<AuPluginInfo Manufacturer="x1" ComponentType="aufx" ComponentSubType="00000000001" ComponentManufacturer="-1"/>)",
          R"(<AuPluginInfo Manufacturer="x1" ComponentType="aufx" ComponentSubType="00000000001" ComponentManufacturer="-1"><Manufacturer Value="x1"/></AuPluginInfo>)" },
        { R"(<AuPluginInfo Name="New"><Name Value="Old"/></AuPluginInfo>)", R"(<AuPluginInfo Name="New"><Name Value="Old"/></AuPluginInfo>)" },
    };
    for (const auto& [before, after] : cases)
    {
        auto node = parsed (std::string ("<Devices>") + before + "</Devices>");
        tonvik::shapeAudioUnits (node);
        EXPECT_EQ (xml (node), std::string ("<Devices>") + after + "</Devices>") << before;
    }
}

TEST (AbletonBinaryShape, ColoursSampleVolumesAndDenominators)
{
    std::vector<tonvik::ImportFinding> findings;
    // All four ColorIndex elements go, the one inside Device too. The neighbours 2 and 3 would
    // catch a removal loop that steps over the element after an erased one.
    EXPECT_EQ (shaped ("<LiveSet><Tracks><MidiTrack><ColorIndex Value=\"1\"/><Name/><ColorIndex Value=\"2\"/><ColorIndex Value=\"3\"/>"
                       "<Devices><Device><ColorIndex Value=\"4\"/></Device></Devices><TrackGroupId Value=\"-1\"/></MidiTrack></Tracks></LiveSet>",
                       &findings),
               R"(<LiveSet><Tracks><MidiTrack><Name/><Devices><Device/></Devices><TrackGroupId Value="-1"/></MidiTrack></Tracks></LiveSet>)");
    ASSERT_EQ (findings.size(), 1u);
    // Counts the track's own 1, 2 and 3; the device's 4 is dropped without being reported.
    EXPECT_EQ (findings[0], (tonvik::ImportFinding { "ableton_altformat_farben_nicht_uebernommen",
                                                     "Farbnummern der alten Fassung an Spuren, Szenen und Clips: 3", 3 }));

    // Puts the tested denominator before a second one of 9, which must come out unchanged in each
    // row, even where the first is removed.
    const auto signature = [] (const char* denominator)
    {
        return std::string ("<TimeSignatures><RemoteableTimeSignature><Numerator Value=\"3\"/>") + denominator
             + "<Denominator Value=\"9\"/></RemoteableTimeSignature></TimeSignatures>";
    };
    // The value is an exponent of two: 0 gives 1, 2 gives 4, 4 gives 16. The element is dropped
    // for 5, which would be 32, and for a fraction, a word or a missing Value, so no raw exponent
    // is left to pass for a denominator.
    const std::pair<const char*, const char*> denominators[] {
        { R"(<Denominator Value="0"/>)", R"(<Denominator Value="1"/>)" },
        { R"(<Denominator Value="2"/>)", R"(<Denominator Value="4"/>)" },
        { R"(<Denominator Value="4"/>)", R"(<Denominator Value="16"/>)" },
        { R"(<Denominator Value="5"/>)", "" },
        { R"(<Denominator Value="2.5"/>)", "" },
        { R"(<Denominator Value="two"/>)", "" },
        { "<Denominator/>", "" },
    };
    for (const auto& [before, after] : denominators)
    {
        EXPECT_EQ (shaped ("<LiveSet><AudioClip><SampleVolume Value=\"1\"/><TimeSignature>" + signature (before) + "</TimeSignature></AudioClip></LiveSet>"),
                   "<LiveSet><AudioClip><TimeSignature>" + signature (after) + "</TimeSignature></AudioClip></LiveSet>")
            << before;
    }
    // Outside clips a time signature and a sample volume mean what they say.
    const auto elsewhere = "<LiveSet><Mixer><SampleVolume Value=\"1\"/><TimeSignature>" + signature ("<Denominator Value=\"5\"/>") + "</TimeSignature></Mixer></LiveSet>";
    // The vector still holds the colour finding from above, so it is empty afterwards only because
    // shaped assigns over it.
    EXPECT_EQ (shaped (elsewhere, &findings), xml (parsed (elsewhere)));
    EXPECT_TRUE (findings.empty());
}

TEST (AbletonBinaryShape, CuePointsAreCountedAfterColours)
{
    std::vector<tonvik::ImportFinding> findings;
    shaped ("<LiveSet><Scenes><Scene><ColorIndex Value=\"1\"/></Scene></Scenes><CuePointManager><CuePoints><CuePoint/><CuePoint/><CuePoint/>"
            "<CuePoint/></CuePoints></CuePointManager></LiveSet>",
            &findings);
    ASSERT_EQ (findings.size(), 2u);
    EXPECT_EQ (findings[0].code, "ableton_altformat_farben_nicht_uebernommen");
    // Four cue points make one finding, which carries the number in its message and again as its
    // count.
    EXPECT_EQ (findings[1], (tonvik::ImportFinding { "marker_art_nicht_uebernommen", "Ableton-Binaerformat: CuePoints: 4", 4 }));

    // An empty CuePoints gives no finding at all, rather than one with a count of 0.
    shaped ("<LiveSet><CuePointManager><CuePoints/></CuePointManager></LiveSet>", &findings);
    EXPECT_TRUE (findings.empty());
}
} // namespace
