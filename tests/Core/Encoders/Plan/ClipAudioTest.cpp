/*
 * Checks how audio clips become sections with a timeline range in beats and a sample range in
 * seconds, and which reason is given when they do not. The helpers build one sample file, a clip
 * that plays it unchanged and a clip tied to it by warp markers; the tests alter one detail of
 * these and read the first track of the plan. Unless a tempo is changed, the expected numbers rest
 * on 120 BPM, where a beat lasts half a second. The last test calls the translation of German
 * reasons directly, without a plan.
 */
#include "Core/Encoders/Plan/ClipPass.h"
#include "Core/Encoders/PlanFixtures.h"

#include <gtest/gtest.h>

namespace tonvik::test
{
namespace
{
namespace ex = tonvikExport;

Content audioFile (std::string path = "/samples/loop.wav", std::string seconds = "2")
{
    Content content;
    content.kind = ContentKind::audio;
    content.audioPath = std::move (path);
    // Marks the file as lying outside the project archive. With "false" or no value the path is
    // not used and the clip is left out.
    content.audioExternal = "true";
    content.audioDuration = std::move (seconds);
    return content;
}

/** An audio clip whose content positions are seconds of the sample: it plays the sample as it is. */
Clip plainAudioClip (std::string time = "8", std::string duration = "4")
{
    // With the default values the clip lasts 4 beats, which at 120 BPM is 2 seconds and thus
    // exactly the length of the sample.
    auto clip = clipOn ("a1", std::move (time), std::move (duration));
    clip.contentTimeUnit = "seconds";
    clip.contents = { audioFile() };
    return clip;
}

/** An audio clip whose warp markers tie beat 0 to second 0 and the given beat to the given second. */
Clip warpedAudioClip (std::string beat, std::string second)
{
    auto clip = clipOn ("a1", "8", "4");
    clip.contentTimeUnit = "beats";
    auto content = audioFile();
    content.warpTimeUnit = "beats";
    content.warpContentTimeUnit = "seconds";
    // The slope between the two markers decides about stretching at 120 BPM: beat 1 at second 0.5
    // is the sample's own speed, while beat 4 at second 1 spreads one second of sample over two.
    content.warps = { { "0", "0" }, { std::move (beat), std::move (second) } };
    clip.contents = { content };
    return clip;
}

Project audioProject()
{
    return planProject ({ planTrack ("a1", "Loop", "audio") });
}

ex::Plan planOfAudio (const Project& project, bool allowStretched = true)
{
    // Only the permission for stretched sections varies. The other switches let timing change and
    // let a plan go on without a readable tempo, so clip problems show up as reasons of the clip.
    return ex::buildArrangementPlan (project, true, allowStretched, true, false);
}

TEST (ClipAudio, ASampleSoundsAtItsBeatsOnTheTimeline)
{
    auto project = audioProject();
    addClip (project, plainAudioClip());
    auto muted = plainAudioClip ("16");
    muted.enable = "0";
    addClip (project, muted);

    const auto plan = planOfAudio (project);
    EXPECT_TRUE (plan.omitted.empty());
    // The numbers are start and end in beats, then start and end in the sample in seconds: 4 beats
    // at 120 BPM give 0 to 2. The first flag is muted; the last text is the right file of a split
    // stereo clip.
    EXPECT_EQ (plan.tracks[0].audioSections, (std::vector<ex::AudioSection> {
                                                 { 8, 12, 0, 2, "/samples/loop.wav", "", false, "" },
                                                 { 16, 20, 0, 2, "/samples/loop.wav", "", true, "" },
                                             }))
        << "a disabled clip keeps its sections, muted";
}

TEST (ClipAudio, StretchedSectionsStayOnlyWhenAllowed)
{
    auto project = audioProject();
    addClip (project, warpedAudioClip ("4", "1"));

    // The 4 beats last 2 seconds but cover only second 0 to 1 of the sample. When stretching is
    // allowed, the section is kept with these two different lengths.
    EXPECT_EQ (planOfAudio (project, true).tracks[0].audioSections,
               (std::vector<ex::AudioSection> { { 8, 12, 0, 1, "/samples/loop.wav", "", false, "" } }));
    const auto refused = planOfAudio (project, false);
    EXPECT_TRUE (refused.tracks[0].audioSections.empty());
    EXPECT_EQ (refused.omitted, (std::vector<ex::Omitted> {
                                    { "Riff", "Stretched audio section is omitted in this version", "track Loop, beat 8" } }));

    // Sets only the two ends, so with both starts at zero each end is also the length that
    // isStretched compares.
    const auto section = [] (double timelineEnd, double sampleEnd)
    {
        AudioSection s;
        s.timelineEnd = timelineEnd;
        s.sourceEnd = sampleEnd;
        return s;
    };
    // Doubling a floating-point number is exact, so this difference really equals 1e-9 and tests
    // the limit itself. The next two lines go past it in both directions.
    EXPECT_FALSE (ex::isStretched (section (2e-9, 1e-9))) << "a difference of exactly 1e-9 s is no stretch";
    EXPECT_TRUE (ex::isStretched (section (2.1e-9, 1e-9)));
    EXPECT_TRUE (ex::isStretched (section (1e-9, 2.1e-9)));
}

// The right file of a stereo clip kept in two mono files goes with every section of its left
// file, and nowhere when no section is made.
TEST (ClipAudio, TheSectionsOfAStereoClipKeptInTwoFilesCarryItsRightFile)
{
    const auto stereo = [] (Clip clip)
    {
        clip.contents[0].audioPath = "/samples/loop.L.wav";
        auto right = audioFile ("/samples/loop.R.wav");
        // This id marks the content as a kept companion file. Without it the clip would simply
        // have two audio contents.
        right.dawId = std::string (keptFileContentId);
        clip.contents.push_back (right);
        return clip;
    };
    auto project = audioProject();
    addClip (project, stereo (plainAudioClip()));
    addClip (project, stereo (warpedAudioClip ("4", "1")));

    // Stretched sections are refused here so that one of the two clips yields no section. Its
    // right file must then vanish together with it and give no notice.
    const auto plan = planOfAudio (project, false);
    EXPECT_EQ (plan.tracks[0].audioSections,
               (std::vector<ex::AudioSection> { { 8, 12, 0, 2, "/samples/loop.L.wav", "", false, "/samples/loop.R.wav" } }));
    EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> {
                                 { "Riff", "Stretched audio section is omitted in this version", "track Loop, beat 8" } }));
    EXPECT_EQ (plan.notices, std::vector<std::string> { "Riff: " + std::string (ex::keptFileNotice) })
        << "only the clip that was placed says it plays its left file alone";
}

