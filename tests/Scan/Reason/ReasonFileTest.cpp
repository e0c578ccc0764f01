/*
 * Builds Reason songs in memory, or takes real ones from the fixtures folder, and reads them as a
 * scan does. It covers songs that are read in full, encrypted songs that give only their
 * properties, and songs that are cut, damaged or refused. written puts the bytes in a file and
 * readPath reads it, so the whole road is tested, while reasonSampleHeader and sampleStream are
 * also called directly for the recordings. What a song could not give shows up as codes in
 * importFindings, whose exact text and order are part of the checks.
 */
#include "Core/Formats/Reason/ReasonSongReader.h"
#include "Scan/SampleFixtures.h"
#include "Scan/Road/ProjectFile.h"
#include "Scan/Reason/ReasonFile.h"
#include "Scan/Samples/SampleChoiceTable.h"
#include "Scan/Samples/SampleStream.h"
#include "Support/ReasonExampleSong.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <set>

namespace
{
namespace fs = std::filesystem;
using namespace tonvik::test::reason;
using tonvik::test::fileOf;
using tonvik::test::freshFolder;

// The empty choice table means that no sample choice made earlier can affect the result. A tree is
// filled only if the caller passes one.
ProjectScan::FileResult readPath (const fs::path& path, tonvik::XmlNode* tree = nullptr)
{
    const SampleChoiceTable choices;
    return ProjectScan::readAnyProjectFile (fileOf (path), nullptr, &choices, {}, tree);
}

// Returns the full path, so a test can place further files beside the song through parent_path.
fs::path written (const char* folder, const char* name, const Bytes& bytes)
{
    const auto file = freshFolder (folder) / name;
    tonvik::test::writeBytes (file, bytes);
    return file;
}

TEST (ReasonFile, ASongWithItsRecordingAsTheScanReadsIt)
{
    const auto file = written ("reason-song", "Song.reason", exampleSong());
    tonvik::XmlNode tree;
    const auto read = readPath (file, &tree);
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.diagnosis, "");
    const auto& project = read.project;
    EXPECT_EQ (project.sourceFormat, "reason");
    EXPECT_EQ (project.applicationName, "Reason");
    ASSERT_EQ (project.tracks.size(), 2u);
    // The number in the id is not the place in the list: the second track carries 2. Devices refer
    // to tracks by this id.
    EXPECT_EQ (project.tracks[1].dawId, "reason_track_2");
    ASSERT_EQ (project.devices.size(), 2u);
    EXPECT_EQ (project.devices[0].trackDawId, "reason_track_0");
    EXPECT_EQ (tree.name, "Project");

    ASSERT_EQ (project.sampleAnalyses.size(), 1u);
    const auto& [path, analysis] = *project.sampleAnalyses.begin();
    EXPECT_EQ (path, "audio/02 Bass.wav");
    // 88200 frames at 44100 a second make 2.0 seconds. The origin is the file because the values
    // come from the recording's own header.
    EXPECT_EQ (analysis.headerDuration, tonvik::Value<double>::of (2.0, tonvik::Origin::file));
    EXPECT_EQ (analysis.headerChannels, tonvik::Value<std::int32_t>::of (1, tonvik::Origin::file));
    EXPECT_EQ (analysis.headerSampleRate, tonvik::Value<std::int32_t>::of (44100, tonvik::Origin::file));

    for (const auto* extension : { "reasonfree", "rns", "rsndemo", "reedemo" })
    {
        // The same bytes under another extension must read alike, so each of these extensions has
        // to lead to the Reason reader.
        const auto other = file.parent_path() / (std::string ("Song.") + extension);
        fs::copy_file (file, other);
        EXPECT_EQ (readPath (other).error, "") << extension;
    }
}

