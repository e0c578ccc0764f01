/*
 * Checks how references to absent samples end up as records in a project. References are first
 * narrowed to candidates, each with a file, a lookup and the place of its clip; these are then
 * merged into one record per expected file, with the indexes of the clips that use it. What a
 * search has answered before, such as folder matches or a gone choice, is carried along. The last
 * tests cover the helpers for clip places in the XML tree and for Windows paths.
 */
#include "Scan/Samples/MissingSamples.h"

#include "Core/Data/XmlReader.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/SampleFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik::test;
namespace fs = std::filesystem;
using tonvik::MissingSampleRef;

// The time stays text, as it is compared with the text in a reference.
tonvik::Clip laneClip (std::string track, std::string time)
{
    tonvik::Clip clip;
    clip.trackDawId = std::move (track);
    clip.time = std::move (time);
    return clip;
}

// A clip in a scene slot; it is found by its slot, without a track or time in the reference.
tonvik::Clip slotClip (std::string slot)
{
    tonvik::Clip clip;
    clip.placement = tonvik::Placement::scene;
    clip.trackDawId = "t1";
    clip.slotDawId = std::move (slot);
    return clip;
}

// GoogleTest builds this anew for each test, so every test starts with the five clips and no
// missing samples. The folder must stand before projectFolder, which is made from it.
struct MissingSamplesTest : ::testing::Test
{
    fs::path folder = freshFolder ("project");
    juce::File projectFolder = fileOf (folder);
    SampleFolderSearch search { nullptr, nullptr, "uid" };
    tonvik::Project project;

    MissingSamplesTest()
    {
        // Indexes 0 and 1 have a place of their own, 2 and 3 share t2 at 0 on purpose, and 4 sits
        // in slot s1.
        project.clips = { laneClip ("t1", "0"), laneClip ("t1", "4"), laneClip ("t2", "0"), laneClip ("t2", "0"), slotClip ("s1") };
    }

    void add (const std::vector<MissingSampleRef>& refs)
    {
        ProjectScan::addMissingSamples (project, ProjectScan::missingCandidates (refs, search), projectFolder);
    }
};

TEST_F (MissingSamplesTest, OnlyPathsThatSayWhereTheFileWasBecomeCandidates)
{
    // The fields are the path, then track, time and slot of the clip, then the path as it is
    // looked up. The first two rows drop out: a relative path and a web address do not say where a
    // file was on disk.
    const std::vector<MissingSampleRef> refs {
        { "relative/kick.wav", "t1", "0", "", "relative/kick.wav" },
        { "https://example.org/kick.wav", "t1", "0", "", "x" },
        { "C:\\a\\b.wav", "t1", "0", "", "C:\\a\\b.wav" },
        { "/gone/snare.wav", "t1", "4", "", "/gone/snare.wav" },
        { "~/gone/hat.wav", "", "", "s1", "~/gone/hat.wav" },
    };
    const auto candidates = ProjectScan::missingCandidates (refs, search);
    ASSERT_EQ (candidates.size(), 3u);
    EXPECT_EQ (candidates[0].foreignPath, "C:\\a\\b.wav");
    // A Windows path names no file on this system, so it travels as text and file stays empty.
    EXPECT_EQ (candidates[0].file, juce::File());
    EXPECT_EQ (candidates[1].file, juce::File ("/gone/snare.wav"));
    EXPECT_EQ (candidates[1].place, (ProjectScan::ClipPlace { "t1", "4", "" }));
    EXPECT_EQ (candidates[1].lookup.path, "/gone/snare.wav");
    EXPECT_EQ (candidates[1].lookup.scope, "") << "an absolute path is looked up in every project";
    EXPECT_EQ (candidates[2].file, juce::File ("~/gone/hat.wav"));

    add (refs);
    ASSERT_EQ (project.missingSamples.size(), 3u);
    const auto& windows = project.missingSamples[0];
    EXPECT_EQ (windows.fileName, "b.wav");
    EXPECT_EQ (windows.expectedPath, "C:\\a\\b.wav") << "kept as written";
    EXPECT_EQ (windows.clipIndexes, (std::vector<std::uint64_t> { 0 }));
    EXPECT_EQ (project.missingSamples[1].expectedPath, "/gone/snare.wav");
    EXPECT_EQ (project.missingSamples[1].clipIndexes, (std::vector<std::uint64_t> { 1 }));
    EXPECT_EQ (project.missingSamples[2].fileName, "hat.wav");
    EXPECT_EQ (project.missingSamples[2].clipIndexes, (std::vector<std::uint64_t> { 4 })) << "the slot names the clip";
}