TEST (ClipAudio, AssumedSamplePositionsAreCountedOncePerClip)
{
    auto project = audioProject();
    auto looped = warpedAudioClip ("1", "0.5");
    looped.loopStart = "0";
    // A loop of 2 beats fills the 4-beat clip twice, which gives two sections. The markers end at
    // beat 1, so each pass runs beyond them.
    looped.loopEnd = "2";
    addClip (project, looped);
    auto once = warpedAudioClip ("1", "0.5");
    once.time = "16";
    addClip (project, once);

    const auto plan = planOfAudio (project);
    EXPECT_TRUE (plan.omitted.empty());
    // Two sections from the looped clip and one from the other. The notice below still says 2,
    // because it counts clips and not sections.
    EXPECT_EQ (plan.tracks[0].audioSections.size(), 3u);
    EXPECT_EQ (plan.notices, std::vector<std::string> { "2 audio clips use a sample position assumed beyond the warp markers" });
}

TEST (ClipAudio, WhatCannotBeCarriedIsLeftOutWithItsReason)
{
    struct Case
    {
        const char* what;
        Clip clip;
        std::string reason;
    };
    auto archived = plainAudioClip();
    archived.contents[0].audioExternal = "false";
    auto pathless = plainAudioClip();
    pathless.contents[0].audioPath.clear();
    auto repitched = plainAudioClip();
    repitched.contents[0].audioAlgorithm = "repitch";
    auto halfLoop = plainAudioClip();
    // Only the start is set; a loop without an end cannot be resolved.
    halfLoop.loopStart = "0";
    auto uncertain = warpedAudioClip ("4", "1");
    // Leaves a single marker, and one point does not give a relation between beats and seconds.
    uncertain.contents[0].warps.pop_back();
    auto unsupported = plainAudioClip();
    unsupported.unsupported = "Inhalt <Video>";
    auto silent = plainAudioClip();
    silent.contents[0].audioDuration = "0";

    // The inner clip has no time and no unit, so its place within the outer clip is unknown. The
    // variant with two inner clips fails with the same reason.
    auto wrapped = clipOn ("a1", "8", "4");
    Clip inner;
    inner.placement = Placement::inner;
    inner.contents = { audioFile() };
    wrapped.innerClips = { inner };
    auto twoInner = wrapped;
    twoInner.innerClips.push_back (inner);

    // Stretched audio is allowed in this test, yet the repitched clip is refused with the stretch
    // reason: the algorithm alone is enough. The reason for the sample without length is handed
    // through in its source wording.
    const Case cases[] = {
        { "inside the project archive", archived, "Sample path is missing or inside the project archive" },
        { "no path", pathless, "Sample path is missing or inside the project archive" },
        { "repitched", repitched, "Stretched audio section is omitted in this version" },
        { "loop with one bound", halfLoop, "Audio loop settings cannot be resolved safely" },
        { "fewer than two warp markers", uncertain, "Sample position is uncertain" },
        { "unsupported content", unsupported, "Audio clip contains unsupported content" },
        { "sample of no length", silent, "fehler: Audio duration nicht groesser null" },
        { "inner clip that cannot be resolved", wrapped, "Audio in an inner clip cannot be resolved safely" },
        { "two inner audio clips", twoInner, "Audio in an inner clip cannot be resolved safely" },
    };
    for (const auto& c : cases)
    {
        auto project = audioProject();
        addClip (project, c.clip);
        const auto plan = planOfAudio (project);
        EXPECT_TRUE (plan.tracks[0].audioSections.empty()) << c.what;
        EXPECT_EQ (plan.omitted, (std::vector<ex::Omitted> { { "Riff", c.reason, "track Loop, beat 8" } })) << c.what;
    }
}

