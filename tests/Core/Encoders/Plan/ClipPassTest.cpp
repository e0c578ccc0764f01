/*
 * Checks how clips are placed on the timeline and how their notes and controller curves go into
 * the tracks. A test pairs a clip with a prepared analysis through addClip, because the plan takes
 * notes and curves from that analysis, and then compares sections, notes, events, reasons and
 * notices. Analysis times are in ticks, 960 to a beat, while sections and notes in the plan are in
 * beats and curve events stay in ticks. Further tests call the text for a place and the event
 * budget of curves directly.
 */
#include "Core/Encoders/Plan/ClipPass.h"
#include "Core/Encoders/Plan/PlaceText.h"
#include "Core/Encoders/PlanFixtures.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
namespace ex = tonvikExport;

// The values alternate between 0 and 1, so each pair of neighbouring points forms a full ramp. The
// times are taken as given, which lets a caller pass descending ones.
UsedClipCurve linearCurve (std::vector<std::int64_t> times)
{
    UsedClipCurve curve;
    curve.expression = "channelController";
    curve.controller = "1";
    curve.channel = "0";
    for (std::size_t i = 0; i < times.size(); ++i)
        curve.points.push_back ({ times[i], i % 2 == 0 ? "0" : "1", "linear" });
    return curve;
}

ClipAnalysis withCurves (ClipAnalysis analysis, std::vector<UsedClipCurve> curves)
{
    // Replaces the expressions and keeps the notes, so a clip can carry curves with or without
    // notes.
    UsedExpressions expressions;
    expressions.curves = std::move (curves);
    analysis.usedExpressions = Value<UsedExpressions>::of (std::move (expressions), Origin::computed);
    return analysis;
}

