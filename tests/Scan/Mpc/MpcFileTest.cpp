/*
 * Checks the reading of MPC projects in both of their shapes, a .xpj with a data folder beside it
 * and a single .xpa archive. Both are written from the same w::Project by writeFolderProject and
 * writeArchive, and readAt sends the path they return through the general reader, so the two
 * results can be compared directly. Samples are looked up on disk unless the archive brings its
 * own WAV files, and files found in the sample folders lead to a second conversion that knows
 * their headers. The remaining tests cover the failure messages, what is logged for archives, and
 * which sequence files of the data folder count.
 */
#include "Core/Formats/Mpc/MpcWriter.h"
#include "Core/Formats/TreeXml.h"
#include "Core/Bytes/Sha256.h"
#include "Core/Bytes/ZipReader.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleFolders.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
namespace w = tonvik::test::mpc;
using tonvik::test::Bytes;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::writtenFile;

// The part before the underscore is the project file's name without its ending, so this folder
// belongs to Song.xpj and has to change together with that name.
const std::string dataFolder = "Song_[ProjectData]";

struct Read
{
    ProjectScan::FileResult result;
    tonvik::XmlNode tree;
};

Read readAt (const fs::path& path, SampleFolders* folders = nullptr)
{
    Read read;
    // No table of choices is passed, so samples come only from the project's surroundings and the
    // given folders.
    read.result = ProjectScan::readAnyProjectFile (fileOf (path), folders, nullptr, "p1", &read.tree);
    return read;
}

// 48,000 stereo frames at 48 kHz last one second; the kick below is mono and lasts 4,410 / 44,100
// = 0.1 seconds.
Bytes loopWav() { return tonvik::test::pcmWav ({ 1, 2, 48000, 16 }, 48000); }
Bytes kickWav() { return tonvik::test::pcmWav ({ 1, 1, 44100, 16 }, 4410); }

/** The song project as a folder beside its ".xpj"; gives the ".xpj". */
fs::path writeFolderProject (const fs::path& folder, const w::Project& p = w::Project::song())
{
    // The list of sequences is a file of its own beside the sequence files. Without it the project
    // is refused, as the Listless case in Failures shows.
    writtenFile (folder / dataFolder / "All Sequences & Songs.xal", p.xal());
    for (const auto& [name, bytes] : p.data)
        writtenFile (folder / dataFolder / name, bytes);
    writtenFile (folder / "Song.xpj", p.xpj());
    return folder / "Song.xpj";
}

/** The song project as an archive, its data entries with the archives' backslash. */
fs::path writeArchive (const fs::path& folder, std::vector<tonvik::test::ZipFixtureEntry> more = {}, const w::Project& p = w::Project::song())
{
    // The project file lies at the top of the archive and everything else under the data folder's
    // name, the same layout as on disk.
    std::vector<tonvik::test::ZipFixtureEntry> entries { { "Song.xpj", p.xpj() }, { dataFolder + "\\All Sequences & Songs.xal", p.xal() } };
    for (const auto& [name, bytes] : p.data)
        entries.push_back ({ dataFolder + "\\" + name, bytes });
    // Extra entries come after the project's own and are moved, since the vector was taken by
    // value and is not needed again.
    for (auto& entry : more)
        entries.push_back (std::move (entry));
    writtenFile (folder / "Song.xpa", tonvik::test::zipOf (std::move (entries)));
    return folder / "Song.xpa";
}

// Hashes the file as it lies on disk, so the expected checksum follows whatever the writers
// produced.
std::string sha256Of (const fs::path& path)
{
    const auto bytes = tonvik::test::readBytes (path);
    return tonvik::sha256Hex (bytes.data(), bytes.size());
}

TEST (MpcFile, AFolderProjectWithItsSamples)
{
    const auto folder = freshFolder ("mpc");
    writtenFile (folder / "Samples" / "Kick.wav", kickWav());
    writtenFile (folder / "Samples" / "Loop.wav", loopWav());
    const auto read = readAt (writeFolderProject (folder));
    ASSERT_EQ (read.result.error, "");
    const auto& project = read.result.project;
    EXPECT_EQ (project.sourceFormat, "mpc");
    EXPECT_EQ (project.sourceChecksum, sha256Of (folder / "Song.xpj")) << "the checksum of the project file alone";
    EXPECT_EQ (project.tempo, "120");
    EXPECT_EQ (project.timeSigNum, "4");
    EXPECT_EQ (project.timeSigDen, "4");
    ASSERT_EQ (project.tracks.size(), 2u);
    EXPECT_EQ (project.tracks[0].name, "Drums");
    EXPECT_EQ (project.tracks[1].name, "Loop");
    EXPECT_EQ (project.scenes.size(), 2u);
    // With both samples in place nothing is left to report; an empty list is written as "[]" and
    // not as an empty text.
    EXPECT_EQ (project.importFindings, "[]");
    ASSERT_EQ (project.instrumentSamples.size(), 1u);
    EXPECT_EQ (project.instrumentSamples[0].path, (folder / "Samples" / "Kick.wav").string());
    EXPECT_EQ (project.instrumentSamples[0].keyLow, 37);
    ASSERT_EQ (project.devices.size(), 1u);
    EXPECT_EQ (project.devices[0].pluginId, "builtin:mpc:Reverb");
    EXPECT_TRUE (project.missingSamples.empty());
    // Asserted before the loop, which would pass without checking anything if the list were empty.
    ASSERT_FALSE (project.sampleAnalyses.empty());
    for (const auto& [path, analysis] : project.sampleAnalyses)
        EXPECT_TRUE (analysis.headerDuration.known) << path << ": " << analysis.headerDuration.reason;
}

