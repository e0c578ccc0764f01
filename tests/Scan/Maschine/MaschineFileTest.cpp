/*
 * Writes Maschine projects as bytes, reads them back through the general project reader and checks
 * the project, its tree, its findings and the log. Tests start from songProject, change the part
 * they are about and pass it to readProject, which hands back result and tree together. The
 * remaining helpers flatten findings, missing samples and File nodes into lists of strings that
 * can be compared whole. Where a sample is found depends on the folders around the project file,
 * so the tests lay out a library "M" with "Projects" and "Samples" inside.
 */
#include "Scan/Maschine/MaschineFile.h"

#include "Core/AudioFixtures.h"
#include "Core/Formats/Maschine/MaschineBytes.h"
#include "Core/Data/JsonReader.h"
#include "Core/Data/JsonValue.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
namespace fs = std::filesystem;
namespace mb = maschinebytes;

// Given to the reader as the project's uid and set as the scope of the sample choice below. The
// two must agree for the choice to belong to this project.
const std::string uid = "maschine-uid";

struct Read
{
    ProjectScan::FileResult result;
    tonvik::XmlNode tree;
};

// Writes the file anew on each call, so one path can be read again after a change. The default
// table is a temporary that lives until the call ends, which is long enough because only the read
// uses its address.
Read readProject (const fs::path& file, const mb::Project& project, const SampleChoiceTable& choices = SampleChoiceTable())
{
    tonvik::test::writeBytes (file, mb::file (project));
    Read read;
    read.result = ProjectScan::readAnyProjectFile (juce::File (file.string()), nullptr, &choices, uid, &read.tree);
    return read;
}

// Gives "code: detail" per finding, in the order of the JSON list. It relies on importFindings
// being readable JSON whose entries have both members as strings, since the values are
// dereferenced directly.
std::vector<std::string> findingsOf (const tonvik::Project& project)
{
    std::vector<std::string> texts;
    const auto read = tonvik::readJson (project.importFindings.data(), project.importFindings.size());
    for (const auto& finding : read.value->items)
        texts.push_back (*tonvik::jsonString (finding.member ("code")) + ": " + *tonvik::jsonString (finding.member ("detail")));
    return texts;
}

std::vector<std::string> missingOf (const tonvik::Project& project)
{
    std::vector<std::string> paths;
    for (const auto& sample : project.missingSamples)
        paths.push_back (sample.expectedPath);
    return paths;
}

std::vector<std::string> filePaths (const tonvik::XmlNode& node)
{
    std::vector<std::string> paths;
    // The lambda calls itself through `walk`, which needs a named std::function. Parents come
    // before their children, and a path used by several File nodes is listed once for each.
    std::function<void (const tonvik::XmlNode&)> walk = [&] (const tonvik::XmlNode& n)
    {
        if (n.name == "File")
            paths.push_back (*n.findAttribute ("path"));
        for (const auto& child : n.children)
            walk (child);
    };
    walk (node);
    return paths;
}

void writeWav (const fs::path& file)
{
    // Makes the folders first, so a test can name a nested path in a folder that is still empty.
    fs::create_directories (file.parent_path());
    tonvik::test::writeBytes (file, tonvik::test::pcmWav ({ 1, 1, 44100, 16 }, 4410));
}
} // namespace

TEST (MaschineFile, ASongBecomesAProjectWithItsSamples)
{
    const auto root = tonvik::test::freshFolder ("maschine");
    writeWav (root / "abs" / "kick.wav");
    auto project = mb::songProject();
    // An absolute path to a file that exists. The song's other sample, Snare.wav, is left
    // unwritten on purpose and is expected under "Samples", the folder beside "Projects".
    project.sounds[0].samples = { (root / "abs" / "kick.wav").string() };
    const auto read = readProject (root / "M" / "Projects" / "Song.mxprj", project);
    ASSERT_EQ (read.result.error, "");
    const auto& p = read.result.project;
    EXPECT_EQ (p.sourceFormat, "maschine");
    EXPECT_EQ (p.applicationName, "Maschine");
    EXPECT_EQ (p.tempo, "120");
    EXPECT_EQ (p.tracks.size(), 3u);
    EXPECT_EQ (p.scenes.size(), 2u);
    EXPECT_EQ (findingsOf (p), std::vector<std::string> { "maschine_pattern_ohne_szene: 1 Pattern" });
    ASSERT_EQ (p.instrumentSamples.size(), 1u);
    EXPECT_EQ (p.instrumentSamples[0].path, (root / "abs" / "kick.wav").string());
    EXPECT_EQ (p.instrumentSamples[0].device, "maschine_sampler");
    EXPECT_EQ (missingOf (p), std::vector<std::string> { (root / "M" / "Samples" / "Snare.wav").string() });
}