TEST (ClipPass, ClipPlacement)
{
    struct Case
    {
        const char* what;
        Clip clip;
        bool tempoAutomated;
        std::optional<std::string> tempo;
        std::string reason;
        // Expected start in beats, looked at only when the reason is empty.
        double start;
    };
    auto unnamed = clipOn ("t1", "1", "4");
    unnamed.name.reset();
    auto noTrack = clipOn ("t9", "1", "4");
    // Two seconds at 120 BPM are beat 4. 0.0001 beats are 0.096 ticks, which is why such a
    // position or length is refused, while a position of exactly 0 is fine. 1e308 seconds is
    // finite but doubles to infinity when turned into beats.
    const Case cases[] = {
        { "seconds at 120", clipOn ("t1", "2", "2", "seconds"), false, "120", "", 4 },
        { "beat 0", clipOn ("t1", "0", "4"), false, "120", "", 0 },
        { "beat -0", clipOn ("t1", "-0", "4"), false, "120", "", 0 },
        { "no time", clipOn ("t1", std::nullopt, "4"), false, "120", "Clip position is unknown or invalid", 0 },
        { "negative time", clipOn ("t1", "-1", "4"), false, "120", "Clip position is unknown or invalid", 0 },
        { "no unit", clipOn ("t1", "1", "4", std::nullopt), false, "120", "Clip position is unknown or invalid", 0 },
        { "seconds, tempo automated", clipOn ("t1", "2", "2", "seconds"), true, "120",
          "Clip position in seconds cannot be converted safely with tempo changes", 0 },
        { "seconds, no tempo", clipOn ("t1", "2", "2", "seconds"), false, std::nullopt,
          "Clip position in seconds cannot be converted without a readable tempo", 0 },
        { "unknown unit", clipOn ("t1", "1", "4", "bars"), false, "120", "Clip position unit is unknown", 0 },
        { "overflow", clipOn ("t1", "1e308", "4", "seconds"), false, "120", "Clip position overflows when converted", 0 },
        { "shorter than a tick", clipOn ("t1", "0.0001", "4"), false, "120",
          "Clip position is shorter than one representable tick", 0 },
        { "length 0 on a MIDI track is open", clipOn ("t1", "1", "0"), false, "120", "", 1 },
        { "negative length", clipOn ("t1", "1", "-4"), false, "120", "Clip length is missing or invalid", 0 },
        { "unreadable length", clipOn ("t1", "1", "long"), false, "120", "Clip length is missing or invalid", 0 },
        { "length shorter than a tick", clipOn ("t1", "1", "0.0001"), false, "120", "Clip length is shorter than one tick", 0 },
        { "no track", noTrack, false, "120", "Track is missing", 0 },
    };
    for (const auto& c : cases)
    {
        auto project = planProject();
        project.tempo = c.tempo;
        project.tempoAutomated = c.tempoAutomated;
        // The course counts as read and has one change at beat 0, so the cases with an automated
        // tempo reach the clips and do not stop the whole plan.
        project.tempoCourseRead = true;
        project.tempoChanges = { tempoChangeAt ("0", "120") };
        addClip (project, c.clip, soundingNotes ({ usedNote (0, 480) }));
        // The case without a tempo needs these switches; under those of the export run the plan
        // would end before any clip is placed.
        const auto plan = planOf (project, ex::bulkExportSwitches);
        ASSERT_TRUE (plan.complete) << c.what;

        const auto& track = plan.tracks[0];
        // A placed clip must show its start both in the note and in the section. For a refused one
        // neither may exist, and the one reason must be listed.
        if (c.reason.empty())
        {
            EXPECT_TRUE (plan.omitted.empty()) << c.what << ": " << plan.omitted.at (0).reason;
            ASSERT_EQ (track.notes.size(), 1u) << c.what;
            EXPECT_EQ (track.notes[0].start, c.start) << c.what;
            EXPECT_EQ (track.midiSections.at (0).start, c.start) << c.what;
            continue;
        }
        EXPECT_TRUE (track.notes.empty()) << c.what;
        EXPECT_TRUE (track.midiSections.empty()) << c.what;
        EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> { { "Riff", c.reason, "" } })) << c.what;
    }

    auto project = planProject();
    addClip (project, unnamed, ClipAnalysis {});
    // Removes the analysis that addClip was given, so the clip has none at all, which differs from
    // an analysis that says why it has no notes.
    project.clipAnalyses.clear();
    EXPECT_EQ (planOf (project).omitted, (std::vector<ex::Omitted> { { "Clip", "Note analysis is missing", "" } }))
        << "a clip without name is called Clip";
}

TEST (ClipPass, SceneAndInnerClipsArePassedOver)
{
    auto project = planProject();
    // The missing time would earn the clip a reason if it were treated as part of the timeline, so
    // an empty list shows that it was passed over.
    auto scene = clipOn ("t1", std::nullopt, "4");
    scene.placement = Placement::scene;
    addClip (project, scene);
    const auto plan = planOf (project);
    EXPECT_TRUE (plan.omitted.empty());
}

TEST (ClipPass, NotesCarryTheClipPositionTheirSectionAndDefaults)
{
    auto project = planProject();
    // At 120 BPM 2 seconds are 4 beats, so this clip runs from beat 4 to 8. The second one starts
    // where it ends.
    auto first = clipOn ("t1", "2", "2", "seconds");
    first.color = "#00ff00";
    auto second = clipOn ("t1", "8", "4");
    second.name = "Second";
    second.enable = "false";
    addClip (project, first, soundingNotes ({ usedNote (0, 480, 36), usedNote (960, 0, 38, std::nullopt, std::nullopt) }));
    addClip (project, second, soundingNotes ({ usedNote (240, 240, 40, "0") }));

    const auto plan = planOf (project);
    const auto& track = plan.tracks[0];
    EXPECT_EQ (track.midiSections, (std::vector<ex::MidiSection> { { 4, 8, "Riff", "#00ff00", false }, { 8, 12, "Second", "", true } }));
    // Note times count from the clip's start: 960 ticks are one beat, so the second note is at 4 +
    // 1, and 240 ticks put the third at 8.25. Length zero becomes one tick, 1/960. Velocity "0" is
    // raised to 1, since a MIDI note-on with velocity 0 means note-off. The last number is the
    // index of the section, and the flag before it follows the disabled clip.
    EXPECT_EQ (track.notes, (std::vector<ex::Note> {
                                { 4, 0.5, 36, 102, 0, false, 0 },
                                { 5, 0.0010416666666666667, 38, 100, 0, false, 0 },
                                { 8.25, 0.25, 40, 1, 0, true, 1 },
                            }));
    EXPECT_EQ (plan.notices, (std::vector<std::string> {
                                 "Riff: velocity was missing; export uses 100",
                                 "Riff: MIDI channel was missing; export uses channel 0",
                                 "1 notes with no length were written with the shortest possible length",
                             }));
}

