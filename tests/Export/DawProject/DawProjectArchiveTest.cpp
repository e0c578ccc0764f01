/*
 * Writes archives to memory or to fresh folders and reads the raw bytes back at fixed zip offsets.
 * Small helper streams supply an unknown length, a failed read or a refused write, and
 * little-endian readers turn the bytes into header fields. Archives written to disk also go to
 * python3 and unzip when both are installed, so the layout is not judged by these offsets alone.
 * Some tests call writeToStream, which picks the plain or the zip64 layout, and others call
 * writeZip64 to get the second one whatever the size.
 */
#include "Export/ExportWriterFixtures.h"

#include "Export/DawProject/DawProjectArchive.h"
#include "Export/Run/ParallelDeflate.h"

#include <gtest/gtest.h>

namespace
{
// The last argument makes the stream keep its own copy of the bytes. Callers pass temporaries such
// as "entry " + std::to_string (i), which are gone before the archive reads the stream.
std::unique_ptr<juce::InputStream> bytesStream (const std::string& text)
{
    return std::make_unique<juce::MemoryInputStream> (text.data(), text.size(), true);
}

/** A stream that cannot tell its length, as a pipe would be. */
struct LengthlessStream : juce::MemoryInputStream
{
    explicit LengthlessStream (const std::string& text) : juce::MemoryInputStream (text.data(), text.size(), true) {}
    // Only the length is hidden: reading still works, so a writer that copies until the end gets
    // all the bytes.
    juce::int64 getTotalLength() override { return -1; }
};

/** A stream whose first read fails. */
struct FailingStream : juce::InputStream
{
    // A positive length and a stream that is never exhausted leave the -1 from read as the only
    // sign of failure.
    juce::int64 getTotalLength() override { return 10; }
    bool isExhausted() override { return false; }
    int read (void*, int) override { return -1; }
    juce::int64 getPosition() override { return 0; }
    bool setPosition (juce::int64) override { return false; }
};

/** An output that refuses every write. */
struct FullDisk : juce::OutputStream
{
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return 0; }
    bool write (const void*, size_t) override { return false; }
};

// The low byte comes first, so the bytes 50 4B read as 0x4B50. The block must hold at least at + 2
// bytes, as nothing here checks the range.
std::uint16_t le16 (const juce::MemoryBlock& bytes, size_t at)
{
    const auto* b = static_cast<const std::uint8_t*> (bytes.getData());
    return (std::uint16_t) (b[at] | (b[at + 1] << 8));
}

std::uint32_t le32 (const juce::MemoryBlock& bytes, size_t at)
{
    return le16 (bytes, at) | ((std::uint32_t) le16 (bytes, at + 2) << 16);
}

std::uint64_t le64 (const juce::MemoryBlock& bytes, size_t at)
{
    return le32 (bytes, at) | ((std::uint64_t) le32 (bytes, at + 4) << 32);
}

// The bytes come back even when the write failed; only the optional flag tells the two apart.
juce::MemoryBlock written (DawProjectArchive& archive, bool* ok = nullptr)
{
    juce::MemoryOutputStream out;
    const auto result = archive.writeToStream (out);

    if (ok != nullptr)
        *ok = result;

    return out.getMemoryBlock();
}

/** What the zip readers of other programs say about an archive: entry count from Python's
    zipfile after it checked every CRC, and unzip's test run. */
void expectOtherReadersAccept (const juce::File& file, int entries)
{
    // Missing programs give a note rather than a failure, so the byte checks in the tests still
    // count on such a machine.
    if (! writerTest::hasProgram ("python3") || ! writerTest::hasProgram ("unzip"))
    {
        std::cout << "[ note ] python3 or unzip is missing: other zip readers are not asked\n";
        return;
    }

    // testzip returns None when no entry is damaged; otherwise the assert ends python with a
    // non-zero exit code. The count is trimmed because print adds a line break.
    const auto python = writerTest::run ({ "python3", "-c",
                                           "import sys, zipfile\n"
                                           "z = zipfile.ZipFile(sys.argv[1])\n"
                                           "assert z.testzip() is None\n"
                                           "print(len(z.infolist()))\n",
                                           file.getFullPathName() });
    EXPECT_EQ (python.exitCode, 0) << python.output;
    EXPECT_EQ (python.output.trim(), juce::String (entries));

    const auto unzip = writerTest::run ({ "unzip", "-tq", file.getFullPathName() });
    EXPECT_EQ (unzip.exitCode, 0) << unzip.output;
}
} // namespace