TEST (ClipAudio, AudioNeedsAReadableTempoAndIsPlacedThroughTempoChanges)
{
    auto project = audioProject();
    // The plan itself goes on without a tempo, and the clip is what gets refused. Its position is
    // in beats, but the sample range needs seconds.
    project.tempo.reset();
    addClip (project, plainAudioClip());
    EXPECT_EQ (reasonsOf (planOfAudio (project)), std::vector<std::string> { "Audio position cannot be converted without a readable tempo" });

    // 120 BPM up to beat 4, 140 from there. The two-second sample plays as long as its clip lasts
    // in seconds: wholly after the change, and across it.
    struct Case
    {
        const char* time;
        double end, sampleEnd;
    };
    // After the change 4 beats last 4 * 60 / 140, about 1.714 seconds. Across it, beats 2 to 4
    // last 1 second and beats 4 to 6 about 0.857, together 1.857. Both stay below the 2 seconds of
    // the sample, so the clip's end is what ends the section.
    const Case cases[] = {
        { "8", 12, 4 * 60.0 / 140 },
        { "2", 6, 1 + 2 * 60.0 / 140 },
    };
    for (const auto& c : cases)
    {
        project = audioProject();
        project.tempoAutomated = true;
        project.tempoCourseRead = true;
        project.tempoChanges = { tempoChangeAt ("4", "140") };
        addClip (project, plainAudioClip (c.time));
        const auto plan = planOfAudio (project);
        EXPECT_TRUE (plan.omitted.empty()) << c.time;
        // Asserted first, since the section is then taken by index.
        ASSERT_EQ (plan.tracks[0].audioSections.size(), 1u) << c.time;
        const auto& section = plan.tracks[0].audioSections[0];
        EXPECT_NEAR (section.start, std::stod (c.time), 1e-9);
        EXPECT_NEAR (section.end, c.end, 1e-9) << c.time;
        EXPECT_NEAR (section.sampleStart, 0, 1e-9);
        EXPECT_NEAR (section.sampleEnd, c.sampleEnd, 1e-6) << c.time;
    }
}

