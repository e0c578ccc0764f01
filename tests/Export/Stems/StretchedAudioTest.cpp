/*
 * Checks what happens to audio sections whose length in beats does not match their stretch of
 * source audio. The tests build plans over real WAV files in fresh folders and hand them to
 * renderStretchedAudio, which rewrites the plan in place: a section gets a new sample path and
 * range, or is dropped with a reason in the omitted list. The stop question and the progress
 * callback are lambdas, so a test can end the work at a chosen point. Old values that a test
 * compares with have to be copied before the call.
 */
#include "Export/ExportFiles.h"

#include "Export/Stems/StretchedAudio.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;

// One second of mono sound at 48000 Hz, a ramp from 0 to 63/128 that restarts every 64 frames. A
// section range of 0 to 1 therefore plays the whole file.
juce::File kickIn (const juce::File& folder, const char* name = "kick.wav")
{
    return wavFile (folder.getChildFile (name), 48000, 1, 48000, [] (int i) { return (double) (i % 64) / 128.0; });
}

// Looks at direct children only, so a work folder nested deeper would go unnoticed.
bool noWorkFolderLeft (const juce::File& exportFolder)
{
    for (const auto& child : exportFolder.findChildFiles (juce::File::findDirectories, false))
        if (child.getFileName().startsWith ("stretch"))
            return false;
    return true;
}
} // namespace

TEST (StretchedAudio, StretchedSectionsBecomeFilesOfTheirOwnInSamples)
{
    const auto exportFolder = freshDirectory ("export");
    const auto kick = kickIn (freshDirectory ("library"));
    // At 120 bpm two beats last one second: the first section fits its source, the others do not.
    auto plan = planOf ({ audioTrack ("Drums", { section (0, 2, 0, 1, kick), section (2, 4, 0, 0.5, kick) }),
                          audioTrack ("More", { section (0, 3, 0.25, 1, kick) }) });
    std::vector<std::pair<int, int>> reported;
    const auto result = tonvik::renderStretchedAudio (plan, exportFolder, {}, [] { return false; },
                                                      [&reported] (int done, int total) { reported.emplace_back (done, total); });
    EXPECT_FALSE (result.cancelled);
    EXPECT_EQ (result.rendered, 2);
    // The section that fits is not counted in the total, and a first report comes before any work
    // is done.
    EXPECT_EQ (reported, (std::vector<std::pair<int, int>> { { 0, 2 }, { 1, 2 }, { 2, 2 } }));
    EXPECT_TRUE (plan.omitted.empty());
    EXPECT_TRUE (noWorkFolderLeft (exportFolder));

    const auto samples = exportFolder.getChildFile ("Samples");
    EXPECT_EQ (plan.tracks[0].audioSections[0].samplePath, kick.getFullPathName().toStdString()) << "kept as it was";
    // Bound after the call, so the references point into the lists as the render left them. The
    // first plays 0.5 s of source over 2 beats, which last 1 s; the second plays 0.75 s over 3
    // beats, which last 1.5 s. Both come from kick.wav, so the later file needs a number.
    const struct
    {
        const tonvikExport::AudioSection& section;
        const char* file;
        double seconds;
    } rendered[] = { { plan.tracks[0].audioSections[1], "kick stretched.wav", 1.0 },
                     { plan.tracks[1].audioSections[0], "kick stretched(2).wav", 1.5 } };
    for (const auto& r : rendered)
    {
        EXPECT_EQ (r.section.samplePath, samples.getChildFile (r.file).getFullPathName().toStdString());
        // The new file holds just this section, so an offset such as 0.25 s into the source is
        // gone. At 48000 Hz, 1.5 s make 72000 frames.
        EXPECT_EQ (r.section.sampleStart, 0.0);
        EXPECT_DOUBLE_EQ (r.section.sampleEnd, r.seconds);
        const auto wav = readWav (samples.getChildFile (r.file));
        EXPECT_EQ (wav.rate, 48000.0) << r.file;
        EXPECT_EQ (wav.frames.getNumSamples(), (int) std::ceil (r.seconds * 48000)) << r.file;
    }
    EXPECT_EQ (plan.tracks[0].audioSections[1].start, 2.0) << "the timeline stays";
    EXPECT_EQ (plan.tracks[0].audioSections[1].end, 4.0);
}

TEST (StretchedAudio, SectionsThatCannotBeRenderedAreDroppedWithTheirReason)
{
    const auto library = freshDirectory ("library");
    const auto garbage = library.getChildFile ("broken.wav");
    garbage.replaceWithText ("no sound");
    const auto kick = kickIn (library);
    // Both sections need stretching: 2 s from 1 s of source, then 1 s from 0.5 s. The unreadable
    // file costs only its own section.
    auto plan = planOf ({ audioTrack ("Drums", { section (0, 4, 0, 1, garbage), section (4, 6, 0, 0.5, kick) }) });
    auto result = tonvik::renderStretchedAudio (plan, freshDirectory ("export"), {}, [] { return false; }, {});
    EXPECT_EQ (result.rendered, 1);
    ASSERT_EQ (plan.tracks[0].audioSections.size(), 1u);
    EXPECT_EQ (plan.omitted, (std::vector<tonvikExport::Omitted> {
                                 { garbage.getFullPathName().toStdString(), "stretched: sample could not be read", "" } }));

    // A plain file stands where the export folder is expected, so Samples cannot be made below it.
    // The section is then dropped, not left with a source it does not fit.
    const auto notAFolder = freshDirectory ("export").getChildFile ("a file");
    notAFolder.replaceWithText ("x");
    plan = planOf ({ audioTrack ("Drums", { section (0, 4, 0, 1, kick) }) });
    result = tonvik::renderStretchedAudio (plan, notAFolder, {}, [] { return false; }, {});
    EXPECT_EQ (result.rendered, 0);
    EXPECT_TRUE (plan.tracks[0].audioSections.empty());
    ASSERT_EQ (plan.omitted.size(), 1u);
    EXPECT_EQ (plan.omitted[0].reason, "The target folder could not be created");
}