TEST_F (MissingSamplesTest, OneRecordPerExpectedFile)
{
    // Seven references give four records. The repeated one for a.wav at time 4 must not add clip 1
    // twice.
    add ({
        { "/gone/a.wav", "t1", "0", "", "/gone/a.wav" },
        { "/gone/a.wav", "t1", "4", "", "/gone/a.wav" },
        { "/gone/a.wav", "t1", "4", "", "/gone/a.wav" },
        { "/gone/b.wav", "t1", "0", "", "Samples/b.wav" },
        { "/gone/b.wav", "t1", "4", "", "../Samples/b.wav" },
        { "/gone/c.wav", "t2", "0", "", "/gone/c.wav" },
        { "/gone/d.wav", "t9", "0", "", "/gone/d.wav" },
    });
    ASSERT_EQ (project.missingSamples.size(), 4u);
    const auto& a = project.missingSamples[0];
    EXPECT_EQ (a.clipIndexes, (std::vector<std::uint64_t> { 0, 1 }));
    EXPECT_EQ (a.lookupPath, "/gone/a.wav");

    // Both references expect /gone/b.wav but look it up under different paths, so the lookup is
    // emptied and the scope becomes "-", unlike the empty scope of an absolute path.
    const auto& b = project.missingSamples[1];
    EXPECT_EQ (b.clipIndexes, (std::vector<std::uint64_t> { 0, 1 }));
    EXPECT_EQ (b.lookupPath, "") << "no single choice can answer two lookups";
    EXPECT_EQ (b.lookupSize, "");
    EXPECT_EQ (b.lookupScope, "-");

    EXPECT_TRUE (project.missingSamples[2].clipIndexes.empty()) << "two clips sit at that place";
    EXPECT_TRUE (project.missingSamples[3].clipIndexes.empty()) << "no clip sits at that place";
    EXPECT_FALSE (a.folderMatches) << "no sample folders were searched";
}

TEST_F (MissingSamplesTest, FilesThatAreThereAndVanishedProjectsAddNothing)
{
    const auto present = writtenFile (folder / "here.wav", bytesOf ("x"));
    auto candidates = ProjectScan::missingCandidates ({ { present.getFullPathName().toStdString(), "t1", "0", "", "here.wav" } }, search);
    ProjectScan::addMissingSamples (project, candidates, projectFolder);
    EXPECT_TRUE (project.missingSamples.empty());

    // With this flag the same candidate is recorded although its file exists.
    candidates[0].reportWhenPresent = true;
    ProjectScan::addMissingSamples (project, candidates, projectFolder);
    ASSERT_EQ (project.missingSamples.size(), 1u);
    EXPECT_EQ (project.missingSamples[0].expectedPath, present.getFullPathName().toStdString());

    // The project folder given here does not exist, and then even a file that is surely missing is
    // not recorded.
    tonvik::Project elsewhere;
    ProjectScan::addMissingSamples (elsewhere, ProjectScan::missingCandidates ({ { "/gone/a.wav", "", "", "", "/gone/a.wav" } }, search),
                                    fileOf (folder / "removed while read"));
    EXPECT_TRUE (elsewhere.missingSamples.empty());
}

