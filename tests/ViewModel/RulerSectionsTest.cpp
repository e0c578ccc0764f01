/*
 * Builds project rows by hand, turns them into arrangement data and checks the ruler marks, the
 * sections and the reasons given when either is absent. The tests start from the rows of pageRows,
 * change single fields and compute again, so a later check in a test builds on the earlier
 * changes. The expected numbers rest on 960 ticks to a quarter note and, where no tempo is set, on
 * 1920 ticks to a second.
 */
#include "PageRows.h"
#include "Support/LogCapture.h"

#include "ViewModel/Project/ProjectPageModel.h"
#include "ViewModel/RulerSections.h"

#include <gtest/gtest.h>

using namespace tonvik::test;

namespace
{
// One track with one clip from `startBeats` that lasts `ticks`.
TonvikQueries::ProjectViewRows endingAt (std::int64_t ticks, std::string startBeats = "0")
{
    // The arrangement ends at the start in beats times 960 plus the ticks: start "-1" with 960
    // ticks ends at 0.
    auto rows = pageRows();
    rows.tracks = { track (1, "Keys") };
    rows.arrClips = { midiClip (1, 1, std::move (startBeats), ticks) };
    return rows;
}

// Keeps the order of the marks, so one comparison checks their number, order and text.
juce::StringArray labels (const ArrangementData& data)
{
    juce::StringArray texts;
    for (const auto& mark : data.marks)
        texts.add (mark.label);
    return texts;
}

// The time stays text, so a test can also pass one that is no number, such as "abc".
TonvikQueries::MarkerRow marker (std::string time, std::optional<std::string> name, std::optional<std::string> colour = {})
{
    TonvikQueries::MarkerRow row;
    row.time = std::move (time);
    row.name = std::move (name);
    row.color = std::move (colour);
    return row;
}
} // namespace

// A beat is 3840 ticks divided by the denominator and a bar is that times the numerator: 6/8 gives
// 480 and 2880. 3840 / 7 is not whole, so 3/7 has no bar. A leading plus is accepted, but a minus
// or a decimal point counts as no time signature, and an automated signature gives no bar even
// when its numbers are readable.
TEST (RulerSections, BarLengthsOfTimeSignatures)
{
    struct Case
    {
        std::optional<std::string> num, den;
        bool automated;
        std::optional<std::int64_t> ticks;
        std::int64_t beat;
        const char* reason;
    };
    const Case cases[] = {
        { "4", "4", false, 3840, 960, "" },
        { "6", "8", false, 2880, 480, "" },
        { "+3", "4", false, 2880, 960, "" },
        { "3", "7", false, std::nullopt, 0, "no bar grid: the time signature does not divide evenly" },
        { "4", "4", true, std::nullopt, 0, "no bar grid: the time signature varies" },
        { "3", std::nullopt, false, std::nullopt, 0, "no bar grid: no time signature" },
        { "-3", "4", false, std::nullopt, 0, "no bar grid: no time signature" },
        { "4.0", "4", false, std::nullopt, 0, "no bar grid: no time signature" },
    };
    for (const auto& c : cases)
    {
        TonvikQueries::ProjectMetaRow meta;
        meta.timeSigNum = c.num;
        meta.timeSigDen = c.den;
        meta.timeSigAutomated = c.automated;
        const auto bar = barLengthOf (meta);
        EXPECT_EQ (bar.ticks, c.ticks) << c.num.value_or ("-") << "/" << c.den.value_or ("-");
        EXPECT_EQ (bar.beatTicks, c.beat);
        EXPECT_EQ (bar.reason, c.reason);
    }

    // The same signature has to reach the marks: bar 2 of a 6/8 arrangement starts at 2880, not at
    // 3840.
    auto rows = endingAt (7680);
    rows.meta.timeSigNum = "6";
    rows.meta.timeSigDen = "8";
    const auto data = arrangementOf (rows);
    EXPECT_EQ (data.beatTicks, 480);
    EXPECT_EQ (data.marks[1].ticks, 2880);
}