TEST (ClipAudio, AnInnerClipAtAnOffsetMovesTheSection)
{
    auto project = audioProject();
    auto outer = clipOn ("a1", "8", "4");
    // Placed at beat 1 of an outer clip that starts at beat 8, so the section runs from 9 to 11.
    // Its 2 beats last 1 second at 120 BPM.
    Clip inner = clipOn ("a1", "1", "2");
    inner.placement = Placement::inner;
    inner.contentTimeUnit = "seconds";
    inner.contents = { audioFile() };
    outer.innerClips = { inner };
    addClip (project, outer);

    EXPECT_EQ (planOfAudio (project).tracks[0].audioSections,
               (std::vector<ex::AudioSection> { { 9, 11, 0, 1, "/samples/loop.wav", "", false, "" } }));

    // An unset mark must count like "false": a file is only used when it is known to lie outside
    // the archive.
    project.clips[0].innerClips[0].contents[0].audioExternal.reset();
    EXPECT_EQ (planOfAudio (project).omitted,
               (std::vector<ex::Omitted> { { "Riff", "Sample path is missing or inside the project archive", "track Loop, beat 9" } }))
        << "the place names the moved position";
}

TEST (ClipAudio, GermanReasonsBecomeEnglish)
{
    // Texts are matched as a whole after the prefix with its colon. One extra character, such as
    // the exclamation mark or the trailing blank, falls back to the general position reason. A
    // text without that exact prefix, including one with a capital N, comes back unchanged.
    const std::pair<const char*, const char*> cases[] = {
        { "nicht_unterstuetzt: Tempo automatisiert", "Audio playback settings cannot be resolved safely" },
        { "nicht_unterstuetzt: Zeiteinheit \"bars\"", "Audio playback settings cannot be resolved safely" },
        { "nicht_unterstuetzt: Schleife mit nur einer Grenze", "Audio loop settings cannot be resolved safely" },
        { "nicht_unterstuetzt: playStop vor playStart", "Audio loop settings cannot be resolved safely" },
        { "nicht_unterstuetzt: Schleife zusammen mit playStop", "Audio loop settings cannot be resolved safely" },
        { "nicht_unterstuetzt: Schleifenende nicht nach Schleifenbeginn", "Audio loop settings cannot be resolved safely" },
        { "nicht_unterstuetzt: playStart hinter dem Schleifenende", "Audio loop settings cannot be resolved safely" },
        { "nicht_unterstuetzt: Dehnungsmarken nicht aufsteigend", "Audio warp markers are invalid" },
        { "nicht_unterstuetzt: Dehnungsmarken zeigen nicht auf Sekunden im Sample", "Audio warp markers are invalid" },
        { "nicht_unterstuetzt: Dehnungsmarken in beats, Inhalt in seconds", "Audio warp markers are invalid" },
        { "nicht_unterstuetzt: innere Clips", "Audio clip structure cannot be resolved safely" },
        { "nicht_unterstuetzt: nicht genau ein Audioinhalt", "Audio clip structure cannot be resolved safely" },
        { "nicht_unterstuetzt: Clip ohne duration und ohne playStop", "Audio clip length cannot be determined" },
        { "nicht_unterstuetzt: Clip: Inhalt <Video>", "Audio clip contains unsupported content" },
        { "nicht_unterstuetzt: Clip:", "Audio clip contains unsupported content" },
        { "nicht_unterstuetzt: Tempo automatisiert!", "Audio position cannot be resolved safely" },
        { "nicht_unterstuetzt: innere Clips ", "Audio position cannot be resolved safely" },
        { "nicht_unterstuetzt:", "Audio position cannot be resolved safely" },
        { "nicht_unterstuetzt", "nicht_unterstuetzt" },
        { "fehler: Audio duration fehlt", "fehler: Audio duration fehlt" },
        { "Nicht_unterstuetzt: Clip: x", "Nicht_unterstuetzt: Clip: x" },
        { "", "" },
    };
    for (const auto& [german, english] : cases)
        EXPECT_EQ (ex::englishAudioReason (german), english) << german;
}
} // namespace
} // namespace tonvik::test