TEST_F (MissingSamplesTest, SearchAnswersTravelIntoTheRecords)
{
    const auto sampleRoot = freshFolder ("samples");
    // Two files of the same name in different folders, so the name alone cannot settle the
    // question and the count of matches is 2.
    writtenFile (sampleRoot / "x" / "two.wav", bytesOf ("1"));
    writtenFile (sampleRoot / "y" / "two.wav", bytesOf ("2"));
    SampleFolders index ({ fileOf (sampleRoot) });
    SampleChoice gone;
    gone.id = 42;
    gone.lookupPath = "/old/lost.wav";
    // This file is never written, which makes choice 42 a gone one.
    gone.chosenPath = (sampleRoot / "deleted.wav").string();
    const SampleChoiceTable table ({ gone });
    SampleFolderSearch answering (&index, &table, "");

    const std::vector<MissingSampleRef> refs { { "/old/two.wav", "t1", "0", "", "/old/two.wav" },
                                               { "/old/lost.wav", "t1", "4", "", "/old/lost.wav" },
                                               { "/old/bound.wav", "t1", "4", "", "bound.wav" } };
    // Asked before the candidates are made, since the match count and the choice id in the records
    // come from these answers.
    answering.askAll (refs);
    ProjectScan::addMissingSamples (project, ProjectScan::missingCandidates (refs, answering), projectFolder);
    ASSERT_EQ (project.missingSamples.size(), 3u);
    EXPECT_EQ (project.missingSamples[0].folderMatches, 2);
    EXPECT_FALSE (project.missingSamples[0].choiceId);
    EXPECT_EQ (project.missingSamples[1].choiceId, 42);
    EXPECT_FALSE (project.missingSamples[1].folderMatches) << "the gone choice ended the question";
    EXPECT_EQ (project.missingSamples[2].lookupPath, "bound.wav");
    EXPECT_EQ (project.missingSamples[2].lookupScope, "project") << "a new project's own lookups";
}

TEST (ClipPlace, StepsLeadToAClipOrToNothing)
{
    const auto tree = tonvik::readXml (std::string_view (
        R"(<Project><Structure/><Arrangement><Markers/><Lanes><Lanes track="t1"><Clip time="2"/><Clip/></Lanes>)"
        R"(<Lanes track="t2"><ClipSlot id="s7" track="t3"><Clip time="0"/></ClipSlot></Lanes></Lanes></Arrangement></Project>)"));
    ASSERT_TRUE (tree.root);
    const auto& root = *tree.root;

    // Steps are child indexes from the root down: Arrangement is child 1 of Project, the outer
    // Lanes child 1 of Arrangement, then lane 0 and clip 1.
    EXPECT_EQ (ProjectScan::laneClipSteps (root, 0, 1), (std::vector<std::size_t> { 1, 1, 0, 1 }));
    EXPECT_EQ (ProjectScan::clipPlace (root, ProjectScan::laneClipSteps (root, 0, 0)), (ProjectScan::ClipPlace { "t1", "2", "" }));
    EXPECT_EQ (ProjectScan::clipPlace (root, { 1, 1, 0, 1 }), (ProjectScan::ClipPlace { "t1", "", "" }));
    // The slot's own track t3 wins over the t2 of the lane around it.
    EXPECT_EQ (ProjectScan::clipPlace (root, { 1, 1, 1, 0, 0 }), (ProjectScan::ClipPlace { "t3", "0", "s7" }));

    EXPECT_FALSE (ProjectScan::clipPlace (root, {}));
    EXPECT_FALSE (ProjectScan::clipPlace (root, { 1, 1, 1, 0 })) << "ends on a ClipSlot";
    EXPECT_FALSE (ProjectScan::clipPlace (root, { 1, 1, 0, 2 })) << "past the children";
    // Without Lanes in the arrangement there is no way to a clip, so the steps are empty, and
    // empty steps give no place.
    EXPECT_TRUE (ProjectScan::laneClipSteps (*tonvik::readXml (std::string_view ("<Project><Arrangement/></Project>")).root, 0, 0).empty());
}

TEST (ForeignPaths, DriveLettersAndFileNames)
{
    for (const auto* path : { "C:\\a.wav", "c:/a.wav", "Z:\\" })
        EXPECT_TRUE (ProjectScan::foreignAbsolutePath (path)) << path;
    // Needed are a letter, a colon and a slash of either kind, right at the start. "C:a.wav" lacks
    // the slash, and a network path has no drive letter.
    for (const auto* path : { "C:", "C:a.wav", "1:\\a.wav", "/C:/a.wav", "\\\\server\\a.wav", "" })
        EXPECT_FALSE (ProjectScan::foreignAbsolutePath (path)) << path;
    EXPECT_EQ (ProjectScan::fileNameOfText ("C:\\a\\b.wav"), "b.wav");
    // Both kinds of slash separate here, whichever comes last; a text that ends in one has no file
    // name.
    EXPECT_EQ (ProjectScan::fileNameOfText ("/a/b\\c.wav"), "c.wav");
    EXPECT_EQ (ProjectScan::fileNameOfText ("plain.wav"), "plain.wav");
    EXPECT_EQ (ProjectScan::fileNameOfText ("/a/"), "");
}
} // namespace