TEST (MpcFile, TheSameProjectAsAnArchive)
{
    const auto folder = freshFolder ("mpc both");
    writtenFile (folder / "Samples" / "Kick.wav", kickWav());
    writtenFile (folder / "Samples" / "Loop.wav", loopWav());
    const auto fromFolder = readAt (writeFolderProject (folder));
    // The archive lies in the same folder as the project and its Samples. Both reads therefore
    // find the same files, and the trees can be equal down to the sample paths.
    const auto fromArchive = readAt (writeArchive (folder));
    ASSERT_EQ (fromArchive.result.error, "");
    EXPECT_EQ (tonvik::test::xml (fromArchive.tree), tonvik::test::xml (fromFolder.tree));
    // The checksum differs from the folder project's because it covers the whole archive and not
    // the .xpj inside it.
    EXPECT_EQ (fromArchive.result.project.sourceChecksum, sha256Of (folder / "Song.xpa"));
    EXPECT_EQ (fromArchive.result.project.instrumentSamples, fromFolder.result.project.instrumentSamples);
}

TEST (MpcFile, AnArchiveWithItsWavFilesAsksTheDiskForNothing)
{
    const auto folder = freshFolder ("mpc wav");
    // The samples are on disk too, but an archive that carries its audio never looks there.
    writtenFile (folder / "Samples" / "Kick.wav", kickWav());
    writtenFile (folder / "Samples" / "Loop.wav", loopWav());
    // One WAV file lies in the data folder and the other at the top with its ending in capitals.
    // Both must be recognised to reach the count of 2 below.
    const auto read = readAt (writeArchive (folder, { { dataFolder + "\\Kick.wav", kickWav() }, { "Loop.WAV", loopWav() } }));
    ASSERT_EQ (read.result.error, "");
    const auto& project = read.result.project;
    // Position 1 is directly behind the opening bracket, so this has to be the first finding of
    // the list.
    EXPECT_EQ (project.importFindings.find (R"({"code":"mpc_archiv_samples","detail":"WAV-Dateien im Archiv","count":2})"), 1u)
        << project.importFindings;
    EXPECT_NE (project.importFindings.find ("mpc_audio_ohne_tonquelle"), std::string::npos);
    EXPECT_TRUE (project.instrumentSamples.empty());
    // The samples are not reported as missing either: that they are inside the archive is told by
    // the findings alone.
    EXPECT_TRUE (project.missingSamples.empty());
    EXPECT_TRUE (project.sampleAnalyses.empty());
    EXPECT_EQ (tonvik::test::countNamed (read.tree, "Audio"), 0);
}

TEST (MpcFile, Failures)
{
    const auto folder = freshFolder ("mpc failures");
    writtenFile (folder / "Empty.xpj", {});
    // A valid project file with no data folder beside it. Listless, below, has the folder with a
    // sequence in it but lacks the list, so each of the two stops at a different step.
    writtenFile (folder / "Alone.xpj", w::Project::song().xpj());
    writtenFile (folder / "Listless_[ProjectData]" / "1.sxq", w::Sequence().bytes());
    writtenFile (folder / "Listless.xpj", w::Project::song().xpj());
    writtenFile (folder / "Other.xpj", tonvik::test::bytesOf ("<Song/>"));
    writtenFile (folder / "Three.xpj", { 0x1F, 0x8B, 0x08, 0x00 });
    // Two valid project files in one archive leave no way to tell which is meant, so neither is
    // read.
    writtenFile (folder / "Two.xpa", tonvik::test::zipOf ({ { "A.xpj", w::Project::song().xpj() }, { "B.xpj", w::Project::song().xpj() } }));
    writtenFile (folder / "Plain.xpa", tonvik::test::bytesOf ("not a zip"));
    writtenFile (folder / "Mpc3.xpa", tonvik::test::zipOf ({ { "A.xpj", { 0x1F, 0x8B, 0x08 } } }));

    // The expected errors keep to what the user is told. The files that cannot be read at all name
    // their path, the others say what is wrong with the content.
    const struct
    {
        const char* name;
        std::string error;
    } cases[] = {
        { "Empty.xpj", "Datei nicht lesbar: " + (folder / "Empty.xpj").string() },
        { "Missing.xpj", "Datei nicht lesbar: " + (folder / "Missing.xpj").string() },
        { "Alone.xpj", "MPC file not readable: the folder _[ProjectData] next to the project is missing" },
        { "Listless.xpj", "MPC file not readable: the list of sequences is not readable" },
        { "Other.xpj", "MPC file not readable: not an MPC project" },
        { "Three.xpj", "MPC file not readable: the MPC 3 project is damaged or saved in a form Tonvik does not know" },
        { "Two.xpa", "MPC file not readable: more than one .xpj file in the .xpa" },
        { "Mpc3.xpa", "MPC file not readable: MPC 3 archives are not imported" },
        { "Plain.xpa", "MPC file not readable: the MPC archive is unreadable" },
    };
    for (const auto& c : cases)
    {
        // A new capture for each case, opened before the read, so that the count covers that read
        // only.
        tonvik::test::LogCapture log;
        const auto read = readAt (folder / c.name);
        EXPECT_EQ (read.result.error, c.error) << c.name;
        const auto archive = juce::String (c.name).endsWith (".xpa");
        // The searched text stops before the reason, so any reason counts. The archives must log
        // exactly one line and the plain project files none.
        EXPECT_EQ (log.count ("Scan | MPC archive | " + fileOf (folder / c.name).getFullPathName() + " | "), archive ? 1 : 0)
            << c.name << log.lines().joinIntoString ("\n");
    }

    tonvik::test::LogCapture log;
    // The text is taken from the zip reader itself with the nine bytes that Plain.xpa holds. If
    // the reader's wording changes, this expectation changes with it.
    const auto zipText = tonvik::readZipDirectory ("not a zip", 9).error;
    readAt (folder / "Plain.xpa");
    EXPECT_EQ (log.count ("Scan | MPC archive | " + fileOf (folder / "Plain.xpa").getFullPathName() + " | " + juce::String (zipText)), 1)
        << "the log keeps the zip reader's own text";
}

