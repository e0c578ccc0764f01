/*
 * Builds ZIP archives in memory from a ZipFixture, damages or overstates chosen fields, and
 * compares what the reader returns with exact contents or exact German error texts. Reading goes
 * through the free functions readZipDirectory and readZipEntry, or through a ZipArchiveReader that
 * keeps one listing and a running total of unpacked bytes. A failure of the directory leaves no
 * entries and is repeated by every entry read, while a failure of one entry leaves its neighbours
 * readable.
 */
#include "Core/Bytes/UnpackLimit.h"
#include "Core/Bytes/ZipReader.h"

#include "Core/AddressSpaceCap.h"
#include "Core/ArchiveFixtures.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
using test::Bytes;
using test::bytesOf;

const Bytes text = bytesOf ("Ein Lied, das sich gut zusammenpacken laesst. Ein Lied, das sich gut zusammenpacken laesst.");

// Holds a folder, a compressed file, a stored file and an empty file. sampleDescription, the
// directory arithmetic in UnreadableArchivesGiveTheirReason and the count of 4 in a later test
// depend on these names and their number, so change them together.
test::ZipFixture sampleArchive()
{
    test::ZipFixture fixture;
    fixture.entries = {
        { .name = "Samples/", .method = 0 },
        { .name = "project.xml", .content = text },
        { .name = "Samples/kick.wav", .content = bytesOf ("RIFF----WAVE"), .method = 0 },
        { .name = "empty.txt", .content = {} },
    };
    return fixture;
}

/** Lists the archive and reads every entry back, as text for comparing. */
std::string describe (const Bytes& archive)
{
    // A directory error becomes the whole description, so a comparison with sampleDescription
    // fails with the reason in view. An error of a single entry takes the place of its content
    // instead.
    const auto directory = readZipDirectory (archive.data(), archive.size());
    if (! directory.error.empty())
        return "error: " + directory.error;

    std::string out;
    for (const auto& entry : directory.entries)
    {
        const auto content = readZipEntry (archive.data(), archive.size(), entry.name);
        out += entry.name + " " + std::to_string (entry.size) + " = ";
        out += content.bytes ? std::string (content.bytes->begin(), content.bytes->end()) : "error: " + content.error;
        out += "\n";
    }
    return out;
}

// The number after each name is the unpacked size, which is why project.xml shows text.size()
// although it is stored compressed. The folder is listed like a file of 0 bytes.
const std::string sampleDescription = "Samples/ 0 = \n"
                                      "project.xml " + std::to_string (text.size()) + " = " + std::string (text.begin(), text.end()) + "\n"
                                      "Samples/kick.wav 12 = RIFF----WAVE\n"
                                      "empty.txt 0 = \n";

TEST (ZipReader, ListsAndExtractsStoredAndDeflatedEntriesInDirectoryOrder)
{
    const auto archive = test::buildZip (sampleArchive());
    EXPECT_EQ (describe (archive), sampleDescription);

    const auto empty = readZipEntry (archive.data(), archive.size(), "empty.txt");
    ASSERT_TRUE (empty.bytes.has_value()) << "an empty entry still has its (empty) bytes";
    EXPECT_TRUE (empty.bytes->empty());

    const auto directory = readZipDirectory (archive.data(), archive.size());
    ASSERT_NE (directory.find ("Samples/kick.wav"), nullptr);
    EXPECT_EQ (directory.find ("Samples/kick.wav")->size, 12u);
    EXPECT_EQ (directory.find ("samples/kick.wav"), nullptr) << "names match byte for byte";
    // The slash at the end belongs to the stored name, so "Samples" does not find "Samples/".
    EXPECT_EQ (directory.find ("Samples"), nullptr);
}

TEST (ZipReader, ArchiveWithoutEntriesListsNothing)
{
    // An archive with no entries still has an end record and is a valid empty listing; zero bytes
    // of input, by contrast, are an error.
    const auto archive = test::buildZip ({});
    const auto directory = readZipDirectory (archive.data(), archive.size());
    EXPECT_EQ (directory.error, "");
    EXPECT_TRUE (directory.entries.empty());
}

