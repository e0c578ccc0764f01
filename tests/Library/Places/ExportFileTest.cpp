/*
 * Takes ExportFile, the stream on top of it and the functions that replace or copy whole files
 * through success and failure, above all a full disk. DiskSpaceForTest limits the bytes that fit
 * while it is in scope, which cuts a write partway, and /dev/full, a Linux device, brings the
 * system's own refusal. A failure stays with the object: later writes and the close report it too.
 */
#include "Library/Places/ExportFile.h"

#include <gtest/gtest.h>

TEST (ExportFile, WritesFromTheStartAndReportsEveryFailure)
{
    const juce::TemporaryFile temporary (".txt");
    const auto file = temporary.getFile();
    // These 25 characters are longer than the 8 of "new text", so a file that was not emptied on
    // opening would show a leftover tail.
    ASSERT_TRUE (file.replaceWithText ("older and longer contents"));
    {
        ExportFile out (file);
        ASSERT_TRUE (out.openedOk());
        EXPECT_TRUE (out.write ("new ", 4));
        EXPECT_TRUE (out.write ("text", 4));
        EXPECT_TRUE (out.close());
        EXPECT_FALSE (out.close()) << "closed once only";
    }
    EXPECT_EQ (file.loadFileAsString(), "new text");

    // A path below a regular file cannot be opened. The object can still be used after that, and
    // each call answers false.
    ExportFile nowhere (file.getChildFile ("inside a file"));
    EXPECT_FALSE (nowhere.openedOk());
    EXPECT_FALSE (nowhere.write ("x", 1));
    EXPECT_FALSE (nowhere.close());

    // A full disk refuses the write; the stream stays failed.
    ExportFile full (juce::File ("/dev/full"));
    ASSERT_TRUE (full.openedOk());
    EXPECT_FALSE (full.write ("x", 1));
    // Writing nothing needs no disk space, so this false can only come from the failure before it.
    EXPECT_FALSE (full.write ("", 0));
    EXPECT_FALSE (full.close());
}

TEST (ExportFile, AFullDiskCutsAWriteShortAndSaysSo)
{
    const juce::TemporaryFile temporary (".bin");
    const auto file = temporary.getFile();
    {
        // Of the 4 bytes, "ab" takes 2, so "cdef" is cut after "cd".
        const ExportFile::DiskSpaceForTest disk (4);
        ExportFile out (file);
        EXPECT_TRUE (out.write ("ab", 2));
        EXPECT_FALSE (out.write ("cdef", 4)) << "two of the four bytes fit";
        EXPECT_EQ (out.failure(), ExportFile::Failure::diskFull);
        EXPECT_FALSE (out.close());
    }
    EXPECT_EQ (file.getSize(), 4) << "what fitted is on disk, so a caller must remove it";

    ExportFile full (juce::File ("/dev/full"));
    full.write ("x", 1);
    EXPECT_EQ (full.failure(), ExportFile::Failure::diskFull) << "the system's own answer";
    ExportFile nowhere (file.getChildFile ("inside a file"));
    EXPECT_EQ (nowhere.failure(), ExportFile::Failure::other);
}

TEST (ExportFile, AHeaderWrittenLastKeepsTheLengthAndAStreamBuffersInFront)
{
    const juce::TemporaryFile temporary (".bin");
    const auto file = temporary.getFile();
    {
        ExportFile out (file);
        EXPECT_TRUE (out.write ("abcdef", 6));
        EXPECT_TRUE (out.seek (2));
        EXPECT_TRUE (out.write ("XY", 2));
        // The position is 4 here, after "XY" has replaced "cd"; a close that cut the file at the
        // position would lose "ef".
        EXPECT_TRUE (out.close()) << "the file is as long as the farthest byte written";
    }
    EXPECT_EQ (file.loadFileAsString(), "abXYef");

    {
        // Opening the same file again starts it empty: the 5 bytes written replace the former 6,
        // and no "f" is left at the end.
        ExportFileStream stream (file);
        ASSERT_TRUE (stream.openedOk());
        EXPECT_TRUE (stream.write ("12345", 5));
        EXPECT_EQ (stream.getPosition(), 5);
        EXPECT_TRUE (stream.setPosition (0));
        EXPECT_TRUE (stream.write ("0", 1));
        EXPECT_TRUE (stream.close());
        EXPECT_TRUE (stream.getStatus().wasOk());
    }
    EXPECT_EQ (file.loadFileAsString(), "02345");

    // A stream a writer owns tells its outcome as it closes.
    auto closedWith = ExportFile::Failure::none;
    {
        // Declared before the stream, so it is destroyed after it, and the limit still holds when
        // the stream's destructor writes out its buffer and sets closedWith.
        const ExportFile::DiskSpaceForTest disk (3);
        ExportFileStream stream (file, &closedWith);
        // The result is not checked, since the buffer may take all 5 bytes before the disk is
        // asked; the failure is certain only at closing.
        stream.write ("12345", 5);
    }
    EXPECT_EQ (closedWith, ExportFile::Failure::diskFull);
}

TEST (ExportFile, ReplacedAndCopiedFilesAreWholeOrAbsent)
{
    // createTempFile only picks an unused name, so the folder is made here and deleted by hand at
    // the end.
    const auto folder = juce::File::createTempFile ("export-file");
    folder.createDirectory();
    const auto target = folder.getChildFile ("Song.flp");
    const std::string bytes (100000, 'x');

    ASSERT_TRUE (target.replaceWithText ("the old project"));
    {
        // Only 12288 of the 100000 bytes fit, so the replacement breaks off midway, and the old
        // project must survive it unchanged.
        const ExportFile::DiskSpaceForTest disk (12288);
        EXPECT_EQ (replaceWithExportFile (target, bytes.data(), bytes.size()), ExportFile::Failure::diskFull);
    }
    EXPECT_EQ (target.loadFileAsString(), "the old project");
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false).size(), 1) << "no cut file beside it";
    EXPECT_EQ (replaceWithExportFile (target, bytes.data(), bytes.size()), ExportFile::Failure::none);
    EXPECT_EQ (target.getSize(), (std::int64_t) bytes.size());

    const auto copy = folder.getChildFile ("Samples/copy.flp");
    copy.getParentDirectory().createDirectory();
    {
        const ExportFile::DiskSpaceForTest disk (50000);
        EXPECT_EQ (copyToExportFile (target, copy), ExportFile::Failure::diskFull);
    }
    EXPECT_FALSE (copy.exists()) << "a cut copy is removed";
    // A missing source is a failure of the other kind, so a caller does not blame the disk for it.
    EXPECT_EQ (copyToExportFile (folder.getChildFile ("gone.wav"), copy), ExportFile::Failure::other);
    EXPECT_EQ (copyToExportFile (target, copy), ExportFile::Failure::none);
    EXPECT_EQ (copy.getSize(), (std::int64_t) bytes.size());

    // The error names the file below the export's folder, or by its name elsewhere.
    const struct
    {
        juce::File file;
        ExportFile::Failure failure;
        const char* error;
    } errors[] = {
        { copy, ExportFile::Failure::diskFull, "Samples/copy.flp could not be written: the disk is full" },
        { copy, ExportFile::Failure::other, "Samples/copy.flp could not be written" },
        { juce::File ("/elsewhere/Song.rpp"), ExportFile::Failure::diskFull, "Song.rpp could not be written: the disk is full" },
    };
    for (const auto& e : errors)
        EXPECT_EQ (exportWriteError (e.file, folder, e.failure), e.error);
    folder.deleteRecursively();
}
