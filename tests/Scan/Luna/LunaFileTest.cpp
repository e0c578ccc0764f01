/*
 * Turns small LUNA packages into projects and checks what comes out. A test writes a package
 * folder from SQL rows, WAV files and descriptors, reads it through readPackage, and compares the
 * project, its findings and its sample states. The test for paths leaving the package hands
 * references straight to findLunaAudio instead and needs no database. Tests that do write a
 * database first check for Python's sqlite3, because the fixtures use it to write the file.
 */
#include "Core/PlistFixtures.h"
#include "Scan/LunaPackages.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Luna/LunaAudioFiles.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Support/TestSupport.h"
#include "Scan/TreeSearch.h"

#include <gtest/gtest.h>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test;
using namespace tonvik::test::lunapackage;

// The three uids are 31 times 'a' plus one digit, 32 characters, so a lookup that compared less
// than the whole uid would mix them up.
const std::string played = std::string (31, 'a') + "1";
const std::string unplayed = std::string (31, 'a') + "2";
const std::string absent = std::string (31, 'a') + "3";

// Goes through the general project reader, so recognising the package is tested along with reading
// it. A caller that passes `tree` gets the project tree filled in as well.
ProjectScan::FileResult readPackage (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    const SampleChoiceTable noChoices;
    return ProjectScan::readAnyProjectFile (fileOf (path), nullptr, &noChoices, {}, tree);
}

// Matches the path as the package writes it, not the resolved one, so a reference whose file was
// not found can still be looked up. The pointer points into `project` and lasts only as long as
// its sampleRefs stay unchanged; nullptr means no such reference.
const tonvik::SampleRef* refOf (const tonvik::Project& project, const std::string& uid)
{
    for (const auto& ref : project.sampleRefs)
        if (ref.originalPath == "audio/" + uid + ".wav")
            return &ref;
    return nullptr;
}

bool hasFinding (const tonvik::Project& project, const std::string& code)
{
    // The findings are JSON text. Searching with the quotes on both sides keeps a code from
    // matching as part of a longer one: "luna_audio" does not match "luna_audio_missing".
    return project.importFindings.find ("\"" + code + "\"") != std::string::npos;
}

TEST (LunaFile, WhatIsNoReadablePackage)
{
    // The skip returns from the function it stands in, so the macro has to be in the test body
    // itself, ahead of the first package.
    TONVIK_REQUIRE_PYTHON_SQLITE();
    const auto root = freshFolder ("refused");
    writeText (root / "Plain.luna", "not a folder");
    fs::create_directories (root / "Empty.luna");
    package (root / "Old.luna", "");
    // Replaces the database just written with 16 bytes that are not the SQLite header, while the
    // metadata file stays. Only the content of Session.db tells this package from a current one.
    writtenFile (root / "Old.luna" / "Session.db", bytesOf ("LUNA session v2!"));
    package (root / "Fifo.luna", std::string (schema) + typicalRows (played));
    // The database itself is complete here; only its "-wal" is a named pipe. An ordinary open for
    // reading would wait for a writer that never comes, so the reader has to refuse the pipe by
    // its kind for this test to end.
    fifoAt (root / "Fifo.luna" / "Session.db-wal");
    const std::pair<const char*, std::string> cases[] {
        { "Plain.luna", "LUNA package not readable: expected a folder" },
        { "Empty.luna", "LUNA database is missing" },
        { "Old.luna", "LUNA cannot be converted: the session was saved by an older LUNA. Open it once in LUNA 3, close it, then import it again." },
        { "Fifo.luna", "LUNA database not readable" },
    };
    for (const auto& [name, error] : cases)
    {
        const auto result = readPackage (root / name);
        EXPECT_EQ (result.error, error) << name;
        // A refused package leaves a default project behind, with no path or format filled in
        // halfway.
        EXPECT_EQ (result.project, tonvik::Project()) << name;
    }
}