TEST (ZipReader, NamesAreKeptAsStoredBytes)
{
    test::ZipFixture fixture;
    // The explicit length 4 keeps the bytes after the NUL. The name is also not valid UTF-8,
    // because of 0xff, and must still be listed and found unchanged.
    const std::string odd ("a\0b\xff", 4);
    fixture.entries = { { .name = odd, .content = text } };
    const auto archive = test::buildZip (fixture);

    const auto directory = readZipDirectory (archive.data(), archive.size());
    ASSERT_EQ (directory.entries.size(), 1u);
    EXPECT_EQ (directory.entries[0].name, odd);
    EXPECT_EQ (readZipEntry (archive.data(), archive.size(), odd).bytes, text);
    // A lookup that compared only up to the first NUL would take "a" for the stored name, so this
    // must miss.
    EXPECT_EQ (readZipEntry (archive.data(), archive.size(), "a").error, "Eintrag nicht im Archiv: a");
}

TEST (ZipReader, BytesInFrontAreSkipped)
{
    struct Case
    {
        const char* what;
        std::string comment;
        bool zip64End;
    };
    const Case cases[] = {
        { "plain end record", "", false },
        { "end record with a comment", "made by hand", false },
        { "zip64 end records", "", true },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        auto fixture = sampleArchive();
        fixture.comment = c.comment;
        fixture.zip64End = c.zip64End;
        const auto archive = test::buildZip (fixture);
        // The archive has to read correctly without a stub first; a later failure in the same
        // round is then due to the bytes in front.
        ASSERT_EQ (describe (archive), sampleDescription);

        if (c.zip64End)
            continue; // its 32-bit end fields are saturated, so they cannot place the archive
        // A stub that itself looks like the start of an archive must not confuse the search.
        const Bytes stub = test::joined ({ bytesOf ("MZ stub of a self-extractor PK\x03\x04 "), Bytes (3000, 0x90) });
        // The offsets inside the archive count from its own first byte, so with the stub in front
        // they are all too small by the stub's length. The reader has to find that shift and apply
        // it to the directory and to the entry data alike.
        EXPECT_EQ (describe (test::joined ({ stub, archive })), sampleDescription);
    }
}

TEST (ZipReader, RecoveryNeedsAnEndRecordThatEndsTheData)
{
    const auto archive = test::buildZip (sampleArchive());

    // A trailing byte puts the comment length off by one: the end record is no longer trusted
    // to place the archive, and the first error stands.
    const auto shifted = test::joined ({ Bytes (100, 'x'), archive, Bytes { 0 } });
    EXPECT_EQ (readZipDirectory (shifted.data(), shifted.size()).error,
               "Archiv nicht lesbar (central directory damaged)");

    // Without the stub the same trailing byte is harmless: the end record is found by its signature.
    const auto trailing = test::joined ({ archive, Bytes { 0 } });
    // With nothing in front the stored offsets are still right, so no shift has to be worked out
    // and the comment length does not matter.
    EXPECT_EQ (describe (trailing), sampleDescription);
}

