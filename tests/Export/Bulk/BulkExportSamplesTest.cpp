/*
 * Checks the step that copies the audio files of a plan into a Samples folder inside the export
 * folder and points the plan at the copies. Each test makes wav files in fresh folders, runs the
 * step through the stage helper, and compares the plan's paths, the files on disk, the progress
 * reports and the list of omitted items. The step changes the plan in place, so a test that needs
 * the earlier state copies the plan first. Sections whose file cannot be used are removed from
 * their track rather than kept with a dead path.
 */
#include "Export/ExportWriterFixtures.h"

#include "Export/Bulk/BulkExportSamples.h"

#include <gtest/gtest.h>

using namespace writerTest;

namespace
{
using Progress = std::vector<std::pair<std::int32_t, std::int32_t>>;

// What one run reported. Each progress pair is the number done and the total; copies counts the
// calls of the copy callback.
struct Staged
{
    bool stopped = false;
    Progress progress;
    int copies = 0;
};

// Changes p itself. The callbacks hold s by reference, so they may be called only while the step
// is running. The default stop always answers false, which lets a run go to its end.
Staged stage (tonvikExport::Plan& p, const juce::File& exportFolder, bool forFl = false, std::function<bool()> stop = [] { return false; })
{
    Staged s;
    s.stopped = tonvik::stageBulkExportSamples (p, exportFolder, forFl, stop, [&] { ++s.copies; },
                                                [&] (std::int32_t done, std::int32_t total) { s.progress.emplace_back (done, total); });
    return s;
}

std::string pathIn (const juce::File& folder, const char* name)
{
    return folder.getChildFile (name).getFullPathName().toStdString();
}
} // namespace

TEST (BulkExportSamples, EachFileIsCopiedOnceUnderASafeFreeName)
{
    const auto source = freshFolder ("staging-source");
    const auto one = wavFile (source.getChildFile ("a/x.wav"), 0.1);
    // Same name as the first file but twice as long, so the size check below can tell which of
    // them became x(2).wav.
    const auto two = wavFile (source.getChildFile ("b/x.wav"), 0.2);
    // CON is a reserved device name on Windows, even with an extension, so the copy has to be
    // called con_.wav.
    const auto reserved = wavFile (source.getChildFile ("con.wav"), 0.1);
    const auto exportFolder = freshFolder ("staging-export");
    const auto samples = exportFolder.getChildFile ("Samples");

    auto p = plan();
    auto loops = track ("Loops", "l", "audio");
    loops.audioSections = { section (one, 0, 1, 0, 0.1), section (one, 2, 3, 0, 0.1) };
    auto more = track ("More", "m", "audio");
    more.audioSections = { section (two, 0, 1, 0, 0.1), section (reserved, 0, 1, 0, 0.1) };
    p.tracks = { loops, more };

    const auto staged = stage (p, exportFolder);
    EXPECT_FALSE (staged.stopped);
    // Progress counts sections, not files: four sections give a total of 4, although the two
    // sections of Loops share a file and only three copies are made.
    EXPECT_EQ (staged.progress, (Progress { { 0, 4 }, { 1, 4 }, { 2, 4 }, { 3, 4 }, { 4, 4 } }));
    EXPECT_EQ (staged.copies, 3);
    EXPECT_EQ (p.tracks[0].audioSections[0].samplePath, pathIn (samples, "x.wav"));
    EXPECT_EQ (p.tracks[0].audioSections[1].samplePath, pathIn (samples, "x.wav"));
    EXPECT_EQ (p.tracks[1].audioSections[0].samplePath, pathIn (samples, "x(2).wav"));
    EXPECT_EQ (p.tracks[1].audioSections[1].samplePath, pathIn (samples, "con_.wav"));
    EXPECT_EQ (samples.getChildFile ("x(2).wav").getSize(), two.getSize());
    EXPECT_TRUE (p.omitted.empty());

    // A second pass finds every file inside the export's folder already and copies nothing.
    const auto again = stage (p, exportFolder);
    EXPECT_EQ (again.copies, 0);
    // The name stays x(2).wav; a repeated pass does not number the file again.
    EXPECT_EQ (p.tracks[1].audioSections[0].samplePath, pathIn (samples, "x(2).wav"));
}

