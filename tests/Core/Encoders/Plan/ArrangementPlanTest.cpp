/*
 * Checks what the arrangement plan takes over from a project apart from the details of single
 * clips: timing, key, tracks, channels, markers, instrument samples and the switches of the
 * different callers. Each test builds a small project with the shared fixtures, changes the fields
 * in question, sends it through planOf and compares the plan. Unusable timing stops the whole plan
 * with a single reason, whereas an unusable marker or sample is listed in omitted and the rest of
 * the plan stays. The comparisons rely on the equality operators of the plan types, so order
 * counts in the lists.
 */
#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Encoders/Plan/ControlCharacters.h"
#include "Core/Encoders/PlanFixtures.h"

#include <gtest/gtest.h>

#include <cmath>

namespace tonvik::test
{
namespace
{
namespace ex = tonvikExport;

TEST (ArrangementPlan, AProjectWithUsableTimingGivesACompletePlanWithOneTrackPerProjectTrack)
{
    auto project = planProject ({ planTrack ("t1", "Bass"), planTrack ("t2", "Drums") });
    project.tracks[1].parentDawId = "t1";
    project.tracks[1].color = "#ff0000";
    project.tracks[1].destination = "bus";
    project.tracks[1].volume = "0.5";
    // Not a number on purpose, next to a readable volume: the pan must stay without a value and
    // must not turn into 0 or be reported as omitted.
    project.tracks[1].pan = "left";
    project.tracks[1].contentType = "notes";
    project.channels = { channelNamed ("master", "Main") };

    const auto plan = planOf (project);
    EXPECT_TRUE (plan.complete);
    EXPECT_EQ (plan.baseTempo, 120);
    EXPECT_EQ (plan.numerator, 4);
    EXPECT_EQ (plan.denominator, 4);
    EXPECT_TRUE (plan.omitted.empty());
    EXPECT_TRUE (plan.notices.empty());
    EXPECT_EQ (plan.channels, project.channels);
    // An assertion and not an expectation, because the lines below index into the tracks.
    ASSERT_EQ (plan.tracks.size(), 2u);
    EXPECT_EQ (plan.tracks[0].name, "Bass");
    EXPECT_EQ (plan.tracks[0].parent, "");
    EXPECT_FALSE (plan.tracks[0].volume.has_value());

    const auto& drums = plan.tracks[1];
    EXPECT_EQ (drums.id, "t2");
    EXPECT_EQ (drums.parent, "t1");
    EXPECT_EQ (drums.color, "#ff0000");
    EXPECT_EQ (drums.destination, "bus");
    EXPECT_EQ (drums.contentType, "notes");
    EXPECT_EQ (drums.volume, 0.5);
    EXPECT_FALSE (drums.pan.has_value()) << "an unreadable text gives no value";
    EXPECT_EQ (plan.omittedPluginDevices, 0);
    EXPECT_TRUE (plan.pluginStates.empty());
    EXPECT_EQ (plan.key, "") << "the project sets no key";
}

TEST (ArrangementPlan, TheKeyIsCarriedWhenItIsOneOfTheKeyTexts)
{
    // The middle case is a well-formed key name that is still not among the accepted texts, so the
    // plan's key stays empty. The last one is a value that carries only a reason for its absence.
    const std::pair<tonvik::Value<std::string>, std::string> cases[] = {
        { tonvik::Value<std::string>::of ("F# minor"), "F# minor" },
        { tonvik::Value<std::string>::of ("Gb major"), "" },
        { tonvik::Value<std::string>::none ("keine Tonart im Set"), "" },
    };
    for (const auto& [declared, key] : cases)
    {
        auto project = planProject();
        project.declaredKey = declared;
        EXPECT_EQ (planOf (project).key, key) << declared.value;
    }
}

TEST (ArrangementPlan, TimingThatCannotBeUsedStopsThePlanWithItsReason)
{
    // The three reasons separate timing that cannot be read or may not change, changes that are
    // not known, and readable numbers that are not whole.
    const std::string unusable = "Tempo or time signature is missing, invalid or changes";
    const std::string unknown = "Tempo changes are not known for this project";
    const std::string notWhole = "Time signature is not a positive whole number";

    auto change = tempoChangeAt ("8", "140");

    struct Case
    {
        const char* what;
        std::optional<std::string> tempo, numerator, denominator;
        // The order of these four matters in the table below: tempo automated, signature
        // automated, course read, changes present.
        bool tempoAutomated, signatureAutomated, courseRead, withChanges;
        ex::PlanSwitches switches;
        std::string reason;
    };
    // The two sets differ only in the first switch, which decides whether changing timing is
    // allowed at all.
    const auto run = ex::exportRunSwitches (true);
    const auto fixed = ex::exportRunSwitches (false);
    // The groups build on each other: first unreadable values, then fractions, then automation.
    // 2147483648 is one above the largest signed 32-bit number. With an unread course an automated
    // signature is unusable while an automated tempo is merely unknown; once the course is read
    // but empty, both are unknown.
    const Case cases[] = {
        { "no tempo", std::nullopt, "4", "4", false, false, false, false, run, unusable },
        { "tempo 0", "0", "4", "4", false, false, false, false, run, unusable },
        { "tempo not a number", "fast", "4", "4", false, false, false, false, run, unusable },
        { "no numerator", "120", std::nullopt, "4", false, false, false, false, run, unusable },
        { "numerator 0", "120", "0", "4", false, false, false, false, run, unusable },
        { "numerator -3", "120", "-3", "4", false, false, false, false, run, unusable },
        { "denominator past 32 bits", "120", "4", "2147483648", false, false, false, false, run, unusable },
        { "numerator 6.5", "120", "6.5", "8", false, false, false, false, run, notWhole },
        { "denominator 0.5", "120", "4", "0.5", false, false, false, false, run, notWhole },
        { "tempo automated, changes not allowed", "120", "4", "4", true, false, true, true, fixed, unusable },
        { "signature automated, changes not allowed", "120", "4", "4", false, true, true, true, fixed, unusable },
        { "signature automated, course not read", "120", "4", "4", false, true, false, true, run, unusable },
        { "tempo automated, course not read", "120", "4", "4", true, false, false, true, run, unknown },
        { "tempo automated, known but empty", "120", "4", "4", true, false, true, false, run, unknown },
        { "signature automated, known but empty", "120", "4", "4", false, true, true, false, run, unknown },
    };
    for (const auto& c : cases)
    {
        auto project = planProject();
        // A format whose reader marks a course it read: without the mark its changes are unknown.
        project.sourceFormat = "reaper";
        project.tempo = c.tempo;
        project.timeSigNum = c.numerator;
        project.timeSigDen = c.denominator;
        project.tempoAutomated = c.tempoAutomated;
        project.timeSigAutomated = c.signatureAutomated;
        project.tempoCourseRead = c.courseRead;
        if (c.withChanges)
            project.tempoChanges = { change };
        // The marker and the sounding clip give the plan something to carry, so the empty lists
        // below prove that it stopped and not that the project was empty.
        project.markers = { markerAt ("4", "Verse") };
        addClip (project, clipOn ("t1", "0", "4"), soundingNotes ({ usedNote (0, 960) }));

        const auto plan = planOf (project, c.switches);
        EXPECT_FALSE (plan.complete) << c.what;
        EXPECT_TRUE (plan.tracks.empty()) << c.what;
        EXPECT_TRUE (plan.markers.empty()) << c.what;
        // Exactly one entry: the marker and the clip must not add reasons of their own after
        // timing has failed.
        ASSERT_EQ (plan.omitted.size(), 1u) << c.what;
        EXPECT_EQ (plan.omitted[0], (ex::Omitted { "Project", c.reason, "" })) << c.what;
    }
}

TEST (ArrangementPlan, ChangingTimingIsCopiedWhenAllowedAndKnown)
{
    auto project = planProject();
    project.tempoAutomated = true;
    project.tempoCourseRead = true;
    auto change = tempoChangeAt ("8", "140");
    // Set so that the comparison of the change lists also covers a field besides time and tempo.
    change.origin = "ableton";
    project.tempoChanges = { change };

    auto plan = planOf (project);
    ASSERT_TRUE (plan.complete);
    EXPECT_TRUE (plan.tempoAutomated);
    EXPECT_FALSE (plan.signatureAutomated);
    EXPECT_EQ (plan.tempoChanges, project.tempoChanges);

    // The project still holds its change here. Only the flag is cleared, and that alone must keep
    // the change out of the plan.
    project.tempoAutomated = false;
    EXPECT_TRUE (planOf (project).tempoChanges.empty()) << "fixed timing carries no changes";

    // A format whose reader gives no mark stores its changes only from a course it read.
    project.tempoAutomated = true;
    // The same unmarked course is accepted for one source format and refused for the other, so the
    // format decides what a missing mark means.
    project.tempoCourseRead = false;
    project.sourceFormat = "garageband";
    plan = planOf (project);
    ASSERT_TRUE (plan.complete);
    EXPECT_EQ (plan.tempoChanges, project.tempoChanges);
    project.sourceFormat = "reaper";
    EXPECT_FALSE (planOf (project).complete) << "a marking format without its mark";
}

TEST (ArrangementPlan, AMissingTempoIsZeroWhenTheCallerGoesOnWithoutOne)
{
    // The empty text stands for a project without any tempo and is turned into an absent value
    // below. Zero and a negative tempo stay as texts and must end up the same way.
    for (const auto* tempo : { "", "0", "-20" })
    {
        auto project = planProject();
        project.tempo = tempo;
        if (project.tempo->empty())
            project.tempo.reset();
        addClip (project, clipOn ("t1", "4", "4"), soundingNotes ({ usedNote (0, 960) }));
        // The same kind of clip in seconds, the one unit that needs a tempo to become beats. It
        // must be the only thing left out.
        addClip (project, clipOn ("t1", "2", "2", "seconds"), soundingNotes ({ usedNote (0, 960) }));

        // The export run switches would refuse this project with the reason for unusable timing;
        // the bulk switches let the plan go on.
        const auto plan = planOf (project, ex::bulkExportSwitches);
        ASSERT_TRUE (plan.complete) << tempo;
        EXPECT_EQ (plan.baseTempo, 0) << tempo;
        EXPECT_EQ (plan.tracks[0].notes.size(), 1u) << "the clip in beats needs no tempo";
        EXPECT_EQ (reasonsOf (plan), std::vector<std::string> { "Clip position in seconds cannot be converted without a readable tempo" });
    }
}

TEST (ArrangementPlan, MutedIsTrueOnlyForOneAndTrue)
{
    // The comparison is exact: neither capitals nor a leading blank are forgiven, and a missing
    // value counts as not muted.
    const std::pair<std::optional<std::string>, bool> cases[] = {
        { "1", true }, { "true", true }, { "TRUE", false }, { "0", false }, { "false", false },
        { " true", false }, { "", false }, { std::nullopt, false },
    };
    for (const auto& [text, muted] : cases)
    {
        auto project = planProject();
        project.tracks[0].muted = text;
        EXPECT_EQ (planOf (project).tracks[0].muted, muted) << text.value_or ("(none)");
    }
}

TEST (ArrangementPlan, ControlBytesInNamesBecomeBlanks)
{
    // The literals are split because a hex escape takes in every hex digit that follows: without
    // the break, "\x01b" would be one character, and so would "\x1fe".
    std::string text = std::string ("a\x01" "b\tc\nd\x1f" "e\x7f") + "\xc3\xa4";
    ex::replaceControlCharacters (text);
    // Each replaced byte becomes one blank, so the length stays the same. The tab, 0x7f and the
    // two bytes of the UTF-8 letter must survive.
    EXPECT_EQ (text, std::string ("a b\tc d e\x7f") + "\xc3\xa4");

    auto project = planProject ({ planTrack ("t1", "Lead\x01Synth") });
    project.channels = { channelNamed ("c1", "Bus\nA"), channelNamed ("c2", std::nullopt) };
    project.markers = { markerAt ("0", "Intro\r") };
    auto clip = clipOn ("t1", "0", "4");
    clip.name = "Part\x02One";
    addClip (project, clip, soundingNotes ({ usedNote (0, 960) }));

    const auto plan = planOf (project);
    EXPECT_EQ (plan.tracks[0].name, "Lead Synth");
    EXPECT_EQ (plan.tracks[0].midiSections.at (0).name, "Part One");
    // The blank that replaces the carriage return stays at the end; names are not trimmed.
    EXPECT_EQ (plan.markers.at (0).name, "Intro ");
    EXPECT_EQ (plan.channels[0].name, "Bus A");
    // A missing name must stay missing and not become an empty one.
    EXPECT_FALSE (plan.channels[1].name.has_value());
}

TEST (ArrangementPlan, InstrumentSamplesGoToTheirTrackOrAreListedAsUnplaced)
{
    auto project = planProject ({ planTrack ("t1", "Drums") });
    // Only path, track and part vary between the cases. The key range stays unset unless a case
    // fills it in.
    const auto sample = [] (std::string path, std::optional<std::string> track, std::string part)
    {
        InstrumentSample s;
        s.path = std::move (path);
        s.trackDawId = std::move (track);
        s.device = "ableton_simpler";
        s.part = std::move (part);
        return s;
    };
    auto zoned = sample ("/s/kick.wav", "t1", "Kick");
    zoned.keyLow = 36;
    zoned.keyHigh = 36;
    auto archived = sample ("/song.als/Samples/x.wav", "t1", "Archived");
    // A sample with an archive appears in none of the three results checked below: not on its
    // track, not as omitted, not as unplaced.
    archived.archive = "/song.als";
    project.instrumentSamples = {
        zoned,
        sample ("", "t1", "Snare"),
        sample ("", "t1", ""),
        sample ("/s/hat.wav", "t9", "Hat"),
        sample ("/s/ride.wav", std::nullopt, ""),
        sample ("", "t9", "Lost"),
        archived,
    };

    const auto plan = planOf (project);
    ASSERT_EQ (plan.tracks[0].instrumentSamples.size(), 1u);
    EXPECT_EQ (plan.tracks[0].instrumentSamples[0], (ex::InstrumentSampleRef { "/s/kick.wav", "ableton_simpler", "Kick", 36, 36 }));
    const std::string invalid = "Instrument sample has an invalid path or key range";
    // The label is the part, or the track's name when the part is empty, which is why the third
    // sample is listed as "Drums".
    EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> { { "Snare", invalid, "" }, { "Drums", invalid, "" }, { "Lost", invalid, "" } }));
    // A sample lands here when its track is absent or unknown, under its part or else its path.
    // "Lost" has neither a path nor a known track, so it is in both lists.
    EXPECT_EQ (plan.unplacedSamples, (std::vector<std::string> { "Hat", "/s/ride.wav", "Lost" }));
}