TEST (MpcFile, SequenceFilesOfTheDataFolder)
{
    const auto folder = freshFolder ("mpc names");
    auto p = w::Project::song();
    p.list.songs.clear();
    // The list names sequences 1, 7 and 12. The files below offer a readable one for 1 and 7, and
    // an empty one for 12, which becomes the finding at the end.
    p.list.sequences = { { "1", "One" }, { "7", "Seven" }, { "12", "Twelve" } };
    w::Sequence other;
    // The different name and number would make this a second track if one of the two files holding
    // it were read, so the track count below shows that both were ignored.
    other.midi[0].name = "Other";
    other.midi[0].number = 2;
    p.data = { { "000001.sxq", w::Sequence().bytes() }, { "1234567.sxq", other.bytes() }, { "A1.sxq", other.bytes() },
               { "007.SXQ", w::Sequence().bytes() }, { "12.sxq", {} } };
    const auto read = readAt (writeFolderProject (folder, p));
    ASSERT_EQ (read.result.error, "");
    const auto& project = read.result.project;
    ASSERT_EQ (project.scenes.size(), 2u) << "000001.sxq is sequence 1 and 007.SXQ sequence 7";
    ASSERT_EQ (project.tracks.size(), 1u) << "1234567.sxq and A1.sxq are not sequences";
    EXPECT_NE (project.importFindings.find (R"({"code":"mpc_sequenzdatei_unlesbar","detail":"1 aktive Sequenzen","count":1})"), std::string::npos)
        << project.importFindings;
}

TEST (MpcFile, WhatTheSampleFoldersFindIsConvertedAgain)
{
    const auto library = freshFolder ("mpc sample library");
    writtenFile (library / "Drums" / "Kick.wav", kickWav());
    writtenFile (library / "Loops" / "Loop.wav", loopWav());
    const auto folder = freshFolder ("mpc moved");
    SampleFolders folders ({ fileOf (library) });
    // The project's folder holds no samples; they lie in two different subfolders of the library,
    // so both can only be found through the sample folders.
    const auto read = readAt (writeFolderProject (folder), &folders);
    ASSERT_EQ (read.result.error, "");
    const auto& project = read.result.project;
    const auto loop = (library / "Loops" / "Loop.wav").string();
    EXPECT_EQ (*tonvik::test::firstNamed (read.tree, "File")->findAttribute ("path"), loop);
    EXPECT_EQ (*tonvik::test::firstNamed (read.tree, "Clip")->findAttribute ("time"), "0");
    // The second conversion saw the found file's header: the clip's length is confirmed.
    EXPECT_EQ (project.importFindings.find ("mpc_audio"), std::string::npos) << project.importFindings;
    ASSERT_EQ (project.instrumentSamples.size(), 1u);
    EXPECT_EQ (project.instrumentSamples[0].path, (library / "Drums" / "Kick.wav").string());
    EXPECT_TRUE (project.missingSamples.empty());
    // One find for the pad's kick and one for the loop of the audio clip.
    EXPECT_EQ (project.sampleFolderFinds.size(), 2u);

    // Without the sample folders they are missing samples of the project.
    const auto alone = readAt (folder / "Song.xpj");
    ASSERT_EQ (alone.result.error, "");
    // The same project file is read again, only without the folders, and both names are now
    // reported.
    EXPECT_EQ (alone.result.project.missingSamples.size(), 2u);
}
} // namespace
