/*
 * Checks the reading of MPC 3 projects, whose .xpj is a packed text of header lines followed by
 * JSON. kitProject builds the one valid project used here, a drum kit of two samples, and readAt
 * reads it from disk. Which of the two samples exists, and where, then decides what lands among
 * the instrument samples and what among the missing ones. The last test damages the file at each
 * layer, packing, header lines and JSON, and expects one message for the user and an exact reason
 * in the log.
 */
#include "Core/Formats/Mpc/Mpc3Writer.h"
#include "Core/Bytes/GzipReader.h"
#include "Core/Data/JsonReader.h"
#include "Core/Bytes/Sha256.h"
#include "SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleFolders.h"
#include "Support/LogCapture.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test::mpc3;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;
using tonvik::test::writtenFile;

// Every kind of damage gives this same text, so it says nothing about the layer that failed; that
// is left to the log.
const std::string damaged = "MPC file not readable: the MPC 3 project is damaged or saved in a form Tonvik does not know";

ProjectScan::FileResult readAt (const fs::path& path, SampleFolders* folders = nullptr)
{
    // No tree is asked for: these tests look only at the project made from it.
    return ProjectScan::readAnyProjectFile (fileOf (path), folders, nullptr, "p1");
}

Bytes kickWav() { return tonvik::test::pcmWav ({ 1, 1, 44100, 16 }, 4410); }

/** One sequence of one note on "Kit", whose drum program plays Kick.wav and Snare.wav. */
Bytes kitProject()
{
    // Pads and instruments are paired by position. The first pad has note 36 and the first
    // instrument Kick.wav, so the kick is expected at key 36; the second pair is note 38 and
    // Snare.wav.
    const auto kit = R"({"type":0,"padNoteMap":{"noteForPad":{"value0":36,"value1":38}},"drum":{"instruments":[)"
                     R"({"layersv":[{"sampleFile":"Kick.wav"}]},{"layersv":[{"sampleFile":"Snare.wav"}]}]}})";
    return file (R"("version":12,"masterTempoEnabled":true,"masterTempo":96,"sequences":)" + array ({ sequence (1, "Verse", { clip ("Kit", { note (0) }) }) })
                 + R"(,"tracks":)" + array ({ track ("Kit", kit) }) + R"(,"samples":[{"path":"Kick.wav"},{"path":"Snare.wav"}])");
}

TEST (Mpc3File, AProjectWithItsSamplesInTheDataFolder)
{
    const auto folder = freshFolder ("mpc3");
    // Only the kick is written. The snare the kit also names is left out on purpose and must come
    // back as the one missing sample.
    writtenFile (folder / "Song_[ProjectData]" / "Kick.wav", kickWav());
    writtenFile (folder / "Song.xpj", kitProject());
    const auto result = readAt (folder / "Song.xpj");
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    // The source format is the same "mpc" as for the older projects; the application version is
    // what tells them apart.
    EXPECT_EQ (project.sourceFormat, "mpc");
    EXPECT_EQ (project.applicationName, "MPC");
    EXPECT_EQ (project.applicationVersion, "3.3.0.0");
    const auto bytes = tonvik::test::readBytes (folder / "Song.xpj");
    // The checksum covers the file's bytes as they lie on disk, before any unpacking.
    EXPECT_EQ (project.sourceChecksum, tonvik::sha256Hex (bytes.data(), bytes.size()));
    EXPECT_EQ (project.tempo, "96");
    ASSERT_EQ (project.tracks.size(), 1u);
    EXPECT_EQ (project.tracks[0].name, "Kit");
    EXPECT_EQ (project.scenes.size(), 1u);
    EXPECT_EQ (project.importFindings, "[]");

    ASSERT_EQ (project.instrumentSamples.size(), 1u);
    const auto kick = (folder / "Song_[ProjectData]" / "Kick.wav").string();
    EXPECT_EQ (project.instrumentSamples[0].path, kick);
    EXPECT_EQ (project.instrumentSamples[0].device, "mpc_pad");
    EXPECT_EQ (project.instrumentSamples[0].keyLow, 36);
    // A sample that was not found gets no analysis, so there is one for the kick and none for the
    // snare.
    ASSERT_EQ (project.sampleAnalyses.size(), 1u);
    EXPECT_EQ (project.sampleAnalyses[0].first, kick);
    EXPECT_TRUE (project.sampleAnalyses[0].second.headerDuration.known) << project.sampleAnalyses[0].second.headerDuration.reason;
    ASSERT_EQ (project.missingSamples.size(), 1u);
    EXPECT_EQ (project.missingSamples[0].fileName, "Snare.wav");
}