TEST (ReasonFile, HeadersOfRecordingsKeptInTheSong)
{
    const auto bytes = exampleSong();
    const auto read = tonvik::readReason (bytes.data(), bytes.size());
    ASSERT_TRUE (read.document);
    tonvik::AudioHeader header;
    // The number in the path picks the recording; the name after it is not compared, so "Anything"
    // finds what the scan lists as "Bass".
    EXPECT_EQ (ProjectScan::reasonSampleHeader (*read.document, "audio/02 Anything.wav", header), "");
    EXPECT_EQ (header, (tonvik::AudioHeader { "wav", "ieee-float", 88200, 1, 44100, 32 }));
    for (const auto* path : { "audio/03 Bass.wav", "Bass.wav", "audio/1 Song.wav" })
    {
        // Filled with values no recording here has, so a write to the header on failure would be
        // noticed.
        tonvik::AudioHeader untouched { "x", "y", 1, 1, 1, 1 };
        EXPECT_EQ (ProjectScan::reasonSampleHeader (*read.document, path, untouched), "kein Audiostrom im Song fuer diesen Pfad") << path;
        EXPECT_EQ (untouched, (tonvik::AudioHeader { "x", "y", 1, 1, 1, 1 })) << path;
    }
}

TEST (ReasonFile, TheSampleReaderGivesARecordingAsWav)
{
    const auto file = written ("reason-samples", "Song.reason", exampleSong());
    const auto sample = tonvik::sampleStream (fileOf (file), "audio/02 Bass.wav", false);
    ASSERT_NE (sample.stream, nullptr) << sample.error;
    // The WAV is put together for the reader: a 44-byte header and then 88200 mono frames of 4
    // bytes, 352844 bytes in all.
    EXPECT_EQ (sample.stream->getTotalLength(), 44 + 4 * 88200);
    char head[4] = {};
    sample.stream->read (head, 4);
    EXPECT_EQ (std::string (head, 4), "RIFF");

    const auto missing = tonvik::sampleStream (fileOf (file), "audio/03 Bass.wav", false);
    // A missing entry gives a null stream and a reason, so callers must test the stream before
    // they read from it.
    EXPECT_EQ (missing.stream, nullptr);
    EXPECT_EQ (missing.error, "the archive does not contain this entry");

    // A recording that declares far more bytes than the song holds is none.
    const auto huge = written ("reason-huge", "Huge.reason",
                               simpleSong (exampleBody(), {}, { Stream { 2, {}, std::vector<std::uint64_t> (16384, 0), std::uint64_t { 16384 } * blockSize } }));
    // The stream claims 16384 times blockSize bytes. That must not fail the song: it is read
    // without error and only the recording drops out, for the scan and for the sample reader
    // alike.
    const auto hugeRead = readPath (huge);
    ASSERT_EQ (hugeRead.error, "");
    ASSERT_EQ (hugeRead.project.sampleAnalyses.size(), 0u) << "the clip has no sound without its recording";
    EXPECT_EQ (tonvik::sampleStream (fileOf (huge), "audio/02 Bass.wav", false).error, "the archive does not contain this entry");
}