TEST (LunaFile, AudioInsideThePackageOnly)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    // The added clip 'cb' starts at 192000000000, exactly where 'ca' from the typical rows stops,
    // so the two follow each other without overlap. It plays a uid for which no WAV file is
    // written below.
    const auto folder = package (freshFolder ("audio") / "Song.luna", std::string (schema) + typicalRows (played)
                                     + "INSERT INTO clips (uid, fk_playlist, source_uid, start, stop, clip_type, source_start, source_stop, "
                                       "midi_source_start, mute) VALUES ('cb', '1', '" + absent + "', 192000000000, 384000000000, 0, 0, 1000000000, 0, 0);");
    // Two channels here against one in the unplayed file, so the channel count checked further
    // down shows which file was analysed.
    writtenFile (folder / "audio" / (played + ".wav"), sineWav (2, 44100, 44100));
    writtenFile (folder / "audio" / (unplayed + ".wav"), sineWav (1, 100, 44100));
    descriptor (folder, played, 44100);
    descriptor (folder, unplayed, 44100);

    tonvik::XmlNode tree;
    const auto result = readPackage (folder, &tree);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    EXPECT_EQ (project.sourceFormat, "luna");
    EXPECT_EQ (project.path, folder.string());
    EXPECT_EQ (project.applicationName, "LUNA");
    EXPECT_EQ (project.sourceChecksum.size(), 64u);
    ASSERT_EQ (project.tracks.size(), 2u);
    // 'Keys' is inserted after 'Guitar' but has ord 0 against 1, so the order comes from that
    // column and not from the rows.
    EXPECT_EQ (project.tracks[0].name, "Keys") << "tracks in their order";

    const auto* found = refOf (project, played);
    ASSERT_NE (found, nullptr);
    EXPECT_EQ (found->state, "gefunden_bestaetigt");
    EXPECT_EQ (found->resolvedPath, (folder / "audio" / (played + ".wav")).string());
    EXPECT_EQ (found->evidence, "LUNA package audio path");
    EXPECT_EQ (found->projectRoot, folder.string());
    EXPECT_EQ (refOf (project, unplayed)->state, "kandidat") << "a file no clip plays";
    EXPECT_EQ (refOf (project, absent)->state, "nicht_gefunden");
    EXPECT_EQ (refOf (project, absent)->resolvedPath, "");

    // Of three uids only the played one is analysed: the unplayed file is present but no clip
    // needs it, and the absent one has nothing to read.
    ASSERT_EQ (project.sampleAnalyses.size(), 1u);
    EXPECT_TRUE (project.sampleAnalyses[0].second.headerChannels.known);
    EXPECT_EQ (project.sampleAnalyses[0].second.headerChannels.value, 2);
    ASSERT_EQ (project.missingSamples.size(), 1u);
    EXPECT_EQ (project.missingSamples[0].expectedPath, (folder / "audio" / (absent + ".wav")).string());
    EXPECT_TRUE (hasFinding (project, "luna_audio_missing"));
    // package() wrote Session.json beside the database, so this finding must stay away; the
    // sampler test covers the opposite case.
    EXPECT_FALSE (hasFinding (project, "luna_metadata_missing"));
}

TEST (LunaFile, PathsOutOfThePackageAreRefusedUnread)
{
    const auto root = freshFolder ("outside");
    const auto folder = root / "Song.luna";
    // Both files outside are complete WAVs. If their headers come back empty, it is because of
    // where they lie and not because they could not be read.
    writtenFile (root / "outside.wav", sineWav (1, 100));
    writtenFile (root / "elsewhere" / "linked.wav", sineWav (1, 100));
    fs::create_directories (folder / "audio");
    fs::create_symlink (root / "outside.wav", folder / "audio" / "file.wav");
    fs::create_directory_symlink (root / "elsewhere", folder / "linked");
    // Four bytes and no more: the path is fine, but no header can be read from it.
    writtenFile (folder / "audio" / "broken.wav", bytesOf ("RIFF"));
    std::vector<tonvik::LunaAudioReference> references;
    for (const auto* path : { "../outside.wav", "audio/file.wav", "linked/linked.wav", "audio/broken.wav" })
        references.push_back ({ "u", path, "x.wav", 0, {} });
    const auto audio = ProjectScan::findLunaAudio (fileOf (folder), references);
    // Refused references keep their place, so there is one resolution for each of the four
    // references.
    ASSERT_EQ (audio.resolutions.size(), 4u);
    for (const auto& resolution : audio.resolutions)
    {
        EXPECT_EQ (resolution.path, "");
        EXPECT_FALSE (resolution.header);
    }
    // Three equal findings with count 1, one each for the "../" path, the linked file and the file
    // in a linked folder. They are not merged here, and the broken file adds none.
    EXPECT_EQ (audio.findings, std::vector<tonvik::ImportFinding> (3, { "luna_source_uid_invalid", "audio path outside LUNA package", 1 }));
    EXPECT_TRUE (audio.headers.empty());
    ASSERT_EQ (audio.missing.size(), 1u) << "only the file inside the package whose header does not read is missing";
    EXPECT_EQ (audio.missing[0].file, fileOf (folder / "audio" / "broken.wav"));
}

