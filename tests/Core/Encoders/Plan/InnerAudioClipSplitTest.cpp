/*
 * Checks how splitInnerAudioClips breaks a container clip with several audio clips inside into
 * separate clips, one per inner clip that reaches into the container's window. The helpers build a
 * container at beat 16 with a window of 8 beats; a test then varies the container, runs the split
 * on the project in place and reads back project.clips. clips and clipAnalyses are parallel lists,
 * so they have to grow together. The last test goes through buildArrangementPlan instead, where
 * the split is switched on or off and must not touch the caller's project.
 */
#include "Core/Encoders/Plan/InnerAudioClipSplit.h"
#include "Core/Encoders/PlanFixtures.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
namespace ex = tonvikExport;

// Placement and length are in beats while the content is in seconds. The tests therefore compare
// only the beat values, and the 2 seconds of audio stay the same whatever the clip's length.
Clip innerAudio (std::optional<std::string> time, std::optional<std::string> duration, std::string path = "/s/a.wav")
{
    Clip inner;
    inner.placement = Placement::inner;
    inner.time = std::move (time);
    inner.duration = std::move (duration);
    inner.timeUnit = "beats";
    inner.contentTimeUnit = "seconds";
    inner.trackDawId = "a1";
    Content content;
    content.kind = ContentKind::audio;
    content.audioPath = std::move (path);
    content.audioExternal = "true";
    content.audioDuration = "2";
    inner.contents = { content };
    return inner;
}

/** A container at beat `time` with a window of 8 beats over the given inner clips. */
Clip container (std::vector<Clip> inner, std::string time = "16")
{
    auto clip = clipOn ("a1", std::move (time), "8");
    clip.innerClips = std::move (inner);
    return clip;
}

// Keeps a missing time as nullopt, so a clip that lost its time fails the comparison and is not
// skipped.
std::vector<std::optional<std::string>> timesOf (const Project& project)
{
    std::vector<std::optional<std::string>> times;
    for (const auto& clip : project.clips)
        times.push_back (clip.time);
    return times;
}

// Start is container time plus inner time: 16 + 0 = 16 and 16 + 4 = 20. Each piece takes over its
// inner clip's length of 4 and holds that clip moved to 0, so the offset is not counted twice.
TEST (InnerAudioClipSplit, InnerClipsInsideTheWindowBecomeClipsAtTheirOwnPlace)
{
    auto project = planProject();
    addClip (project, container ({ innerAudio ("0", "4", "/s/a.wav"), innerAudio ("4", "4", "/s/b.wav") }), soundingNotes ({}));
    ex::splitInnerAudioClips (project);

    ASSERT_EQ (project.clips.size(), 2u);
    ASSERT_EQ (project.clipAnalyses.size(), 2u);
    EXPECT_EQ (timesOf (project), (std::vector<std::optional<std::string>> { "16", "20" }));
    for (const auto& clip : project.clips)
    {
        ASSERT_EQ (clip.innerClips.size(), 1u);
        EXPECT_EQ (clip.innerClips[0].time, "0");
        EXPECT_EQ (clip.duration, "4");
        EXPECT_FALSE (clip.playStart.has_value());
    }
    EXPECT_EQ (project.clips[1].innerClips[0].contents[0].audioPath, "/s/b.wav");
}

// With a play start of 2 the window covers inner beats 2 to 10, and a piece starts at container
// time + inner time - play start: 16 + 2 - 2 = 16 and 16 + 4 - 2 = 18. The third inner clip covers
// 0 to 1 and yields no piece.
TEST (InnerAudioClipSplit, ThePlayStartShiftsTheWindow)
{
    auto project = planProject();
    auto clip = container ({ innerAudio ("2", "2"), innerAudio ("4", "4"), innerAudio ("0", "1") });
    clip.playStart = "2";
    addClip (project, clip);
    ex::splitInnerAudioClips (project);
    EXPECT_EQ (timesOf (project), (std::vector<std::optional<std::string>> { "16", "18" }))
        << "the window starts at 2; the clip that ends at 1 lies before it";
}