TEST (ReasonFile, ErrorsOfTheSteps)
{
    const auto folder = freshFolder ("reason-errors");
    Bytes oldSong (64, ' ');
    // Copies the 31 characters without the closing zero; the rest of the 64 bytes stays blank.
    std::memcpy (oldSong.data(), "Propellerheads Reason Song File", 31);
    // The third song has two heads that both carry the number 1, so neither is the newer one and
    // the reader cannot choose. The other songs built here by songFile use 2 and 1.
    const struct
    {
        const char* name;
        Bytes bytes;
        std::string error;
    } cases[] = {
        { "short.reason", Bytes (30, 'X'), "Reason file not readable: not a Reason song" },
        { "old.reason", oldSong, "Reason file not readable: song stored encrypted" },
        { "equal.reason", songFile ({ 1, { { 1, songStream (exampleBody()) } } }, { 1, {}, false }), "Reason file not readable: version unclear" },
    };
    for (const auto& c : cases)
    {
        tonvik::test::writeBytes (folder / c.name, c.bytes);
        const auto read = readPath (folder / c.name);
        EXPECT_EQ (read.error, c.error) << c.name;
        EXPECT_EQ (read.project, tonvik::Project()) << c.name;
    }
    // A file that cannot be loaded fails before the Reason reader runs, so the error has the
    // general text and the path instead of the reader's prefix.
    EXPECT_EQ (readPath (folder / "gone.reason").error, "Datei nicht lesbar: " + (folder / "gone.reason").string());
}
// The songs that Reason 11 and earlier saved keep their body encrypted: they come in with what
// their plain properties say, and a note that nothing else was read.
TEST (ReasonFile, AnEncryptedSongComesInWithItsProperties)
{
    Bytes encrypted = bodyHead ("RS1100");
    const std::uint8_t mark[] { 0xE7, 0x1F, 0xDE, 0x31, 0x00, 0x00, 0x40, 0x00 };
    // Overwrites eight bytes inside the head, so bodyHead must give at least 128 bytes. The resize
    // comes afterwards and fills only what lies beyond the head.
    std::memcpy (encrypted.data() + 120, mark, 8);
    encrypted.resize (400, 0x5A);
    const auto file = written ("reason-encrypted", "Song.reason",
                               songFile ({ 2, { { 1, songStream (encrypted, { { "PROGRAMVERSION", "11.3.3" }, { "SONGTEMPO", "95500" },
                                                                               { "SONGSIGNATURE", "6/8" }, { "SONGLENGTHMS", "61000" } }, false) } } },
                                         { 1, {}, false }));
    tonvik::XmlNode tree;
    const auto read = readPath (file, &tree);
    ASSERT_EQ (read.error, "");
    const auto& project = read.project;
    EXPECT_EQ (project.sourceFormat, "reason");
    EXPECT_EQ (project.applicationName, "Reason");
    EXPECT_EQ (project.applicationVersion, "11.3.3");
    // The property holds thousandths: 95500 becomes 95.5.
    EXPECT_EQ (project.tempo, "95.5");
    EXPECT_EQ (project.timeSigNum, "6");
    EXPECT_EQ (project.timeSigDen, "8");
    EXPECT_TRUE (project.tracks.empty());
    EXPECT_TRUE (project.devices.empty());
    EXPECT_TRUE (project.sampleAnalyses.empty());
    // The finding's detail is the song's length: 61000 milliseconds are 61 seconds, written 1:01.
    EXPECT_EQ (project.importFindings, R"([{"code":"reason_inhalt_verschluesselt","detail":"1:01"}])");
    EXPECT_EQ (tree.name, "Project");

    // Without properties there is nothing to keep: the song is refused.
    const auto bare = written ("reason-encrypted-bare", "Song.reason",
                               songFile ({ 2, { { 1, songStream (encrypted, {}, false, false) } } }, { 1, {}, false }));
    EXPECT_EQ (readPath (bare).error, "Reason file not readable: song stored encrypted");
}

// A song whose file ends before the blocks it names comes in with what it holds, and says so;
// so does an encrypted one, known only by its properties.
TEST (ReasonFile, ACutSongComesInWithTheNoteThatItIsCutOff)
{
    const auto whole = exampleSong();
    const auto file = written ("reason-cut", "Song.reason", Bytes (whole.begin(), whole.begin() + 52 + 4 * blockSize + 1000));
    const auto read = readPath (file);
    ASSERT_EQ (read.error, "");
    EXPECT_EQ (read.project.tracks.size(), 2u);
    // The note about the cut comes first, and the comma after it shows that other findings of this
    // song are kept too.
    EXPECT_TRUE (read.project.importFindings.starts_with (R"([{"code":"reason_datei_abgeschnitten","detail":""},)"))
        << read.project.importFindings;
    EXPECT_EQ (readPath (written ("reason-whole", "Song.reason", whole)).project.importFindings.find ("abgeschnitten"), std::string::npos);

    // The checks above use only the built song; those below need the real one.
    TONVIK_REQUIRE_FIXTURES (folder, "reason-song");
    const auto real = tonvik::test::readBytes (folder / "Vidaliar-Document 1.reason");
    // Keeps the first nine tenths. Multiplying before dividing keeps the precision in whole
    // numbers.
    const auto cut = written ("reason-cut-real", "Document 1.reason", Bytes (real.begin(), real.begin() + static_cast<std::ptrdiff_t> (real.size() * 9 / 10)));
    const auto cutRead = readPath (cut);
    ASSERT_EQ (cutRead.error, "");
    // The length is the one that the uncut song gives, so the properties survived the cut.
    EXPECT_EQ (cutRead.project.importFindings,
               R"([{"code":"reason_datei_abgeschnitten","detail":""},{"code":"reason_inhalt_verschluesselt","detail":"6:01.5"}])");
}