TEST (DawProjectArchive, ThePlainLayoutWritesSmallArchivesAndZip64TakesOverAtItsLimits)
{
    struct Case
    {
        const char* what;
        // The entries "12345" and "6789" hold 5 + 4 = 9 bytes together. A threshold of 10 keeps
        // the plain layout, while 9 is reached by the total and brings in zip64.
        std::int64_t threshold;
        std::vector<std::string> entries;
        // With a length of -1 the total is not known in advance, so even the three bytes of "abc"
        // are expected in the zip64 layout.
        bool lengthless;
        std::uint16_t versionNeeded;
    };
    // The plain layout says version 10 for a stored entry; the zip64 writer 45.
    const Case cases[] = {
        { "total one byte under the threshold", 10, { "12345", "6789" }, false, 10 },
        { "total exactly at the threshold", 9, { "12345", "6789" }, false, 45 },
        { "a stream that cannot tell its length", dawProjectZip64Threshold, { "abc" }, true, 45 },
    };

    for (const auto& c : cases)
    {
        DawProjectArchive archive (c.threshold);

        for (std::size_t i = 0; i < c.entries.size(); ++i)
            archive.addEntry (c.lengthless ? std::make_unique<LengthlessStream> (c.entries[i]) : bytesStream (c.entries[i]), 0,
                              "e" + juce::String ((int) i), juce::Time::getCurrentTime());

        bool ok = false;
        const auto bytes = written (archive, &ok);
        EXPECT_TRUE (ok) << c.what;
        // Both layouts begin with the same local header signature. The version needed in the two
        // bytes after it is what shows which one was chosen.
        EXPECT_EQ (le32 (bytes, 0), 0x04034b50u) << c.what;
        EXPECT_EQ (le16 (bytes, 4), c.versionNeeded) << c.what;
    }
}

TEST (DawProjectArchive, SixtyThousandEntriesGoThroughThePlainLayoutAndOneMoreThroughZip64)
{
    for (const int count : { 60000, 60001 })
    {
        DawProjectArchive archive (dawProjectZip64Threshold);
        const auto time = juce::Time::getCurrentTime();

        for (int i = 0; i < count; ++i)
            archive.addEntry (bytesStream ("entry " + std::to_string (i)), 9, "plugins/" + juce::String (i) + ".bin", time);

        // The output stream lives in its own block so that it is flushed and closed before the
        // file is loaded and other programs open it.
        const auto file = writerTest::freshFolder ("many").getChildFile ("many.zip");
        {
            juce::FileOutputStream out (file);
            ASSERT_TRUE (archive.writeToStream (out));
        }

        juce::MemoryBlock bytes;
        file.loadFileAsData (bytes);
        // The limit itself still fits the plain layout: 60000 entries stay plain and 60001 do not.
        const bool zip64 = count > (int) maxPlainZipEntries;
        EXPECT_EQ (le16 (bytes, 4), zip64 ? 45 : 20) << count << ": deflated entries need version 20";

        if (zip64)
        {
            // 0x0808 is bit 3 (0x0008) and bit 11 (0x0800) together.
            EXPECT_EQ (le16 (bytes, 6), 0x0808) << "data descriptor and UTF-8 names";
            EXPECT_EQ (le16 (bytes, 8), 0) << "stored, though added at level 9";
            // All ones in the two 4-byte size fields send a reader to the 8-byte sizes of the
            // zip64 extra field.
            EXPECT_EQ (le32 (bytes, 18), 0xFFFFFFFFu);
            EXPECT_EQ (le32 (bytes, 22), 0xFFFFFFFFu);
            // The name has no fixed length, so what follows it must be found from here.
            // "plugins/0.bin" has 13 bytes, which puts the extra field at 43, the data at 63 and,
            // after the 7 bytes of "entry 0", the descriptor at 70.
            const auto nameLength = le16 (bytes, 26);
            // The 20 bytes are a 4-byte head, with id and length, and 16 bytes for two 8-byte
            // sizes.
            EXPECT_EQ (le16 (bytes, 28), 20);
            EXPECT_EQ (le16 (bytes, 30 + nameLength), 0x0001);
            EXPECT_EQ (le16 (bytes, 32 + nameLength), 16);

            // The first entry's data, then its descriptor with equal 8-byte sizes.
            const auto descriptor = 30 + nameLength + 20 + std::string ("entry 0").size();
            EXPECT_EQ (le32 (bytes, descriptor), 0x08074b50u);
            EXPECT_EQ (le64 (bytes, descriptor + 8), 7u);
            EXPECT_EQ (le64 (bytes, descriptor + 16), 7u);

            // The end record is 22 bytes long when the archive has no comment, so it can be found
            // by counting back from the end of the file. The 20-byte zip64 locator stands right
            // before it.
            const auto end = bytes.getSize() - 22;
            EXPECT_EQ (le32 (bytes, end), 0x06054b50u);
            // The filled 16-bit count tells readers to take the true number from the zip64 end
            // record, whose offset is in the locator.
            EXPECT_EQ (le16 (bytes, end + 8), 0xFFFF);
            const auto locator = end - 20;
            EXPECT_EQ (le32 (bytes, locator), 0x07064b50u);
            const auto record = le64 (bytes, locator + 8);
            EXPECT_EQ (le32 (bytes, (size_t) record), 0x06064b50u);
            EXPECT_EQ (le64 (bytes, (size_t) record + 32), (std::uint64_t) count) << "total entries";
        }

        expectOtherReadersAccept (file, count);
    }
}