// The window covers inner beats 0 to 8. A clip from 6 to 10 starts inside and ends outside, so its
// piece keeps the container's time 16 and length 8, and the inner clip stays at 6 for the window
// to cut it. The end is exclusive: a clip starting exactly at 8 is dropped.
TEST (InnerAudioClipSplit, ClipsOutsideAreDroppedAndClipsAcrossTheEdgeKeepTheWindow)
{
    auto project = planProject();
    addClip (project, container ({ innerAudio ("0", "4"), innerAudio ("10", "2"), innerAudio ("6", "4"), innerAudio ("8", "2") }));
    ex::splitInnerAudioClips (project);

    ASSERT_EQ (project.clips.size(), 2u) << "the clips at 10 and at the window's end are dropped";
    // Index 1 although it was listed third: the clip at 10 before it left no piece, and the others
    // keep their order.
    const auto& across = project.clips[1];
    EXPECT_EQ (across.time, "16");
    EXPECT_EQ (across.duration, "8");
    EXPECT_EQ (across.loopStart, "0");
    EXPECT_EQ (across.innerClips.at (0).time, "6");
}

// A missing length does not stop the placing: 16 + 3 = 19, with the length left open. A position
// in seconds cannot be added to beats, so that piece keeps the container's time 16 and gets a loop
// start of 0, like a clip across the edge.
TEST (InnerAudioClipSplit, InnerClipsWithoutBeatsOrLengthKeepOrTakeTheWindow)
{
    auto project = planProject();
    auto seconds = innerAudio ("1", "1");
    seconds.timeUnit = "seconds";
    addClip (project, container ({ innerAudio ("3", std::nullopt), seconds }));
    ex::splitInnerAudioClips (project);

    ASSERT_EQ (project.clips.size(), 2u);
    EXPECT_EQ (project.clips[0].time, "19");
    EXPECT_FALSE (project.clips[0].duration.has_value()) << "an inner clip without length gives none";
    EXPECT_EQ (project.clips[1].time, "16");
    EXPECT_EQ (project.clips[1].loopStart, "0");
}

// A piece sounds only if both the container and the inner clip are enabled. When either is off,
// both levels are written as "false", so a reader that looks at just one of them gets the right
// answer.
TEST (InnerAudioClipSplit, AnyDisabledLevelDisablesBoth)
{
    // A missing value counts as enabled, as do "true" and "1". "false", "0" and "TRUE" count as
    // disabled, so the comparison is case-sensitive.
    const std::tuple<std::optional<std::string>, std::optional<std::string>, bool> cases[] = {
        { std::nullopt, std::nullopt, false }, { "true", "1", false }, { "false", std::nullopt, true },
        { std::nullopt, "0", true }, { "TRUE", "true", true },
    };
    for (const auto& [outer, inner, disabled] : cases)
    {
        auto project = planProject();
        auto clip = container ({ innerAudio ("0", "4"), innerAudio ("4", "4") });
        clip.enable = outer;
        clip.innerClips[0].enable = inner;
        addClip (project, clip);
        ex::splitInnerAudioClips (project);
        // Piece 0 comes from the inner clip whose enable was set above; the second inner clip is
        // there because a container with a single one is not split.
        const auto& piece = project.clips.at (0);
        EXPECT_EQ (piece.enable == "false" && piece.innerClips[0].enable == "false", disabled)
            << outer.value_or ("-") << " " << inner.value_or ("-");
        if (! disabled)
        {
            // An enabled piece carries the container's value over as it was: a missing one stays
            // missing and is not filled in with "true".
            EXPECT_EQ (piece.enable, outer);
        }
    }
}