TEST (ZipReader, UnreadableArchivesGiveTheirReason)
{
    struct Case
    {
        const char* what;
        Bytes archive;
        std::string error;
    };
    auto archive = test::buildZip (sampleArchive());
    // Patches single bytes of the end record in a copy of the archive. The record takes the last
    // 22 bytes because the sample has no archive comment; with a comment, the offsets would hit
    // other bytes.
    const auto withEndFields = [&] (std::initializer_list<std::pair<std::size_t, std::uint8_t>> fields)
    {
        auto broken = archive;
        for (auto [offsetInEnd, value] : fields)
            broken[broken.size() - 22 + offsetInEnd] = value;
        return broken;
    };
    // Counts back from the end: 22 bytes of end record, then four directory entries of 46 fixed
    // bytes plus their names of 8, 11, 16 and 9 bytes. That is 184 + 44 = 228 bytes of directory,
    // which therefore starts 250 bytes before the end.
    const auto directoryStart = archive.size() - 22 - (4 * 46 + 8 + 11 + 16 + 9);
    auto badEntrySignature = archive;
    // Skips the first entry, 46 bytes and the 8 of "Samples/", and overwrites the first signature
    // byte of the second.
    badEntrySignature[directoryStart + 46 + 8] = 'X'; // the second directory entry
    // Setting only the total count to 5 leaves the disk count at 4, which reads as a split
    // archive. Setting both to 200 passes that check but needs at least 200 * 46 = 9200 bytes of
    // directory where 228 exist. Byte 19 is the highest of the directory offset, so 0x7f moves the
    // directory about 2 GB out.
    const Case cases[] = {
        { "nothing", {}, "Archiv nicht lesbar (no end of central directory found)" },
        { "too short for an end record", bytesOf ("PK\x05\x06"), "Archiv nicht lesbar (no end of central directory found)" },
        { "no end record", Bytes (5000, 'z'), "Archiv nicht lesbar (no end of central directory found)" },
        { "second disk", withEndFields ({ { 4, 1 } }), "Archiv nicht lesbar (archive spans several disks)" },
        { "counts of disk and archive differ", withEndFields ({ { 10, 5 } }), "Archiv nicht lesbar (archive spans several disks)" },
        { "more entries than the directory holds", withEndFields ({ { 8, 200 }, { 10, 200 } }), "Archiv nicht lesbar (central directory damaged)" },
        { "directory beyond the data", withEndFields ({ { 19, 0x7f } }), "Archiv nicht lesbar (central directory damaged)" },
        { "directory entry without its signature", badEntrySignature, "Archiv nicht lesbar (central directory damaged)" },
        { "truncated to its end record", Bytes (archive.end() - 22, archive.end()), "Archiv nicht lesbar (central directory damaged)" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        const auto directory = readZipDirectory (c.archive.data(), c.archive.size());
        EXPECT_EQ (directory.error, c.error);
        EXPECT_TRUE (directory.entries.empty());
        // The entry read must give the directory's error word for word, without the "Eintrag ..."
        // wording used for a fault in one entry.
        const auto content = readZipEntry (c.archive.data(), c.archive.size(), "project.xml");
        EXPECT_EQ (content.error, c.error);
        EXPECT_FALSE (content.bytes.has_value());
    }

    // A null pointer with a nonzero length has its own reason and must not be read from.
    EXPECT_EQ (readZipDirectory (nullptr, 10).error, "Archiv nicht lesbar (keine Bytes)");
    EXPECT_EQ (readZipEntry (nullptr, 10, "a").error, "Archiv nicht lesbar (keine Bytes)");
}

TEST (ZipReader, AnArchiveListedOnceReadsLikeSingleReads)
{
    const auto archive = test::buildZip (sampleArchive());
    const ZipArchiveReader reader (archive.data(), archive.size());
    EXPECT_EQ (reader.directory().entries.size(), 4u);
    // "missing" is in the list so that the error texts of both ways of reading are compared too,
    // not just the contents.
    for (const char* name : { "project.xml", "Samples/kick.wav", "empty.txt", "missing" })
    {
        const auto once = reader.read (name);
        const auto single = readZipEntry (archive.data(), archive.size(), name);
        EXPECT_EQ (once.bytes, single.bytes) << name;
        EXPECT_EQ (once.error, single.error) << name;
    }

    auto repeated = sampleArchive();
    repeated.entries.push_back ({ .name = "empty.txt" });
    const auto bad = test::buildZip (repeated);
    const ZipArchiveReader refused (bad.data(), bad.size());
    EXPECT_EQ (refused.directory().error, "Name doppelt im Archiv: empty.txt");
    // project.xml itself is intact and unique, but a reader whose listing failed serves no entry.
    EXPECT_EQ (refused.read ("project.xml").error, "Name doppelt im Archiv: empty.txt");
}

TEST (ZipReader, RepeatedNamesFailEveryRead)
{
    test::ZipFixture fixture;
    fixture.entries = {
        { .name = "Song.xml", .content = text },
        { .name = "other.txt", .content = text },
        { .name = "Song.xml", .content = bytesOf ("second") },
    };
    const auto archive = test::buildZip (fixture);

    const auto directory = readZipDirectory (archive.data(), archive.size());
    EXPECT_EQ (directory.error, "Name doppelt im Archiv: Song.xml");
    EXPECT_TRUE (directory.entries.empty());
    // The error names the repeated entry, not the one asked for. Even "missing" gets it, since the
    // listing is refused before a name is looked up.
    for (const char* name : { "Song.xml", "other.txt", "missing" })
    {
        SCOPED_TRACE (name);
        const auto content = readZipEntry (archive.data(), archive.size(), name);
        EXPECT_EQ (content.error, "Name doppelt im Archiv: Song.xml");
        EXPECT_FALSE (content.bytes.has_value());
    }
}

TEST (ZipReader, DamagedEntriesAreNotExtracted)
{
    struct Case
    {
        const char* what;
        test::ZipFixtureEntry entry;
        std::string reason;
    };
    auto damagedDeflate = test::deflateRaw (text);
    // The lowest bit marks the last block and the next two hold the block type, so 0xff gives type
    // 3 in the very first block.
    damagedDeflate[0] = 0xff; // block type 3 does not exist
    auto cutDeflate = test::deflateRaw (text);
    cutDeflate.resize (cutDeflate.size() / 2);
    // rawData replaces the compressed bytes, and crc and size replace the declared values, so each
    // row breaks one thing. The claim of 200'000'000 lies below the 256 MiB entry limit
    // (268'435'456), so that limit cannot catch it. Deflate expands to roughly 1032 times its
    // input at most, which the few bytes here cannot bring near the claim.
    const Case cases[] = {
        { "wrong CRC", { .name = "e", .content = text, .crc = 0x12345678 }, "CRC-32 mismatch" },
        { "wrong CRC, stored", { .name = "e", .content = text, .method = 0, .crc = 1 }, "CRC-32 mismatch" },
        { "bzip2", { .name = "e", .content = text, .method = 12 }, "compression method 12 not supported" },
        { "encrypted", { .name = "e", .content = text, .flags = 1 }, "entry is encrypted" },
        { "damaged deflate data", { .name = "e", .content = text, .rawData = damagedDeflate }, "deflate data damaged" },
        { "cut deflate data", { .name = "e", .content = text, .rawData = cutDeflate }, "deflate data damaged" },
        { "size declared too small", { .name = "e", .content = text, .size = text.size() - 1 }, "size differs from the central directory" },
        { "size declared too large", { .name = "e", .content = text, .size = text.size() + 1 }, "size differs from the central directory" },
        { "stored, sizes differ", { .name = "e", .content = text, .method = 0, .size = 3 }, "size differs from the central directory" },
        // A claim far beyond what the data could expand to is refused before the block is allocated.
        { "size the data cannot reach", { .name = "e", .content = text, .size = 200'000'000 }, "size differs from the central directory" },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.what);
        test::ZipFixture fixture;
        // The intact entry shares the archive with the broken one, which shows that the damage
        // stays with its own entry.
        fixture.entries = { { .name = "fine", .content = text }, c.entry };
        const auto archive = test::buildZip (fixture);

        const auto content = readZipEntry (archive.data(), archive.size(), "e");
        EXPECT_EQ (content.error, "Eintrag e nicht entpackt (" + c.reason + ")");
        EXPECT_FALSE (content.bytes.has_value());
        EXPECT_EQ (readZipEntry (archive.data(), archive.size(), "fine").bytes, text) << "other entries stay readable";
    }
}