TEST (ClipPass, AnInvalidNoteIsLeftOutAndItsNeighboursStay)
{
    auto late = usedNote (0, 0);
    // The clip starts at beat 4, which is 3840 ticks, so this note starts at 2^53 - 1. Its one
    // tick of length takes the end to 2^53, one past the last value at which each whole number
    // still has its own double.
    late.time = 9007199254740991 - 3840;
    late.duration = 1;
    const UsedNote invalid[] = {
        usedNote (0, 960, 128),
        usedNote (0, 960, -1),
        usedNote (-1, 960),
        usedNote (0, -1),
        usedNote (0, 960, 60, "1.5"),
        usedNote (0, 960, 60, "loud"),
        usedNote (0, 960, 60, "0.5", 16),
        usedNote (0, 960, 60, "0.5", -1),
        late,
    };
    for (const auto& note : invalid)
    {
        auto project = planProject();
        // The invalid note sits between two valid ones, so the check shows that the loop goes on
        // after it and that the order is kept.
        addClip (project, clipOn ("t1", "4", "4"), soundingNotes ({ usedNote (0, 480, 60), note, usedNote (480, 480, 62) }));
        const auto plan = planOf (project);
        const auto& notes = plan.tracks[0].notes;
        ASSERT_EQ (notes.size(), 2u) << note.key << " " << note.time << " " << note.vel.value_or ("");
        EXPECT_EQ (notes[0].pitch, 60);
        EXPECT_EQ (notes[1].pitch, 62);
        EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> { { "Riff", "Note has an invalid position, pitch or velocity", "" } }));
    }

    auto project = planProject();
    // Pitch 200 is out of range and the velocity is missing as well, which shows that both
    // findings can come from one note.
    addClip (project, clipOn ("t1", "4", "4"), soundingNotes ({ usedNote (0, 480, 200, std::nullopt) }));
    const auto plan = planOf (project);
    EXPECT_TRUE (plan.tracks[0].midiSections.empty()) << "a clip whose notes are all invalid gets no section";
    EXPECT_EQ (plan.notices, std::vector<std::string> { "Riff: velocity was missing; export uses 100" })
        << "the notice comes before the note is judged";
}

TEST (ClipPass, AClipOfLengthZeroOnAMidiTrackEndsAfterItsNotes)
{
    auto project = planProject ({ planTrack ("t1", "Keys"), planTrack ("a1", "Loop", "audio") });
    // Three clips to compare: length zero on a MIDI track, length zero on an audio track, and no
    // length at all on a MIDI track.
    addClip (project, clipOn ("t1", "16", "0"), soundingNotes ({ usedNote (0, 960) }));
    addClip (project, clipOn ("a1", "16.25", "0"), soundingNotes ({}));
    addClip (project, clipOn ("t1", "32", std::nullopt), soundingNotes ({ usedNote (0, 960) }));

    const auto plan = planOf (project);
    // -1 marks a section whose end is open. Both MIDI clips get it, but only the one with an
    // explicit 0 causes the notice.
    EXPECT_EQ (plan.tracks[0].midiSections.at (0).end, -1);
    EXPECT_EQ (plan.tracks[0].midiSections.at (1).end, -1);
    EXPECT_EQ (plan.notices, std::vector<std::string> { "Riff: clip length was 0; the end of its last note is used" });
    // An audio clip has no last note to take an end from, so length zero is an error there. Its
    // place is given as 16.3 because beats are rounded to one decimal.
    EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> { { "Riff", "Clip length is missing or invalid", "track Loop, beat 16.3" } }));
}