TEST (Mpc3File, WithoutADataFolderAndWithSamplesFoundElsewhere)
{
    const auto folder = freshFolder ("mpc3 alone");
    writtenFile (folder / "Song.xpj", kitProject());
    // Nothing but the project file exists here, and that is no error: both samples are simply
    // missing.
    const auto alone = readAt (folder / "Song.xpj");
    ASSERT_EQ (alone.error, "") << "the data folder need not exist";
    EXPECT_TRUE (alone.project.instrumentSamples.empty());
    EXPECT_EQ (alone.project.missingSamples.size(), 2u);

    const auto library = freshFolder ("mpc3 sample library");
    // The library holds the kick alone, so one sample moves from missing to found and the snare
    // stays missing.
    writtenFile (library / "Drums" / "Kick.wav", kickWav());
    SampleFolders folders ({ fileOf (library) });
    const auto found = readAt (folder / "Song.xpj", &folders);
    ASSERT_EQ (found.error, "");
    ASSERT_EQ (found.project.instrumentSamples.size(), 1u) << "the second conversion takes the found file";
    EXPECT_EQ (found.project.instrumentSamples[0].path, (library / "Drums" / "Kick.wav").string());
    EXPECT_EQ (found.project.missingSamples.size(), 1u);
    EXPECT_EQ (found.project.sampleFolderFinds.size(), 1u);
}

TEST (Mpc3File, DamagedProjectsAreLoggedWithTheReadersText)
{
    const auto folder = freshFolder ("mpc3 damaged");
    // The array is opened and not closed, so the text passes the header check and fails in the
    // JSON reader.
    const std::string broken = "{\"data\":[";
    // The first two bytes are those of gzip, but the third, which names the compression method, is
    // not the 8 that gzip uses.
    const Bytes notGzip { 0x1F, 0x8B, 0x00, 0x01, 0x02 };
    // The reasons for gzip and JSON are fetched from the readers with the same bytes, so they
    // follow a change in wording. FourLines lacks one header line, Returns ends its lines with
    // carriage returns, and Array holds valid JSON whose top is not an object.
    const struct
    {
        const char* name;
        Bytes bytes;
        std::string logged;
    } cases[] = {
        { "NoGzip.xpj", notGzip, "gzip: " + tonvik::unpackGzip (notGzip.data(), notGzip.size()).error },
        { "FourLines.xpj", tonvik::test::buildGzip ({ .content = tonvik::test::bytesOf ("ACVS\n3\nSerialisableProjectData\njson{}") }), "unrecognized header" },
        { "Returns.xpj", file ("", "ACVS\r\n3\r\nSerialisableProjectData\r\njson\r\nLinux\r\n"), "unrecognized header" },
        { "Broken.xpj", tonvik::test::buildGzip ({ .content = tonvik::test::bytesOf (header + broken) }),
          "JSON: " + tonvik::readJson (broken.data(), broken.size()).error },
        { "Array.xpj", tonvik::test::buildGzip ({ .content = tonvik::test::bytesOf (header + "[]") }), "data object is missing" },
    };
    for (const auto& c : cases)
    {
        writtenFile (folder / c.name, c.bytes);
        // Opened after the file is written and before it is read, so the one line counted below
        // belongs to this case.
        tonvik::test::LogCapture log;
        EXPECT_EQ (readAt (folder / c.name).error, damaged) << c.name;
        EXPECT_EQ (log.count ("Scan | MPC 3 | " + fileOf (folder / c.name).getFullPathName() + " | " + juce::String (c.logged)), 1)
            << c.name << ": " << log.lines().joinIntoString ("\n");
    }
}
} // namespace