TEST (BulkExportSamples, MissingFilesLoseTheirSectionsAndInstrumentSamplesComeForFlStudio)
{
    const auto source = freshFolder ("staging-missing");
    const auto kick = wavFile (source.getChildFile ("kick.wav"), 0.1);
    auto p = plan();
    auto drums = track ("Drums", "d");
    auto relative = section (kick, 0, 1, 0, 0.1);
    // The file itself exists in the source folder, but a path that is not absolute is treated like
    // a missing file.
    relative.samplePath = "kick.wav";
    drums.audioSections = { section (source.getChildFile ("gone.wav"), 0, 1, 0, 0.1), relative, section (kick, 1, 2, 0, 0.1) };
    drums.instrumentSamples = { { kick.getFullPathName().toStdString(), "fl_sampler", "", {}, {} },
                                { source.getChildFile ("lost.wav").getFullPathName().toStdString(), "fl_sampler", "", {}, {} } };
    p.tracks = { drums };
    // Copied before the first run, which removes sections from p and rewrites its paths.
    auto flPlan = p;

    const auto exportFolder = freshFolder ("staging-missing-export");
    const auto staged = stage (p, exportFolder);
    // The two sections that are dropped still count as done, so progress reaches its total. The
    // instrument samples are not part of it in this mode.
    EXPECT_EQ (staged.progress.back(), (std::pair<std::int32_t, std::int32_t> { 3, 3 }));
    ASSERT_EQ (p.tracks[0].audioSections.size(), 1u);
    // Even the entry for lost.wav stays, and it is not listed as omitted.
    EXPECT_EQ (p.tracks[0].instrumentSamples, drums.instrumentSamples) << "only FL Studio takes instrument samples";
    EXPECT_EQ (texts (p.omitted), (std::vector<std::string> { source.getChildFile ("gone.wav").getFullPathName().toStdString()
                                                                  + " | The sample file is missing or its path is not absolute",
                                                              "kick.wav | The sample file is missing or its path is not absolute" }));

    const auto flStaged = stage (flPlan, freshFolder ("staging-fl-export"), true);
    // Three sections plus two instrument samples.
    EXPECT_EQ (flStaged.progress.front(), (std::pair<std::int32_t, std::int32_t> { 0, 5 }));
    EXPECT_EQ (flStaged.copies, 1) << "instrument samples do not count as section copies";
    // The entry for lost.wav is removed, which leaves the one for kick.wav.
    ASSERT_EQ (flPlan.tracks[0].instrumentSamples.size(), 1u);
    EXPECT_EQ (flPlan.tracks[0].instrumentSamples[0].path, flPlan.tracks[0].audioSections[0].samplePath) << "one copy for both users";
    // The last entry, since the sections' messages come before it.
    EXPECT_EQ (flPlan.omitted.back().reason, "Instrument sample file is missing");
}

// The file a stereo clip keeps beside the one it plays is copied with the section that plays,
// once however many sections carry it; a section that is left out leaves it behind.
TEST (BulkExportSamples, AKeptFileTravelsWithTheSectionThatPlaysBesideIt)
{
    const auto source = freshFolder ("staging-kept");
    const auto left = wavFile (source.getChildFile ("Take.L.wav"), 0.1);
    const auto right = wavFile (source.getChildFile ("Take.R.wav"), 0.1);
    const auto lostRight = wavFile (source.getChildFile ("Lost.R.wav"), 0.1);
    // Takes the section by value and returns the changed copy, so it can wrap a section inside the
    // list below.
    const auto kept = [] (tonvikExport::AudioSection s, const juce::File& file)
    {
        s.keptPath = file.getFullPathName().toStdString();
        return s;
    };
    auto p = plan();
    auto takes = track ("Takes", "t", "audio");
    // Five sections in three situations: two share a playing file and a kept file that both exist,
    // the third has lost the file it plays, and the last two share a kept file that does not
    // exist.
    takes.audioSections = { kept (section (left, 0, 1, 0, 0.1), right), kept (section (left, 2, 3, 0, 0.1), right),
                            kept (section (source.getChildFile ("Lost.L.wav"), 4, 5, 0, 0.1), lostRight),
                            kept (section (left, 6, 7, 0, 0.1), source.getChildFile ("Gone.R.wav")),
                            kept (section (left, 8, 9, 0, 0.1), source.getChildFile ("Gone.R.wav")) };
    p.tracks = { takes };

    const auto exportFolder = freshFolder ("staging-kept-export");
    const auto samples = exportFolder.getChildFile ("Samples");
    const auto staged = stage (p, exportFolder);
    // Each of the five sections counts twice, once for the file it plays and once for the file it
    // keeps.
    EXPECT_EQ (staged.progress.front(), (std::pair<std::int32_t, std::int32_t> { 0, 10 }));
    EXPECT_EQ (staged.progress.back(), (std::pair<std::int32_t, std::int32_t> { 10, 10 }));
    // Only the section playing Lost.L.wav is dropped. The former fourth and fifth sections
    // therefore move to indexes 2 and 3.
    ASSERT_EQ (p.tracks[0].audioSections.size(), 4u);
    for (int i : { 0, 1 })
        EXPECT_EQ (p.tracks[0].audioSections[(std::size_t) i].keptPath, pathIn (samples, "Take.R.wav"));
    // A missing kept file costs the section only its keptPath; the section itself stays because
    // the file it plays was found.
    for (int i : { 2, 3 })
        EXPECT_EQ (p.tracks[0].audioSections[(std::size_t) i].keptPath, "") << "its kept file is missing";
    EXPECT_TRUE (samples.getChildFile ("Take.R.wav").hasIdenticalContentTo (right));
    // Lost.R.wav does exist in the source folder, so it is absent here because its section was
    // left out, not because it could not be found.
    EXPECT_FALSE (samples.getChildFile ("Lost.R.wav").exists()) << "no section plays beside it";
    EXPECT_EQ (texts (p.omitted), (std::vector<std::string> { source.getChildFile ("Lost.L.wav").getFullPathName().toStdString()
                                                                  + " | The sample file is missing or its path is not absolute",
                                                              source.getChildFile ("Gone.R.wav").getFullPathName().toStdString()
                                                                  + " | The sample file is missing or its path is not absolute" }))
        << "a kept file that is missing is listed once";
}