TEST (ArrangementPlan, MarkersKeepTheirBeatUnlessItIsUnknownOrNegative)
{
    auto project = planProject();
    project.markers = { markerAt ("0", "Intro"), markerAt ("-1", "Before"), markerAt ("16.5", std::nullopt),
                        markerAt ("soon", "Text"), markerAt ("-0", "Zero") };

    const auto plan = planOf (project);
    // A missing name becomes an empty one and does not cost the marker its place. The markers that
    // remain keep their order.
    EXPECT_EQ (plan.markers, (std::vector<ex::Marker> { { 0, "Intro" }, { 16.5, "" }, { 0, "Zero" } }));
    // Needs its own check, because -0.0 and 0.0 compare equal and the line above would accept
    // either.
    EXPECT_FALSE (std::signbit (plan.markers[2].beat));
    // One entry for the negative beat and one for the unreadable text. Both are called "Marker",
    // since the reason does not carry the marker's own name.
    EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> (2, { "Marker", "Position is unknown or invalid", "" })));
}

TEST (ArrangementPlan, TheCallersSwitches)
{
    // The argument of the export run sets the first switch, that of the track drag the last one.
    // The bulk export equals a track drag with false.
    EXPECT_EQ (ex::exportRunSwitches (true), (ex::PlanSwitches { true, true, false, false }));
    EXPECT_EQ (ex::exportRunSwitches (false), (ex::PlanSwitches { false, true, false, false }));
    EXPECT_EQ (ex::bulkExportSwitches, (ex::PlanSwitches { true, true, true, false }));
    EXPECT_EQ (ex::trackDragSwitches (true), (ex::PlanSwitches { true, true, true, true }));
    EXPECT_EQ (ex::trackDragSwitches (false), (ex::PlanSwitches { true, true, true, false }));
}

TEST (ArrangementPlan, ACopiedPlanEqualsItsSource)
{
    auto project = planProject();
    // A note of length zero, so that the copy also holds a length that the plan had to choose
    // itself.
    addClip (project, clipOn ("t1", "0", "4"), soundingNotes ({ usedNote (0, 0) }));
    auto plan = planOf (project);
    // These values are filled in by hand, because this project alone would leave them empty and
    // the comparison would say nothing about them.
    plan.omittedPluginDevices = 3;
    plan.tracks[0].audioSections.push_back ({ 0, 1, 0, 0.5, "/a.wav", "Sample not staged", false, "" });
    plan.pluginStates.push_back ({});
    plan.pluginStates[0].stateBytes = { 1, 2, 3 };

    const auto copy = plan;
    EXPECT_EQ (copy, plan);
    EXPECT_EQ (copy.tracks[0].audioSections[0].skipReason, "Sample not staged");
    // The shortest length is one tick, and a beat has 960 of them.
    EXPECT_EQ (copy.tracks[0].notes.at (0).length, 1.0 / 960);
    EXPECT_EQ (copy.tracks[0].notes[0].section, 0);
}
} // namespace
} // namespace tonvik::test