TEST (DawProjectArchive, LargeDeflatedEntriesArePackedInPiecesThatReadBackWhole)
{
    // Text of many pieces whose repeats reach back across the pieces' edges, a stored entry,
    // an empty one and one without a stream.
    std::string text;
    // The values repeat every 61 points while the times keep growing, so lines are alike but not
    // equal. The loop stops only once the text is longer than five pieces, which leaves a
    // remainder after the fifth.
    for (int i = 0; text.size() < 5 * parallelDeflate::pieceBytes + 123; ++i)
        text += "<RealPoint time=\"" + std::to_string (i * 0.125) + "\" value=\"" + std::to_string (90 + (i * 37) % 61) + "\"/>\r\n";
    DawProjectArchive archive (dawProjectZip64Threshold);
    // Months count from 0 here, so 4 is May. The even second survives the two-second steps of a
    // zip time.
    const auto time = juce::Time (2024, 5, 17, 13, 45, 10);
    archive.addEntry (bytesStream (text), 1, "project.xml", time);
    archive.addEntry (bytesStream ("stored bytes"), 0, "audio/a.wav", time);
    archive.addEntry (bytesStream (""), 9, "empty.xml", time);
    // An entry without a stream is still listed: the readers below must count 4 entries, not 3.
    archive.addEntry (nullptr, 0, "none", time);

    const auto file = writerTest::freshFolder ("pieces").getChildFile ("pieces.zip");
    {
        juce::FileOutputStream out (file);
        ASSERT_TRUE (archive.writeToStream (out));
    }
    expectOtherReadersAccept (file, 4);
    EXPECT_EQ (writerTest::zipEntryText (file, "project.xml").toStdString(), text);
    EXPECT_EQ (writerTest::zipEntryText (file, "audio/a.wav"), "stored bytes");

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // The data descriptor bit is not set, so the sizes have to stand in the local header itself,
    // where the checks below read them.
    EXPECT_EQ (le16 (bytes, 6), 0x0800) << "UTF-8 names";
    EXPECT_EQ (le16 (bytes, 8), 8) << "deflated";
    EXPECT_EQ (le16 (bytes, 10), dosTimeAndDate (time).time);
    EXPECT_EQ (le32 (bytes, 22), (std::uint32_t) text.size());
    // The packed size must be under a quarter of the text, which a merely stored entry could not
    // meet.
    EXPECT_LT (le32 (bytes, 18), (std::uint32_t) text.size() / 4);

    // A stream that fails and a disk that refuses fail the write.
    for (const bool failingStream : { true, false })
    {
        DawProjectArchive failing (dawProjectZip64Threshold);
        if (failingStream)
            failing.addEntry (std::make_unique<FailingStream>(), 1, "a", time);
        else
            failing.addEntry (bytesStream ("abc"), 1, "a", time);
        FullDisk full;
        juce::MemoryOutputStream memory;
        // Each round has one broken side only: the failing stream writes to memory that accepts
        // everything, and the good stream writes to the full disk. The result thus shows that each
        // fault is noticed by itself.
        EXPECT_FALSE (failing.writeToStream (failingStream ? static_cast<juce::OutputStream&> (memory) : full)) << failingStream;
    }
}

