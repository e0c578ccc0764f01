/*
 * Reads GoatTracker songs through the same entry point as every other project format and checks
 * the resulting model. Real songs from the fixture folder are held to shared expectations, while
 * songs built in memory and then damaged show where reading fails and where it goes on with a
 * finding. In the failure cases the project must equal a default one, so nothing half read gets
 * through.
 */
#include "Core/Formats/C64/GoatTrackerSongs.h"
#include "Core/Bytes/Sha256.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;

ProjectScan::FileResult readPath (const fs::path& path)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (juce::File (path.string()), nullptr, &noChoices, {});
}

// Every name ends with a semicolon and a scene without a name shows as "?", so one string
// comparison covers number, order and names. A project without scenes gives an empty string.
std::string sceneNames (const tonvik::Project& project)
{
    std::string names;
    for (const auto& scene : project.scenes)
        names += scene.name.value_or ("?") + ";";
    return names;
}

TEST (GoatTrackerFile, RealSongs)
{
    TONVIK_REQUIRE_FIXTURES (folder, "goattracker-sng");
    int songs = 0;
    for (const auto& entry : fs::directory_iterator (folder))
    {
        if (entry.path().extension() != ".sng")
            continue;
        ++songs;
        const auto name = entry.path().filename().string();
        const auto result = readPath (entry.path());
        ASSERT_EQ (result.error, "") << name;
        const auto& project = result.project;
        EXPECT_EQ (project.sourceFormat, "c64") << name;
        EXPECT_EQ (project.applicationName, "GoatTracker") << name;
        EXPECT_EQ (project.applicationVersion, "GTS5") << name;
        EXPECT_GE (project.tracks.size(), 1u) << name;
        EXPECT_LE (project.tracks.size(), 3u) << name;
        // The text runs to the closing brace of the finding, so code, detail, count and their
        // order are all fixed.
        for (const auto* code : { "goattracker_tempo_unbekannt", "goattracker_taktart_unbekannt", "goattracker_takte_unbekannt" })
            EXPECT_NE (project.importFindings.find (std::string ("{\"code\":\"") + code + "\",\"detail\":\"1\",\"count\":1}"), std::string::npos)
                << name << ": " << project.importFindings;
        // The names start at 2 because the first subtune gets no scene of its own; for the other
        // songs there must be none.
        EXPECT_EQ (sceneNames (project), name == "dojo.sng" ? "Subtune 2;Subtune 3;Subtune 4;" : "") << name;
        const auto bytes = readBytes (entry.path());
        // The checksum covers the file's bytes as they are on disk, not the decoded song.
        EXPECT_EQ (project.sourceChecksum, tonvik::sha256Hex (bytes.data(), bytes.size())) << name;
    }
    EXPECT_EQ (songs, 7) << "the songs the expectations above were written for";
}

// The first two files miss the exact length their layout demands, one by a byte too few and one by
// a byte too many. The third is well formed but strikes no note.
TEST (GoatTrackerFile, FailuresSayWhatWasWrong)
{
    const auto folder = freshFolder ("failures");
    auto gts2 = simpleSong();
    gts2.identifier = "GTS2";
    auto gts2Cut = songBytes (gts2);
    gts2Cut.pop_back();
    writeBytes (folder / "gts2.sng", gts2Cut);

    auto longer = songBytes (simpleSong());
    longer.push_back (0);
    writeBytes (folder / "longer.sng", longer);

    writeBytes (folder / "silent.sng", songBytes (simpleSong ({ { 0xBD }, { 0xBE } })));

    const std::pair<const char*, const char*> cases[] {
        { "gts2.sng", "GoatTracker file could not be read: The GTS2 file does not end exactly after its legacy layout" },
        { "longer.sng", "GoatTracker file could not be read: The GoatTracker file has an incomplete or inconsistent three-voice layout" },
        { "silent.sng", "GoatTracker file could not be read: GoatTracker file contains no readable notes" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPath (folder / name);
        EXPECT_EQ (result.error, error) << name;
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
}

// A file cut inside its last pattern still loads, unlike one with a byte too many, and the loss
// becomes a finding.
TEST (GoatTrackerFile, TheReadersFindingComesBeforeTheConversions)
{
    const auto folder = freshFolder ("cut");
    auto song = simpleSong();
    // This pattern goes at the end so that the cut below hits it and leaves the song's other
    // patterns whole.
    song.patterns.push_back ({ { 0x93 }, { 0x95 } });
    auto bytes = songBytes (song);
    bytes.resize (bytes.size() - 3);
    writeBytes (folder / "cut.sng", bytes);

    const auto result = readPath (folder / "cut.sng");
    ASSERT_EQ (result.error, "");
    // The opening bracket anchors the match at the start of the list, so the reader's finding must
    // be first and the first finding of the conversion must follow directly.
    EXPECT_TRUE (result.project.importFindings.starts_with (
        R"([{"code":"goattracker_muster_unlesbar","detail":"A pattern row was cut off","count":1},{"code":"goattracker_taktart_unbekannt")"))
        << result.project.importFindings;
}
} // namespace