TEST (StretchedAudio, ASectionWithinTheToleranceIsKeptEvenWithTempoChanges)
{
    const auto kick = kickIn (freshDirectory ("library"));
    // Both sections last 1 s at 120 bpm; their sources are longer by 0.9e-9 s and 2e-9 s, one on
    // each side of the limit.
    auto plan = planOf ({ audioTrack ("Drums", { section (0, 2, 0, 1 + 0.9e-9, kick), section (2, 4, 0, 1 + 2e-9, kick) }) });
    plan.tempoAutomated = true;
    tonvik::TempoChange change;
    change.time = "2";
    change.kind = "tempo";
    change.tempo = "60";
    change.form = "jump";
    plan.tempoChanges = { change };
    const auto before = plan.tracks[0].audioSections[0];
    const auto result = tonvik::renderStretchedAudio (plan, freshDirectory ("export"), {}, [] { return false; }, {});
    EXPECT_EQ (result.rendered, 1) << "only the one off by more than 1e-9 s at the base tempo";
    EXPECT_EQ (plan.tracks[0].audioSections[0], before);
}

// A sample goes only if it lies in the export's Samples folder and nothing in the plan plays it
// any more. loop.wav meets both conditions; each of the other three files misses one.
TEST (StretchedAudio, CopiedSamplesOnlyTheStretchedSectionsUsedAreDeleted)
{
    const auto exportFolder = freshDirectory ("export");
    const auto samples = exportFolder.getChildFile ("Samples");
    const auto onlyStretched = kickIn (samples, "loop.wav");
    const auto alsoPlayed = kickIn (samples, "snare.wav");
    const auto byInstrument = kickIn (samples, "pad.wav");
    const auto outside = kickIn (freshDirectory ("library"), "hat.wav");

    auto drums = audioTrack ("Drums", { section (0, 4, 0, 1, onlyStretched), section (0, 4, 0, 1, alsoPlayed),
                                        section (4, 6, 0, 1, alsoPlayed), section (0, 4, 0, 1, byInstrument),
                                        section (0, 4, 0, 1, outside) });
    drums.instrumentSamples.push_back ({ byInstrument.getFullPathName().toStdString(), "sampler", "", std::nullopt, std::nullopt });
    auto plan = planOf ({ drums });
    // Four beats last 2 s against 1 s of source, so four of the five sections are rendered; the
    // snare section from beat 4 to 6 fits.
    ASSERT_EQ (tonvik::renderStretchedAudio (plan, exportFolder, {}, [] { return false; }, {}).rendered, 4);
    EXPECT_FALSE (onlyStretched.exists());
    EXPECT_TRUE (alsoPlayed.exists()) << "a section that fits still plays it";
    EXPECT_TRUE (byInstrument.exists()) << "an instrument still plays it";
    EXPECT_TRUE (outside.exists()) << "only copies in the export's samples are deleted";
}

TEST (StretchedAudio, AStopKeepsTheCurrentTrackAndLeavesNoWorkFolder)
{
    const auto exportFolder = freshDirectory ("export");
    const auto kick = kickIn (freshDirectory ("library"));
    auto plan = planOf ({ audioTrack ("First", { section (0, 4, 0, 1, kick) }),
                          audioTrack ("Second", { section (0, 4, 0, 1, kick), section (4, 8, 0, 1, kick) }) });
    const auto original = plan.tracks[1].audioSections;
    int asked = 0;
    bool stopping = false;
    // The answer turns true once two sections are done, which is halfway through the second track.
    // That track's finished section still counts as rendered, though its list is not replaced.
    const auto result = tonvik::renderStretchedAudio (plan, exportFolder, {}, [&] { ++asked; return stopping; },
                                                      [&stopping] (int done, int) { stopping = done == 2; });
    EXPECT_TRUE (result.cancelled);
    EXPECT_EQ (result.rendered, 2);
    EXPECT_NE (plan.tracks[0].audioSections[0].samplePath, kick.getFullPathName().toStdString()) << "a handled track keeps its new list";
    EXPECT_EQ (plan.tracks[1].audioSections, original) << "the current track keeps its old list";
    EXPECT_TRUE (noWorkFolderLeft (exportFolder));

    stopping = false;
    asked = 0;
    // A single section of 20 s leaves no later section to stop before. The 31st question is the
    // first answered with true, so the render must ask more than 30 times during this one section.
    auto again = planOf ({ audioTrack ("Long", { section (0, 40, 0, 1, kick) }) });
    const auto during = tonvik::renderStretchedAudio (again, exportFolder, {}, [&asked] { return ++asked > 30; }, {});
    EXPECT_TRUE (during.cancelled) << "a stop inside the render";
    EXPECT_EQ (again.tracks[0].audioSections.size(), 1u);
    EXPECT_TRUE (noWorkFolderLeft (exportFolder));
}