// Each entry changes one property of a container that would otherwise be split, so a failure
// points to the condition that was lost. The whole project is compared, which also catches a
// partial change.
TEST (InnerAudioClipSplit, OnlyContainersOfAudioInAWindowOfBeatsAreSplit)
{
    const auto twoInner = [] { return container ({ innerAudio ("0", "4"), innerAudio ("4", "4") }); };
    std::vector<std::pair<const char*, Clip>> kept;
    auto scene = twoInner();
    scene.placement = Placement::scene;
    kept.emplace_back ("scene clip", scene);
    auto own = twoInner();
    own.contents = { Content {} };
    kept.emplace_back ("own content", own);
    auto one = twoInner();
    one.innerClips.pop_back();
    kept.emplace_back ("one inner clip", one);
    auto seconds = twoInner();
    seconds.timeUnit = "seconds";
    kept.emplace_back ("time in seconds", seconds);
    // A play stop of 8 equals the end of the window and would cut nothing, yet its mere presence
    // rules the split out. The same holds for the loop end below.
    auto stop = twoInner();
    stop.playStop = "8";
    kept.emplace_back ("play stop", stop);
    auto looped = twoInner();
    looped.loopEnd = "8";
    kept.emplace_back ("loop end", looped);
    auto noWindow = twoInner();
    noWindow.duration.reset();
    kept.emplace_back ("no duration", noWindow);
    auto noTime = twoInner();
    noTime.time = "soon";
    kept.emplace_back ("unreadable time", noTime);
    auto notes = twoInner();
    for (auto& inner : notes.innerClips)
        inner.contents[0].kind = ContentKind::notes;
    kept.emplace_back ("no audio inside", notes);
    auto badStart = twoInner();
    badStart.playStart = "x";
    kept.emplace_back ("unreadable play start", badStart);
    // The window is in beats, so a play start of 1 second cannot be subtracted from inner
    // positions.
    auto secondsStart = twoInner();
    secondsStart.playStart = "1";
    secondsStart.contentTimeUnit = "seconds";
    kept.emplace_back ("play start in seconds", secondsStart);

    for (const auto& [what, clip] : kept)
    {
        auto project = planProject();
        addClip (project, clip);
        const auto before = project;
        ex::splitInnerAudioClips (project);
        EXPECT_EQ (project, before) << what;
    }

    auto project = planProject();
    addClip (project, twoInner(), soundingNotes ({ usedNote (0, 960) }));
    const auto before = project;
    ex::splitInnerAudioClips (project);
    EXPECT_EQ (project, before) << "a clip that sounds notes";

    // Zero is the same point in beats and in seconds, so here the unit does not matter and the
    // split goes ahead.
    auto zeroStartInSeconds = twoInner();
    zeroStartInSeconds.playStart = "0";
    zeroStartInSeconds.contentTimeUnit = "seconds";
    project = planProject();
    addClip (project, zeroStartInSeconds);
    ex::splitInnerAudioClips (project);
    EXPECT_EQ (project.clips.size(), 2u) << "a play start of 0 needs no unit";

    project = planProject();
    addClip (project, twoInner());
    // Without a matching analysis for each clip the split could not keep the two lists parallel.
    project.clipAnalyses.clear();
    ex::splitInnerAudioClips (project);
    EXPECT_EQ (project.clips.size(), 1u) << "lists of different lengths are left alone";
}

TEST (InnerAudioClipSplit, ThePlanSplitsACopyWhenAsked)
{
    auto project = planProject ({ planTrack ("a1", "Loop", "audio") });
    addClip (project, container ({ innerAudio ("0", "4", "/s/a.wav"), innerAudio ("4", "4", "/s/b.wav") }), soundingNotes ({}));
    // The copy proves that planning with the switch on leaves the caller's project alone. The
    // second plan below relies on this, as it needs the container still whole.
    const auto before = project;

    const auto split = ex::buildArrangementPlan (project, ex::trackDragSwitches (true));
    EXPECT_EQ (project, before);
    ASSERT_EQ (split.tracks[0].audioSections.size(), 2u);
    EXPECT_EQ (split.tracks[0].audioSections[0].start, 16);
    EXPECT_EQ (split.tracks[0].audioSections[1].start, 20);
    EXPECT_EQ (split.tracks[0].audioSections[1].samplePath, "/s/b.wav");

    // With the switch off the container reaches the plan unsplit: no audio section, and one
    // omission for the container at beat 16 instead of one per inner clip.
    const auto whole = ex::buildArrangementPlan (project, ex::trackDragSwitches (false));
    EXPECT_TRUE (whole.tracks[0].audioSections.empty());
    EXPECT_EQ (whole.omitted, (std::vector<ex::Omitted> {
                                  { "Riff", "Audio in an inner clip cannot be resolved safely", "track Loop, beat 16" } }));
}
} // namespace
} // namespace tonvik::test