TEST (ZipReader, EntryDataOutsideTheArchiveIsRefused)
{
    test::ZipFixture fixture;
    fixture.entries = { { .name = "e", .content = text } };
    auto archive = test::buildZip (fixture);

    auto badLocal = archive;
    // The only entry comes first, so byte 0 begins its local header. The directory is untouched,
    // and the fault shows only when the entry is read.
    badLocal[0] = 'X';
    EXPECT_EQ (readZipEntry (badLocal.data(), badLocal.size(), "e").error, "Eintrag e nicht entpackt (local header damaged)");

    // The local header's name length pushes the data past the end of the archive.
    auto longName = archive;
    // Bytes 26 and 27 hold the name length, low byte first, so both at 0xff claim a name of 65535
    // bytes, far longer than the archive.
    longName[26] = 0xff;
    longName[27] = 0xff;
    EXPECT_EQ (readZipEntry (longName.data(), longName.size(), "e").error,
               "Eintrag e nicht entpackt (entry data runs past the end of the archive)");
}

TEST (ZipReader, Zip64SizesAreRead)
{
    test::ZipFixture fixture;
    fixture.zip64End = true;
    fixture.entries = {
        { .name = "small", .content = text, .zip64 = true },
        { .name = "huge", .content = text, .size = 5'000'000'000ull, .zip64 = true },
    };
    const auto archive = test::buildZip (fixture);

    const auto directory = readZipDirectory (archive.data(), archive.size());
    ASSERT_EQ (directory.error, "");
    ASSERT_EQ (directory.entries.size(), 2u);
    EXPECT_EQ (directory.entries[1].size, 5'000'000'000ull);

    // A zip64 entry of normal size reads like any other. The huge one is listed with its claimed
    // size and refused only when it is read.
    EXPECT_EQ (readZipEntry (archive.data(), archive.size(), "small").bytes, text);
    EXPECT_EQ (readZipEntry (archive.data(), archive.size(), "huge").error,
               "Eintrag huge ist groesser als die Grenze von 256 MiB");
}

TEST (ZipReader, EntryAtTheLimitIsExtracted)
{
    test::ZipFixture fixture;
    // There is no content to derive them from, so size and checksum are given by hand, and both
    // must match the zeros for the read to succeed. The limit is inclusive: exactly
    // unpackLimitBytes still passes.
    fixture.entries = { { .name = "limit.bin",
                          .rawData = test::deflateZeros (unpackLimitBytes),
                          .size = unpackLimitBytes,
                          .crc = test::crcOfZeros (unpackLimitBytes) } };
    const auto archive = test::buildZip (fixture);

    const auto content = readZipEntry (archive.data(), archive.size(), "limit.bin");
    ASSERT_EQ (content.error, "");
    ASSERT_TRUE (content.bytes.has_value());
    EXPECT_EQ (content.bytes->size(), unpackLimitBytes);
}

TEST (ZipReader, EntryOneByteOverTheLimitIsRefusedBeforeAllocating)
{
    // The entry's data is only a few bytes: its claimed size alone must stop the reader.
    test::ZipFixture fixture;
    fixture.entries = { { .name = "over.bin", .rawData = test::deflateZeros (1000), .size = unpackLimitBytes + 1 } };
    const auto archive = test::buildZip (fixture);

    // The body runs in a child process, so the cap on address space ends with it and does not
    // touch the other tests. Exit code 2 means the cap could not be set, 1 a wrong result and 0
    // the expected refusal; only 0 passes.
    EXPECT_EXIT (
        {
            if (! test::capAddressSpace (64 << 20, unpackLimitBytes))
                std::exit (2);
            const auto content = readZipEntry (archive.data(), archive.size(), "over.bin");
            std::exit (content.error == "Eintrag over.bin ist groesser als die Grenze von 256 MiB" && ! content.bytes ? 0 : 1);
        },
        testing::ExitedWithCode (0), "");
}

TEST (ZipReader, OneReaderStopsAtTheArchiveTotal)
{
    // Two entries at the entry limit fill the archive total exactly; a further byte passes it.
    static_assert (archiveUnpackLimitBytes == 2 * unpackLimitBytes);
    const auto zeros = test::deflateZeros (unpackLimitBytes);
    test::ZipFixture fixture;
    for (const auto* name : { "first.bin", "second.bin" })
        fixture.entries.push_back ({ .name = name, .rawData = zeros, .size = unpackLimitBytes, .crc = test::crcOfZeros (unpackLimitBytes) });
    // One stored byte is far below the entry limit, so only the total of the archive can refuse
    // it.
    fixture.entries.push_back ({ .name = "third.bin", .content = bytesOf ("x"), .method = 0 });
    const auto archive = test::buildZip (fixture);

    const ZipArchiveReader reader (archive.data(), archive.size());
    EXPECT_EQ (reader.read ("first.bin").error, "");
    EXPECT_EQ (reader.read ("second.bin").error, "");
    EXPECT_EQ (reader.inflatedBytes(), archiveUnpackLimitBytes);

    const auto past = reader.read ("third.bin");
    EXPECT_FALSE (past.bytes.has_value());
    EXPECT_EQ (past.error, "Eintrag third.bin uebersteigt mit den schon entpackten Eintraegen die Grenze von 512 MiB fuer ein Archiv");
    // A refused entry adds nothing to the total.
    EXPECT_EQ (reader.inflatedBytes(), archiveUnpackLimitBytes);

    // Rereading counts again: the cost is paid each time.
    const ZipArchiveReader again (archive.data(), archive.size());
    // The total belongs to the reader, so a new one starts at 0 and third.bin now fits. After it
    // and first.bin the count is unpackLimitBytes + 1; first.bin once more would make 2 *
    // unpackLimitBytes + 1, one byte over.
    EXPECT_EQ (again.read ("third.bin").error, "");
    EXPECT_EQ (again.read ("first.bin").error, "");
    EXPECT_NE (again.read ("first.bin").error, "");
    EXPECT_EQ (again.inflatedBytes(), unpackLimitBytes + 1);
}

TEST (ZipReader, EveryCutOfAnArchiveFailsCleanly)
{
    const auto archive = test::buildZip (sampleArchive());
    // The sample ends with its end record and has no comment, so every shorter length cuts into
    // that record or drops it. The loop stops before the full length, which would succeed.
    for (std::size_t length = 0; length < archive.size(); ++length)
    {
        const auto directory = readZipDirectory (archive.data(), length);
        EXPECT_FALSE (directory.error.empty()) << "cut at " << length;
        EXPECT_TRUE (directory.entries.empty());
    }
}
} // namespace
} // namespace tonvik
