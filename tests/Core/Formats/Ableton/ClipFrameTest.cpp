/*
 * Checks how one clip element becomes a Clip node: ClipText builds the XML text, readAbletonClip
 * reads the parsed node, and the tests compare the resulting element, the error text and the
 * counters. frameXml and readFrame are the usual way in; tests that need counts to add up over
 * several clips call the reader directly. The counters belong to the caller, and addBoundsFinding
 * later turns them into import findings.
 */
#include "ClipFixtures.h"
#include "Core/Formats/Ableton/LiveClipFrame.h"

namespace tonvik::test
{
namespace
{
struct Frame
{
    ClipResult result;
    ClipCounts counts;
};

Frame readFrame (const ClipText& clip)
{
    Frame frame;
    // The 2 and 5 come back in each refusal as "Ableton clip 2/5", so the expected error texts
    // below depend on them.
    frame.result = readAbletonClip (parsed (clip.text()), 2, 5, frame.counts);
    return frame;
}

std::string frameXml (const ClipText& clip)
{
    const auto frame = readFrame (clip);
    EXPECT_EQ (frame.result.error, "");
    // For a refused clip the error text is returned instead of dereferencing an empty result, so
    // the comparison fails with a readable message.
    return frame.result.clip ? xml (*frame.result.clip) : frame.result.error;
}

TEST (ClipFrame, PositionLengthAndSwitch)
{
    // The duration is CurrentEnd minus CurrentStart, here 12 - 8 = 4, and enable is the inverse of
    // Disabled, which may be "true", "false" or "1".
    EXPECT_EQ (frameXml (ClipText()), R"(<Clip time="8" duration="4" enable="true"/>)");
    EXPECT_EQ (frameXml (ClipText().disabled ("1")), R"(<Clip time="8" duration="4" enable="false"/>)");
    EXPECT_EQ (frameXml (ClipText().span ("0.5", "0.75").disabled ("true")),
               R"(<Clip time="0.5" duration="0.25" enable="false"/>)");
}

TEST (ClipFrame, ContradictoryFramesAreRefused)
{
    // Time and CurrentStart are compared as texts, so "8.0" is refused against "8" although the
    // numbers are equal. Two equal "abc" texts pass that comparison and fail only at the
    // subtraction. From -1e308 to 1e308 both ends are finite, but their difference of 2e308
    // overflows a double.
    const std::pair<ClipText, std::string> cases[] {
        { ClipText().time (""), "Ableton clip 2/5: Time, CurrentStart, or CurrentEnd is missing" },
        { ClipText().start (""), "Ableton clip 2/5: Time, CurrentStart, or CurrentEnd is missing" },
        { ClipText().end (""), "Ableton clip 2/5: Time, CurrentStart, or CurrentEnd is missing" },
        { ClipText().start ("8.0"), "Ableton clip 2/5: Time and CurrentStart differ (8 != 8.0)" },
        { ClipText().time ("abc").start ("abc"), "Ableton clip 2/5: CurrentEnd minus CurrentStart is not a finite number" },
        { ClipText().span ("-1e308", "1e308"), "Ableton clip 2/5: CurrentEnd minus CurrentStart is not a finite number" },
        { ClipText().disabled ("TRUE"), "Ableton clip 2/5: Disabled is missing or invalid" },
        { ClipText().disabled (""), "Ableton clip 2/5: Disabled is missing or invalid" },
    };
    for (const auto& [clip, error] : cases)
    {
        const auto frame = readFrame (clip);
        EXPECT_FALSE (frame.result.clip) << clip.text();
        EXPECT_EQ (frame.result.error, error) << clip.text();
    }
}

TEST (ClipFrame, NegativeLengthKeepsTheClipWithoutDuration)
{
    // The end at 6 lies before the start at 8, giving -2: the clip stays, only its duration is
    // left out, and the counter records it.
    const auto frame = readFrame (ClipText().end ("6"));
    ASSERT_TRUE (frame.result.clip);
    EXPECT_EQ (xml (*frame.result.clip), R"(<Clip time="8" enable="true"/>)");
    EXPECT_EQ (frame.counts.negativeLengths, 1);
}

TEST (ClipFrame, NameAndColour)
{
    EXPECT_EQ (frameXml (ClipText().inner (R"(<Name Value="Hook"/><ColorIndex Value="69"/>)")),
               R"(<Clip time="8" duration="4" enable="true" name="Hook" color="#3c3c3c"/>)");
    // An empty Name value is still written as name="", while a Name element with no Value
    // attribute gives no name at all.
    EXPECT_EQ (frameXml (ClipText().inner (R"(<Name Value=""/>)")), R"(<Clip time="8" duration="4" enable="true" name=""/>)");
    EXPECT_EQ (frameXml (ClipText().inner ("<Name/>")), R"(<Clip time="8" duration="4" enable="true"/>)");
}

TEST (ClipFrame, LoopSettings)
{
    // With the loop on, playStart is LoopStart plus StartRelative: 0.50 + 0.25 = 0.75. With it
    // off, LoopStart and LoopEnd become playStart and playStop. Copied values keep their spelling,
    // as "0.50" and "+2.0" show. A missing or unreadable LoopOn gives no loop attributes and is
    // not counted as an unreadable loop.
    const std::pair<std::string, std::string> cases[] {
        { loopOf ("true", "0", "4", "1"), R"( loopStart="0" loopEnd="4" playStart="1")" },
        { loopOf ("1", "0.50", "4", "0.25"), R"( loopStart="0.50" loopEnd="4" playStart="0.75")" },
        { loopOf ("false", "2", "6"), R"( playStart="2" playStop="6")" },
        { loopOf ("false", "+2.0", "6"), R"( playStart="+2.0" playStop="6")" },
        { loopOf ("yes", "0", "4", "1"), "" },
        { "<LoopStart Value=\"0\"/>", "" },
    };
    for (const auto& [loop, attributes] : cases)
    {
        const auto frame = readFrame (ClipText().loop (loop));
        ASSERT_TRUE (frame.result.clip);
        EXPECT_EQ (xml (*frame.result.clip), "<Clip time=\"8\" duration=\"4\" enable=\"true\"" + attributes + "/>") << loop;
        EXPECT_EQ (frame.counts.unreadableLoops, 0) << loop;
    }

    // Once LoopOn is readable, one missing or non-numeric value drops all the loop attributes
    // together and counts the clip once.
    for (const auto& loop : { loopOf ("true", "0", "4"), loopOf ("true", "0", "x", "1"), loopOf ("false", "a", "4") })
    {
        const auto frame = readFrame (ClipText().loop (loop));
        EXPECT_EQ (xml (*frame.result.clip), R"(<Clip time="8" duration="4" enable="true"/>)") << loop;
        EXPECT_EQ (frame.counts.unreadableLoops, 1) << loop;
    }
}

TEST (ClipFrame, ClipTimeSignaturesAreCountedNotWritten)
{
    // The four reads share these counters, so the two signatures with only a numerator add up
    // under "3/?". The one with neither part is not counted.
    ClipCounts counts;
    const auto signature = [] (const std::string& parts)
    { return ClipText().inner ("<TimeSignature><TimeSignatures><RemoteableTimeSignature>" + parts
                                 + "</RemoteableTimeSignature></TimeSignatures></TimeSignature>").text(); };
    for (const auto& clip : { signature (R"(<Numerator Value="3"/>)"), signature (R"(<Numerator Value="4"/><Denominator Value="4"/>)"),
                              signature (R"(<Numerator Value="3"/>)"), signature ("") })
        EXPECT_EQ (xml (*readAbletonClip (parsed (clip), 0, 0, counts).clip), R"(<Clip time="8" duration="4" enable="true"/>)");
    EXPECT_EQ (counts.clipTimeSignatures, (FindingCounts { { "3/?", 2 }, { "4/4", 1 } }));
}

TEST (ClipFrame, BoundsFindings)
{
    std::vector<ImportFinding> findings;
    addBoundsFinding (ClipCounts {}, findings);
    EXPECT_TRUE (findings.empty());

    ClipCounts counts;
    counts.negativeLengths = 1;
    counts.unreadableLoops = 2;
    counts.excludedClips = 4;
    addBoundsFinding (counts, findings);
    // The first finding adds negative lengths and unreadable loops, 1 + 2 = 3; excluded clips get
    // a finding of their own.
    EXPECT_EQ (findings, (std::vector<ImportFinding> {
                             { "ableton_clip_grenzen_unlesbar", "Clips with an unreadable start point, loop or negative length (kept without them): 3", 3 },
                             { "ableton_midi_clips_ausgeschlossen", "MIDI clips with missing or inconsistent time fields or Disabled: 4", 4 } }));
}
} // namespace
} // namespace tonvik::test