// A song whose properties list is damaged says so, and names the tempo it lost.
TEST (ReasonFile, ASongWithDamagedPropertiesSaysWhatItLost)
{
    TONVIK_REQUIRE_FIXTURES (folder, "reason-song");
    auto song = tonvik::test::readBytes (folder / "Zohic-music.reason");
    const std::uint8_t past[] { 0x80, 0, 0, 0 };
    // The offset fits only this fixture; another song would need its own. The change is made to
    // the bytes in memory and written elsewhere, so the shared file stays as it is.
    std::memcpy (song.data() + 504, past, 4);
    const auto read = readPath (written ("reason-damaged-properties", "music.reason", song));
    ASSERT_EQ (read.error, "");
    // The intact song gives tempo 88 and length 8:12.954. Here both are gone, the length leaving
    // an empty detail, while the signature is still read.
    EXPECT_FALSE (read.project.tempo);
    EXPECT_EQ (read.project.timeSigNum, "4");
    EXPECT_EQ (read.project.importFindings, R"([{"code":"reason_angaben_beschaedigt","detail":""},)"
                                            R"({"code":"reason_inhalt_verschluesselt","detail":""},{"code":"tempo_nicht_lesbar","detail":""}])");
}

// The songs found in public projects, as their SOURCES.md describes them.
TEST (ReasonFile, TheSharedSongs)
{
    TONVIK_REQUIRE_FIXTURES (folder, "reason-song");
    const struct
    {
        const char* name;
        const char* error;
        // Null marks a song that is refused: the fields from here on are then not compared.
        const char* version;
        const char* tempo;
        // Minutes, seconds and a fraction without trailing zeros, as the finding writes it.
        const char* length;
    } cases[] = {
        { "Vidaliar-Document 1.reason", "", "11.3.3", "120", "6:01.5" },
        { "Zohic-music.reason", "", "10.4.0", "88", "8:12.954" },
        { "increpare-Unbenannt.reason", "", "7.1.2", "120", "3:20" },
        { "selfsame-song.rns", "Reason file not readable: song stored encrypted", nullptr, nullptr, nullptr },
    };
    std::set<std::string> named;
    for (const auto& c : cases)
    {
        named.insert (c.name);
        const auto read = readPath (folder / c.name);
        EXPECT_EQ (read.error, c.error) << c.name;
        // Must come before the checks below, since adding a null length to a string is undefined
        // behaviour.
        if (c.version == nullptr)
            continue;
        const auto& project = read.project;
        EXPECT_EQ (project.applicationName, "Reason") << c.name;
        EXPECT_EQ (project.applicationVersion, c.version) << c.name;
        EXPECT_EQ (project.tempo, c.tempo) << c.name;
        EXPECT_EQ (project.timeSigNum, "4") << c.name;
        EXPECT_EQ (project.timeSigDen, "4") << c.name;
        EXPECT_TRUE (project.tracks.empty()) << c.name;
        EXPECT_EQ (project.importFindings, std::string (R"([{"code":"reason_inhalt_verschluesselt","detail":")") + c.length + "\"}]")
            << c.name;
    }
    // The loop above fails when a listed song is gone; this one fails when a file was added
    // without a row.
    for (const auto& entry : fs::directory_iterator (folder))
    {
        const auto name = entry.path().filename().string();
        EXPECT_TRUE (name == "SOURCES.md" || named.contains (name)) << name << " has no row";
    }
}
} // namespace