// The end is exclusive: with bars of 3840 ticks, a clip ending at 7680 fills two bars, and one
// tick more opens a third.
TEST (RulerSections, BarMarksReachTheLastBarThatHoldsAClip)
{
    auto data = arrangementOf (endingAt (7680));
    EXPECT_EQ (labels (data), juce::StringArray ({ "1", "2" }));
    EXPECT_EQ (data.marks[1].ticks, 3840);
    EXPECT_TRUE (data.marks[0].labelled);
    EXPECT_EQ (data.marks[0].tooltip, "0:00");
    EXPECT_EQ (data.marks[1].tooltip, "0:02");
    EXPECT_EQ (data.gridReason, "");
    EXPECT_FALSE (data.secondsRuler);
    EXPECT_TRUE (data.timeCertain);

    data = arrangementOf (endingAt (7681));
    EXPECT_EQ (labels (data), juce::StringArray ({ "1", "2", "3" }));
    EXPECT_EQ (data.marks[2].ticks, 7680);

    auto rows = endingAt (7680);
    // The offset moves the numbers on the bars, not their count.
    rows.meta.barOffset = -1;
    EXPECT_EQ (labels (arrangementOf (rows)), juce::StringArray ({ "0", "1" }));

    // Only the clock times go; the bar marks need no tempo. A tempo that is not a number has the
    // same effect.
    rows.meta.tempoAutomated = true;
    EXPECT_EQ (arrangementOf (rows).marks[1].tooltip, "") << "no clock times while the tempo varies";
    rows.meta.tempoAutomated = false;
    rows.meta.tempo = "fast";
    EXPECT_EQ (arrangementOf (rows).marks[1].tooltip, "");

    // Index 39 is bar 40, after 39 * 4 beats of 0.6 seconds each. The clock text is rounded, since
    // cutting off would give 1:33.
    auto slow = endingAt (3840 * 40);
    slow.meta.tempo = "100";
    EXPECT_EQ (arrangementOf (slow).marks[39].tooltip, "1:34") << "bar 40 starts after 93.6 seconds";
}

TEST (RulerSections, ReasonsWhenThereAreNoBars)
{
    auto rows = pageRows();
    EXPECT_EQ (arrangementOf (rows).gridReason, "no bar grid: no clips with known length");

    // The clip ends exactly at tick 0, where bar 1 would start.
    EXPECT_EQ (arrangementOf (endingAt (960, "-1")).gridReason, "no bar grid: arrangement ends before bar 1");

    // 200000 bars are still drawn. One tick more needs another bar, and then all marks are dropped
    // instead of the list being cut short.
    const auto atLimit = arrangementOf (endingAt (200000LL * 3840));
    EXPECT_EQ (atLimit.marks.size(), 200000u);
    EXPECT_EQ (atLimit.gridReason, "");
    const auto pastLimit = arrangementOf (endingAt (200000LL * 3840 + 1));
    EXPECT_TRUE (pastLimit.marks.empty());
    EXPECT_EQ (pastLimit.gridReason, "no bar grid: too many bars");
}