TEST (DawProjectArchive, Zip64StoresEveryEntryWithItsCrcAndSizesAndEmptyEntriesStayEmpty)
{
    DawProjectArchive archive (dawProjectZip64Threshold);
    const auto time = juce::Time (2024, 5, 17, 13, 45, 10);
    archive.addEntry (bytesStream ("project text"), 9, "project.xml", time);
    archive.addEntry (bytesStream (""), 0, "audio/empty.wav", time);
    // One and a half copy buffers, so the entry cannot be copied in a single read and its CRC and
    // size have to add up over several.
    const std::string big (3 * zip64CopyBufferBytes / 2, 'x');
    archive.addEntry (bytesStream (big), 0, "audio/big.wav", time);

    const auto file = writerTest::freshFolder ("zip64").getChildFile ("small.zip");
    {
        juce::FileOutputStream out (file);
        // These entries are far too small for writeToStream to choose zip64, so the layout is
        // asked for directly.
        ASSERT_TRUE (archive.writeZip64 (out));
    }
    expectOtherReadersAccept (file, 3);

    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Read from the inside out: 22 + 20 bytes before the end is the locator, its offset 8 gives
    // the zip64 end record, and offset 48 of that record gives the start of the central directory.
    const auto directory = (size_t) le64 (bytes, (size_t) le64 (bytes, bytes.getSize() - 22 - 20 + 8) + 48);

    // The central record of the empty entry: CRC 0 and sizes 0 in its zip64 extra field.
    auto at = directory;
    // Steps over the first central record, which is 46 fixed bytes plus its name and extra field.
    // A comment on the entry would lengthen it further, and this sum does not count one.
    at += 46 + le16 (bytes, at + 28) + le16 (bytes, at + 30);
    EXPECT_EQ (le32 (bytes, at), 0x02014b50u);
    EXPECT_EQ (le32 (bytes, at + 16), 0u);
    const auto extra = at + 46 + le16 (bytes, at + 28);
    // The extra field opens with 2 bytes of id and 2 of length, so the two 8-byte sizes begin at 4
    // and 12.
    EXPECT_EQ (le64 (bytes, extra + 4), 0u);
    EXPECT_EQ (le64 (bytes, extra + 12), 0u);
    EXPECT_EQ (le16 (bytes, at + 12), dosTimeAndDate (time).time);
    EXPECT_EQ (le16 (bytes, at + 14), dosTimeAndDate (time).date);
}

TEST (DawProjectArchive, DosTimesCountTwoSecondStepsAndClampTheYear)
{
    // Time packs as hour * 2048 + minute * 32 + second / 2, and date as day + month * 32 + (year -
    // 1980) * 512. For 10:20:31 that is 20480 + 640 + 15 = 0x528F. The year 1975 is clamped to
    // 1980 but keeps its month and day, 4 + 3 * 32 = 0x0064, and 2150 stops at 127, the year 2107.
    struct Case
    {
        juce::Time time;
        std::uint16_t dosTime;
        std::uint16_t dosDate;
    };
    const Case cases[] = {
        { juce::Time (1975, 2, 4, 10, 20, 31), 0x528F, 0x0064 },
        { juce::Time (1980, 0, 1, 0, 0, 0), 0x0000, 0x0021 },
        { juce::Time (2024, 11, 31, 23, 59, 59), (std::uint16_t) (23 * 2048 + 59 * 32 + 29), (std::uint16_t) (31 + 12 * 32 + 44 * 512) },
        { juce::Time (2150, 5, 9, 1, 2, 3), (std::uint16_t) (1 * 2048 + 2 * 32 + 1), (std::uint16_t) (9 + 6 * 32 + 127 * 512) },
    };

    for (const auto& c : cases)
    {
        EXPECT_EQ (dosTimeAndDate (c.time).time, c.dosTime) << c.time.toISO8601 (true);
        EXPECT_EQ (dosTimeAndDate (c.time).date, c.dosDate) << c.time.toISO8601 (true);
    }
}

TEST (DawProjectArchive, AFailedReadOrWriteFailsTheZip64Write)
{
    {
        DawProjectArchive archive (dawProjectZip64Threshold);
        // The length of 10 is only a promise; the write has to fail when the first read returns
        // -1, not end with a short entry.
        archive.addEntry (std::make_unique<FailingStream>(), 0, "a", juce::Time::getCurrentTime());
        juce::MemoryOutputStream out;
        EXPECT_FALSE (archive.writeZip64 (out));
    }
    {
        DawProjectArchive archive (dawProjectZip64Threshold);
        archive.addEntry (bytesStream ("abc"), 0, "a", juce::Time::getCurrentTime());
        FullDisk out;
        EXPECT_FALSE (archive.writeZip64 (out));
    }
}

TEST (DawProjectArchive, RemembersOneArchivePathPerSampleFile)
{
    DawProjectArchive archive (dawProjectZip64Threshold);
    EXPECT_EQ (archive.embeddedPathOf ("/samples/kick.wav"), "");
    archive.rememberEmbedded ("/samples/kick.wav", "audio/sample_id7.wav");
    // A second path for the same sample replaces the first, so the lookup gives sample_id9.
    archive.rememberEmbedded ("/samples/kick.wav", "audio/sample_id9.wav");
    EXPECT_EQ (archive.embeddedPathOf ("/samples/kick.wav"), "audio/sample_id9.wav");
    EXPECT_EQ (archive.embeddedPathOf ("/samples/Kick.wav"), "") << "paths compare with case";
}