// A clip that holds only the file it keeps beside the one it would play (a stereo clip whose
// left file is gone) plays nothing either.
TEST (ClipPass, AudioTrackClipsWithoutSampleAreLeftOut)
{
    Content kept;
    kept.kind = ContentKind::audio;
    // This id sets the content apart as a companion of the playable file, so a valid external path
    // is not enough to make it sound.
    kept.dawId = std::string (keptFileContentId);
    kept.audioPath = "/audio/Take.R.wav";
    kept.audioExternal = "true";
    for (const auto& contents : { std::vector<Content> {}, std::vector<Content> { kept } })
    {
        SCOPED_TRACE (contents.empty() ? "no content" : "only a kept file");
        auto project = planProject ({ planTrack ("a1", "", "audio") });
        auto clip = clipOn ("a1", "1", "4");
        clip.contents = contents;
        addClip (project, clip);
        const auto plan = planOf (project);
        // The track has no name, so its number stands in, counted from 1.
        EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> { { "Riff", "Audio clip has no readable sample", "track 1, beat 1" } }));
        EXPECT_TRUE (plan.tracks[0].audioSections.empty());
    }
}

TEST (ClipPass, AnalysisReasonsAreHandedUp)
{
    auto project = planProject();
    ClipAnalysis refused;
    // The reason keeps its wording: the translation into English applies to audio reasons, not to
    // those of the note analysis.
    refused.usedNotes = Value<std::vector<UsedNote>>::none ("nicht_unterstuetzt: Noten unter Warps");
    addClip (project, clipOn ("t1", "1", "4"), refused);
    EXPECT_EQ (planOf (project).omitted, (std::vector<ex::Omitted> { { "Riff", "nicht_unterstuetzt: Noten unter Warps", "" } }));
}

TEST (ClipPass, PlaceTexts)
{
    const auto track = [] (std::string name)
    {
        ex::Track t;
        t.name = std::move (name);
        return t;
    };
    // Beats are rounded to tenths with halves going up, and a zero decimal is dropped: 12.46 gives
    // 12.5 and 2.95 gives 3. " @ " in a name becomes " - ", and a line break becomes a blank while
    // a tab stays. The second value is an index, so 4 reads as track 5. The last three beats give
    // no text: they are infinite, or their tenths reach 2^63 and no longer fit a signed 64-bit
    // number.
    const std::tuple<std::string, std::size_t, double, std::string> cases[] = {
        { "Bass", 0, 16.25, "track Bass, beat 16.3" },
        { "Kick @ Snare", 0, 1, "track Kick - Snare, beat 1" },
        { "", 4, 12.0, "track 5, beat 12" },
        { "Pad", 0, 12.46, "track Pad, beat 12.5" },
        { "Pad", 0, 0.04, "track Pad, beat 0" },
        { "Line\nTwo\tTab", 0, 2.95, "track Line Two\tTab, beat 3" },
        { "Pad", 0, std::numeric_limits<double>::infinity(), "" },
        { "Pad", 0, 9.3e17, "" },
        { "Pad", 0, 9.223372036854776e17, "" },
    };
    for (const auto& [name, index, beat, where] : cases)
        EXPECT_EQ (ex::audioWhere (track (name), index, beat), where) << name << " " << beat;
}