TEST (LunaFile, ReadingChangesNoFileOfThePackage)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    // The WAL pass matters most: an ordinary SQLite connection may create a "-shm" file, and on
    // closing may move the "-wal" rows into the database and delete that file.
    for (const bool wal : { false, true })
    {
        const auto folder = package (freshFolder ("unchanged") / "Song.luna", std::string (schema) + typicalRows (played), wal);
        writtenFile (folder / "audio" / (played + ".wav"), sineWav (1, 44100, 44100));
        descriptor (folder, played, 44100);
        // Keyed by path, so a file that was added or removed shows up as well as one with other
        // bytes or another time, and the order in which the folder is walked does not matter.
        std::map<std::string, std::pair<Bytes, std::int64_t>> before;
        for (const auto& entry : fs::recursive_directory_iterator (folder))
            if (entry.is_regular_file())
                before[entry.path().string()] = { readBytes (entry.path()), fileOf (entry.path()).getLastModificationTime().toMilliseconds() };

        const auto first = readPackage (folder);
        ASSERT_EQ (first.error, "") << wal;
        // Read twice before the second snapshot, so the comparison covers both reads and the
        // checksum is shown to be repeatable.
        const auto second = readPackage (folder);
        EXPECT_EQ (second.project.sourceChecksum, first.project.sourceChecksum);

        std::map<std::string, std::pair<Bytes, std::int64_t>> after;
        for (const auto& entry : fs::recursive_directory_iterator (folder))
            if (entry.is_regular_file())
                after[entry.path().string()] = { readBytes (entry.path()), fileOf (entry.path()).getLastModificationTime().toMilliseconds() };
        EXPECT_EQ (after, before) << "same files, bytes and times; no -shm or -wal of its own";
    }
}

TEST (LunaFile, SamplerFilesAndTheOnlyDatabase)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    const auto library = freshFolder ("library");
    writtenFile (library / "Kick.wav", sineWav (1, 100));
    PlistBuilder plist;
    // Five references, three of them reported as missing: the two Windows paths and Gone.wav.
    // Kick.wav exists, and the relative path is not listed because it names no full place to look.
    const auto files = plist.dictionary ({ { plist.ascii ("Sample:1"), plist.ascii ("C:\\Samples\\Snare.wav") },
                                           { plist.ascii ("Sample:2"), plist.ascii ("D:/Loops/Hat.wav") },
                                           { plist.ascii ("Sample:3"), plist.ascii ("Loops/Relative.wav") },
                                           { plist.ascii ("Sample:4"), plist.ascii ((library / "Kick.wav").string()) },
                                           { plist.ascii ("Sample:5"), plist.ascii ((library / "Gone.wav").string()) } });
    const auto state = plist.build (plist.dictionary ({ { plist.ascii ("file-references"), files } }));
    std::string hex;
    for (const auto byte : state)
    {
        // Writes the plist as an SQL blob literal, high half of the byte first: 0x4F gives '4'
        // from 0x4F >> 4 and 'F' from 0x4F & 15. SQL text cannot carry the raw bytes.
        constexpr char digits[] = "0123456789ABCDEF";
        hex += digits[byte >> 4];
        hex += digits[byte & 15];
    }
    const auto folder = package (freshFolder ("sampler") / "Beat.luna",
                                 std::string (schema) + typicalRows ("")
                                     + "INSERT INTO effects VALUES ('2', 'com.appl.au.aumu_samp', 'Sampler', 65, 1, 1, X'" + hex + "', '');",
                                 false, true);
    const auto result = readPackage (folder);
    ASSERT_EQ (result.error, "");
    const auto& project = result.project;
    std::vector<std::string> expected;
    for (const auto& missing : project.missingSamples)
        expected.push_back (missing.expectedPath);
    // Paths are expected as the plist spells them, backslashes included, and in the order of the
    // references.
    EXPECT_EQ (expected, (std::vector<std::string> { "C:\\Samples\\Snare.wav", "D:/Loops/Hat.wav", (library / "Gone.wav").string() }));
    EXPECT_NE (project.importFindings.find ("{\"code\":\"luna_sampler_file_missing\",\"detail\":\"3\",\"count\":3}"), std::string::npos)
        << project.importFindings;
    EXPECT_TRUE (hasFinding (project, "luna_metadata_missing")) << "the only database, without its metadata file";
    ASSERT_EQ (project.devices.size(), 1u);
    EXPECT_EQ (project.devices[0].role, "instrument");
}

TEST (LunaFile, AnEmptyWaveIsNoConfirmedFile)
{
    TONVIK_REQUIRE_PYTHON_SQLITE();
    const auto folder = package (freshFolder ("empty") / "Song.luna", std::string (schema) + typicalRows (played));
    // The file exists and has a header but zero frames, so a check for existence alone would
    // wrongly count it as found.
    writtenFile (folder / "audio" / (played + ".wav"), sineWav (1, 0, 44100));
    const auto result = readPackage (folder);
    ASSERT_EQ (result.error, "");
    EXPECT_EQ (refOf (result.project, played)->state, "nicht_gefunden")
        << "no clip plays a file without frames, so it cannot stand as found";
    EXPECT_TRUE (result.project.sampleAnalyses.empty());
}
} // namespace