// Without a bar length the ruler falls back to seconds: 7680 ticks at 1920 a second make four
// marks, none at the end itself. The grid reason stays empty because the seconds take the place of
// the bars.
TEST (RulerSections, SecondsWhenTheTimeSignatureGivesNoBars)
{
    auto rows = endingAt (7680);
    rows.meta.timeSigAutomated = true;
    auto data = arrangementOf (rows);
    EXPECT_TRUE (data.secondsRuler);
    EXPECT_TRUE (data.timeCertain);
    EXPECT_EQ (data.beatTicks, 0);
    EXPECT_EQ (labels (data), juce::StringArray ({ "0:00", "0:01", "0:02", "0:03" }));
    EXPECT_EQ (data.marks[1].ticks, 1920);
    EXPECT_EQ (data.gridReason, "");

    // The stored tempo still spaces the marks, but the times are now only approximate, which the
    // "~" shows.
    rows.meta.tempoAutomated = true;
    data = arrangementOf (rows);
    EXPECT_FALSE (data.timeCertain);
    EXPECT_EQ (labels (data), juce::StringArray ({ "~0:00", "~0:01", "~0:02", "~0:03" }));

    // With no tempo there are no seconds either, so the reason for the missing bars comes back.
    rows.meta.tempo.reset();
    data = arrangementOf (rows);
    EXPECT_TRUE (data.marks.empty());
    EXPECT_FALSE (data.secondsRuler);
    EXPECT_EQ (data.gridReason, "no bar grid: the time signature varies");

    // An arrangement that ends at 0 has no seconds either; the bar reason stays.
    auto atZero = endingAt (960, "-1");
    atZero.meta.timeSigAutomated = true;
    EXPECT_EQ (arrangementOf (atZero).gridReason, "no bar grid: the time signature varies");

    // The limit of 200000 marks holds for seconds as well, and one tick past it empties the ruler.
    auto many = endingAt (200000LL * 1920);
    many.meta.timeSigAutomated = true;
    EXPECT_EQ (arrangementOf (many).marks.size(), 200000u);
    many.arrClips[0].usedTicks.value += 1;
    data = arrangementOf (many);
    EXPECT_TRUE (data.marks.empty());
    EXPECT_EQ (data.gridReason, "no bar grid: too many bars");
}

TEST (RulerSections, SecondsFollowTheTempoCourseThatPlaybackKeepsTo)
{
    // Stored at 60 BPM, automated to 240 from beat 2: 12 beats last 2 + 10 / 4 = 4.5 seconds.
    auto rows = endingAt (12 * 960);
    rows.meta.timeSigAutomated = true;
    rows.meta.tempo = "60";
    rows.meta.tempoAutomated = true;
    tonvik::TempoChange faster;
    faster.time = "2";
    faster.kind = "tempo";
    faster.tempo = "240";
    faster.form = "jump";
    const tonvik::TempoMap course (60.0, { faster });

    ProjectViewModel model;
    model.setRows (rows, &course);
    const auto& data = model.arrangement();
    // Five marks, as second 5 would lie past the end at 4.5 seconds. Up to beat 2 a second is one
    // beat, or 960 ticks; after that it is four beats, so mark 3 lies 3840 ticks after mark 2.
    EXPECT_EQ (labels (data), juce::StringArray ({ "~0:00", "~0:01", "~0:02", "~0:03", "~0:04" }));
    EXPECT_EQ (data.marks[2].ticks, 1920);
    EXPECT_EQ (data.marks[3].ticks, 1920 + 4 * 960);
    EXPECT_TRUE (data.secondsRuler);

    // Without a course, or with one that cannot be used, the stored tempo stands for the whole song.
    EXPECT_EQ (arrangementOf (rows).marks.size(), 12u);
    // A course at tempo 0 is passed over, and 12 beats at the stored 60 BPM last 12 seconds.
    const tonvik::TempoMap unusable (0.0, {});
    model.setRows (rows, &unusable);
    EXPECT_EQ (model.arrangement().marks.size(), 12u);

    // A bar grid is not moved by the course.
    rows.meta.timeSigAutomated = false;
    // 12 beats make three bars in 4/4, although the tempo is still automated.
    model.setRows (rows, &course);
    EXPECT_EQ (labels (model.arrangement()), juce::StringArray ({ "1", "2", "3" }));
}