TEST (MaschineFile, SamplesAreLookedForBesideTheLibraryAndTheProject)
{
    const auto root = tonvik::test::freshFolder ("places");
    writeWav (root / "M" / "Samples" / "Snare.wav");
    writeWav (root / "M" / "Projects" / "Song Samples" / "Kick.wav");
    auto project = mb::songProject();
    // A Windows path that leads nowhere here. Only its file name helps: Kick.wav is found in "Song
    // Samples", the folder named after Song.mxprj and lying beside it.
    project.sounds[0].samples = { "C:\\Drums\\Kick.wav" };
    const auto read = readProject (root / "M" / "Projects" / "Song.mxprj", project);
    ASSERT_EQ (read.result.error, "");
    const auto& samples = read.result.project.instrumentSamples;
    ASSERT_EQ (samples.size(), 2u);
    EXPECT_EQ (samples[0].path, (root / "M" / "Projects" / "Song Samples" / "Kick.wav").string());
    EXPECT_EQ (samples[1].path, (root / "M" / "Samples" / "Snare.wav").string());
    EXPECT_TRUE (read.result.project.missingSamples.empty());
    // A plain relative path stays as it is and a leading double slash is dropped. A single leading
    // slash or a drive letter means an absolute path, which has no relative part and gives an
    // empty string.
    EXPECT_EQ (ProjectScan::maschineRelativePart ("Drums/Kick.wav"), "Drums/Kick.wav");
    EXPECT_EQ (ProjectScan::maschineRelativePart ("//Samples/Kick.wav"), "Samples/Kick.wav");
    EXPECT_EQ (ProjectScan::maschineRelativePart ("/abs/Kick.wav"), "");
    EXPECT_EQ (ProjectScan::maschineRelativePart ("C:\\Kick.wav"), "");
}

TEST (MaschineFile, AReferenceToTwoFilesStaysMissingUntilChosen)
{
    const auto root = tonvik::test::freshFolder ("ambiguous");
    const auto absolute = root / "abs" / "loop.wav";
    const auto beside = root / "M" / "Projects" / "Song Samples" / "loop.wav";
    writeWav (absolute);
    writeWav (beside);
    auto project = mb::songProject();
    project.sounds[1].samples.clear();
    // The numbers tie three places together: the entry in list 400 names audio sample 1201, and
    // the pattern slot names list 400. Changing one number means changing its partner too.
    project.sounds[1].audioSample = mb::AudioSample { 1201, absolute.string(), 4 };
    project.lists.push_back ({ 400, {}, { { 0, 0, std::numeric_limits<std::int64_t>::max(), 1201 } } });
    project.patterns[1].slots[1].list = 400;
    const auto file = root / "M" / "Projects" / "Song.mxprj";

    const auto read = readProject (file, project);
    ASSERT_EQ (read.result.error, "");
    const auto findings = findingsOf (read.result.project);
    // Searched for and not compared as a whole list, because the song may bring findings of its
    // own.
    EXPECT_NE (std::find (findings.begin(), findings.end(), "maschine_sample_mehrdeutig: 1 Samples"), findings.end());
    const auto missing = missingOf (read.result.project);
    // The sample counts as missing although the file at its absolute path exists, since a second
    // loop.wav lies beside the project and nothing says which one is meant.
    EXPECT_NE (std::find (missing.begin(), missing.end(), absolute.string()), missing.end());

    SampleChoice choice;
    choice.id = 3;
    choice.scope = uid;
    // The lookup path is the reference as the project writes it; the chosen path is the file to
    // use in its place.
    choice.lookupPath = absolute.string();
    choice.chosenPath = beside.string();
    choice.rule = SampleChoice::byHand;
    const auto chosen = readProject (file, project, SampleChoiceTable ({ choice }));
    ASSERT_EQ (chosen.result.error, "");
    for (const auto& f : findingsOf (chosen.result.project))
        EXPECT_EQ (f.find ("maschine_sample_mehrdeutig"), std::string::npos);
    const auto paths = filePaths (chosen.tree);
    // Without this check the loop below would pass on a tree that has no File node at all.
    ASSERT_FALSE (paths.empty());
    for (const auto& path : paths)
        EXPECT_EQ (path, beside.string());

    // The second file becomes a link to the first, so both places lead to one file and no choice
    // is needed. It has to be removed first because create_symlink fails on a name that is taken.
    fs::remove (beside);
    fs::create_symlink (absolute, beside);
    const auto linked = readProject (file, project);
    ASSERT_EQ (linked.result.error, "");
    for (const auto& f : findingsOf (linked.result.project))
        EXPECT_EQ (f.find ("maschine_sample_mehrdeutig"), std::string::npos);
    EXPECT_EQ (filePaths (linked.tree), std::vector<std::string> { absolute.string() });
}

TEST (MaschineFile, ReadErrorsReachTheUserShortAndTheLogWhole)
{
    const auto root = tonvik::test::freshFolder ("errors");
    // `change` spoils a song that reads well, `error` is the whole text the user gets, and
    // `logged` is the part of the log line after the file path.
    struct Case
    {
        std::function<void (mb::Project&)> change;
        std::string error;
        std::string logged;
    };
    const std::vector<Case> cases {
        { [] (mb::Project& p) { p.lists.push_back (p.lists[1]); }, "Maschine-Datei nicht lesbar: Maschine archive not readable",
          "Maschine archive not readable: note list 200 found at 2 places" },
        { [] (mb::Project& p) { p.version = 21; }, "Maschine-Datei nicht lesbar: unknown Maschine version", "unknown Maschine version" },
        { [] (mb::Project& p) { p.lists.clear(); }, "Maschine project without notes and audio",
          "Maschine project without notes and audio" },
    };
    int n = 0;
    for (const auto& c : cases)
    {
        // A new song for each case, so that one change does not carry over into the next. The
        // counter gives each its own file, Song0 to Song2, and the path in the log line shows
        // which case wrote it.
        auto project = mb::songProject();
        c.change (project);
        const auto file = root / ("Song" + std::to_string (n++) + ".mxprj");
        // Has to exist before the read, or the line it is meant to catch would already be gone.
        tonvik::test::LogCapture log;
        const auto read = readProject (file, project);
        EXPECT_EQ (read.result.error, c.error);
        EXPECT_TRUE (log.contains ("Scan | Maschine | " + juce::String (file.string()) + " | " + juce::String (c.logged))) << c.logged;
    }
}