TEST (BulkExportSamples, AFolderThatCannotBeMadeDropsAllAudio)
{
    const auto kick = wavFile (freshFolder ("staging-blocked-source").getChildFile ("kick.wav"), 0.1);
    const auto exportFolder = freshFolder ("staging-blocked");
    // A file already holding the name Samples keeps a folder of that name from being created.
    exportFolder.getChildFile ("Samples").replaceWithText ("a file where the folder should be");

    auto p = plan();
    auto drums = track ("Drums", "d");
    drums.audioSections = { section (kick, 0, 1, 0, 0.1) };
    drums.instrumentSamples = { { kick.getFullPathName().toStdString(), "fl_sampler", "", {}, {} } };
    // The same track twice, to show that the audio is cleared on each track while the failure is
    // listed once, not per track or per section.
    p.tracks = { drums, drums };

    // A folder that cannot be created is not a stop: the run counts as finished and the reason
    // goes into the omitted list.
    EXPECT_FALSE (stage (p, exportFolder, true).stopped);
    EXPECT_EQ (texts (p.omitted), (std::vector<std::string> { "Samples | The sample folder could not be created" }));
    for (const auto& t : p.tracks)
    {
        EXPECT_TRUE (t.audioSections.empty());
        EXPECT_TRUE (t.instrumentSamples.empty());
    }
}

TEST (BulkExportSamples, AStopLeavesTheRestAsItWas)
{
    const auto source = freshFolder ("staging-stop");
    const auto one = wavFile (source.getChildFile ("one.wav"), 0.1);
    const auto two = wavFile (source.getChildFile ("two.wav"), 0.1);
    auto p = plan();
    auto first = track ("First", "f", "audio");
    first.audioSections = { section (one, 0, 1, 0, 0.1), section (two, 1, 2, 0, 0.1) };
    auto second = track ("Second", "s", "audio");
    second.audioSections = { section (two, 0, 1, 0, 0.1) };
    p.tracks = { first, second };
    // Taken before the run, to compare the tracks with afterwards.
    const auto before = p;

    // Asked before each section and again after each copy: the answer after the first copy stops.
    int asked = 0;
    // The first call, before section one, answers false, so one.wav is copied. The second call,
    // right after that copy, answers true and ends the run.
    const auto staged = stage (p, freshFolder ("staging-stop-export"), false, [&] { return ++asked == 2; });
    EXPECT_TRUE (staged.stopped);
    EXPECT_EQ (staged.copies, 1);
    // Holds for the first section too: its file was already copied, yet its path still names the
    // source. A stopped run does not leave the tracks half rewritten.
    EXPECT_EQ (p.tracks, before.tracks);
    // Just the opening report with a total of three sections; the copy that was made before the
    // stop is not reported as done.
    EXPECT_EQ (staged.progress, (Progress { { 0, 3 } }));
}