TEST (ClipPass, CurveBudgetCountsPointsAndLinearSegments)
{
    // Two points, one event for each 10 of the 100 ticks, and 2 more for the linear segment: 2 +
    // 10 + 2.
    EXPECT_EQ (ex::curveEventBudget ({ linearCurve ({ 0, 100 }) }, 3840), 14);
    EXPECT_EQ (ex::curveEventBudget ({ linearCurve ({ 0, 5000 }) }, 3840), 2 + 384 + 2) << "the span ends at the clip end";
    auto held = linearCurve ({ 0, 100, 200 });
    // The first segment is held and costs nothing beyond its point, so only the second adds 10 + 2
    // to the three points.
    held.points[0].interpolation = "hold";
    EXPECT_EQ (ex::curveEventBudget ({ held }, 3840), 3 + 10 + 2);
    // With descending times the segment has no length, so only the points count.
    EXPECT_EQ (ex::curveEventBudget ({ linearCurve ({ 100, 0 }) }, 3840), 2) << "no positive span";
}

TEST (ClipPass, CurvesBecomeEventsAtTheClipPositionWithinTheBudget)
{
    auto project = planProject();
    addClip (project, clipOn ("t1", "1", "4"), withCurves (soundingNotes ({}), { linearCurve ({ 0, 100 }) }));
    auto plan = planOf (project);
    ASSERT_TRUE (plan.omitted.empty());
    const auto& events = plan.tracks[0].curveEvents;
    ASSERT_FALSE (events.empty());
    // The clip starts at beat 1, so tick 0 of the curve becomes 960. 0xB0 is a MIDI control change
    // on channel 0, followed by controller 1 and its value.
    EXPECT_EQ (events.front(), (ex::CurveEvent { 960, 0xB0, 1, 0 }));
    EXPECT_EQ (events.back().tick, 960 + 100);
    // The curve value 1 is the top of the range and becomes 127, the largest MIDI data value.
    EXPECT_EQ (events.back().data2, 127);

    // A clip of a million linear ticks passes the budget alone; the next one passes the plan's.
    const std::string over = "MIDI curves exceed the safe export event limit";
    project = planProject();
    // The clip lasts 19,200,000 ticks and so covers the whole curve. The budget is 2 + 1,000,000 +
    // 2 events, too many for a single clip.
    addClip (project, clipOn ("t1", "0", "20000"), withCurves (soundingNotes ({}), { linearCurve ({ 0, 10000000 }) }));
    EXPECT_EQ (planOf (project).omitted, (std::vector<ex::Omitted> { { "Riff", over, "" } }));

    project = planProject();
    // Each clip needs 2 + 600,000 + 2 events and passes alone, but the sum of 1,200,008 is over
    // the limit. The second starts where the first ends, so they do not overlap.
    for (int i = 0; i < 2; ++i)
        addClip (project, clipOn ("t1", std::to_string (i * 20000), "20000"),
                 withCurves (soundingNotes ({}), { linearCurve ({ 0, 6000000 }) }));
    plan = planOf (project);
    EXPECT_EQ (reasonsOf (plan), std::vector<std::string> { over }) << "600,004 events fit once, not twice";
    // The refusal concerns the second clip only; the events already added for the first one stay.
    EXPECT_FALSE (plan.tracks[0].curveEvents.empty());
}

TEST (ClipPass, TheCurveLengthReachesPastTheLastPoint)
{
    auto project = planProject();
    // There are no notes and no length to take an end from, so the last curve point is what has to
    // keep the ramp from being cut off at tick 0.
    addClip (project, clipOn ("t1", "0", "0"), withCurves (soundingNotes ({}), { linearCurve ({ 0, 100 }) }));
    const auto& events = planOf (project).tracks[0].curveEvents;
    ASSERT_FALSE (events.empty()) << "a clip without length still carries its curve";
    EXPECT_EQ (events.back().tick, 100);
}
} // namespace
} // namespace tonvik::test