// Neither tempo nor time signature is stored, yet the times are certain at 1920 ticks a second.
// The extension matches in capitals too, and labels gain an hour part from second 3600 on.
TEST (RulerSections, SidTunesRunAtAFixedTempo)
{
    auto rows = endingAt (3601LL * 1920);
    rows.meta.sourceFormat = "c64";
    rows.meta.path = "/tunes/Commando.SID";
    rows.meta.tempo.reset();
    rows.meta.timeSigNum.reset();
    rows.meta.timeSigDen.reset();
    auto data = arrangementOf (rows);
    EXPECT_TRUE (data.timeCertain);
    // Stops the test on a wrong count, because the checks below index up to mark 3600.
    ASSERT_EQ (data.marks.size(), 3601u);
    EXPECT_EQ (data.marks[1].ticks, 1920);
    EXPECT_EQ (data.marks[59].label, "0:59");
    EXPECT_EQ (data.marks[3599].label, "59:59");
    EXPECT_EQ (data.marks[3600].label, "1:00:00");

    // The path must end in the extension: a further extension, a name without the dot or a match
    // in the folder does not count.
    for (const char* path : { "/tunes/Commando.sid.txt", "/tunes/sid", "/tunes.sid/Commando" })
    {
        rows.meta.path = path;
        EXPECT_FALSE (arrangementTimeIsCertain (rows.meta)) << path;
    }
    // The extension alone is not enough; the source format has to fit as well.
    rows.meta.path = "/tunes/Commando.sid";
    rows.meta.sourceFormat = "goattracker";
    EXPECT_FALSE (arrangementTimeIsCertain (rows.meta));
}

TEST (RulerSections, SectionsRunFromMarkerToMarker)
{
    auto rows = endingAt (7680);
    // The arrangement ends at beat 8, so the markers at 8 and 9 start no section, and "Verse" runs
    // to the end.
    rows.markers = { marker ("0", "Intro", "#00FF00"), marker ("4", "Verse", "mauve"), marker ("9", "Outro"),
                     marker ("8", "At the end") };
    // Has to exist before the rows are processed, or the warnings counted below would be missed.
    tonvik::test::LogCapture log;
    auto data = arrangementOf (rows);
    ASSERT_EQ (data.sections.size(), 2u);
    EXPECT_EQ (data.sections[0].startTicks, 0);
    EXPECT_EQ (data.sections[0].endTicks, 3840);
    EXPECT_EQ (data.sections[0].name, "Intro");
    EXPECT_EQ (data.sections[0].colour.getARGB(), 0xFF00FF00u);
    EXPECT_EQ (data.sections[1].startTicks, 3840);
    EXPECT_EQ (data.sections[1].endTicks, 7680);
    // "mauve" is not a readable colour, so the section gets the fallback and one log line.
    EXPECT_EQ (data.sections[1].colour.getARGB(), 0xFFA85C00u);
    EXPECT_EQ (log.count ("Project view | unreadable colour, neutral fallback | Song"), 1);
    EXPECT_EQ (data.sectionsReason, "");

    // The unreadable time is skipped and logged, and the marker before beat 0 yields no section.
    rows.markers = { marker ("4", "B"), marker ("abc", "Broken"), marker ("4", "A"), marker ("-1", "Before") };
    data = arrangementOf (rows);
    ASSERT_EQ (data.sections.size(), 1u) << "one section starts at a tick shared by two markers";
    EXPECT_EQ (data.sections[0].startTicks, 3840);
    EXPECT_EQ (log.count ("Project view | marker with unreadable beat time | Song"), 1);

    // The markers are still in the rows, but without this calculation on record no section is
    // shown and the reason names it.
    dropCalc (rows, "marker-einheit");
    data = arrangementOf (rows);
    EXPECT_TRUE (data.sections.empty());
    EXPECT_EQ (data.sectionsReason, "unknown, calculation marker-einheit@1 is not recorded");

    // Without clips there is no end up to which the last section could run.
    rows = pageRows();
    rows.markers = { marker ("0", "Intro") };
    EXPECT_EQ (arrangementOf (rows).sectionsReason, "no sections: no arrangement end");
}
