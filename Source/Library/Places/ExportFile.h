#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

/** A file written from its start, for the files an export makes: each write and the close
    report their failure and why, and nothing waits for the disk. juce::FileOutputStream syncs
    to disk on every flush and truncate, and takes a write that the disk cut short for a whole
    one; an export is written into a new folder and published by a move, and those syncs took
    the writers several times longer than the writing. Not copyable; one thread at a time. */
class ExportFile
{
public:
    /** Why a file could not be written. */
    enum class Failure
    {
        none,
        /** The system said the disk (or the user's share of it) is full. */
        diskFull,
        other
    };

    /** Creates the file, or empties it when it exists. */
    explicit ExportFile (const juce::File& file);

    /** Closes the file when close() was not called; a failure then goes unreported. */
    ~ExportFile();

    ExportFile (const ExportFile&) = delete;
    ExportFile& operator= (const ExportFile&) = delete;

    bool openedOk() const noexcept { return descriptor >= 0; }

    /** Writes the bytes at the current place; false, and every later call false, when they
        could not all be written. */
    bool write (const void* data, std::size_t size);

    /** Moves the place of the next write, for a header written last; false, and failed, when
        it cannot. */
    bool seek (std::int64_t position);

    /** Closes the file; true when it was opened, every write succeeded, the file on disk is as
        long as what was written, and the close succeeded too. */
    bool close();

    /** Why the file failed so far; none while it has not. */
    Failure failure() const noexcept { return why; }

    /** For tests: while one lives, all export files of the process together take only `bytes`
        more bytes and then refuse, as a full disk does (a write cut short, then "no space").
        One at a time. */
    class DiskSpaceForTest
    {
    public:
        explicit DiskSpaceForTest (std::int64_t bytes);
        ~DiskSpaceForTest();
        DiskSpaceForTest (const DiskSpaceForTest&) = delete;
        DiskSpaceForTest& operator= (const DiskSpaceForTest&) = delete;
    };

private:
    void fail (int error) noexcept;

    int descriptor = -1;
    std::int64_t place = 0;
    std::int64_t end = 0;
    Failure why = Failure::none;
};

/** A buffered output stream over an ExportFile, for writers that write through a juce stream
    (audio files, archives, packed text). getStatus() is an error once a write failed. */
class ExportFileStream : public juce::OutputStream
{
public:
    /** `closedWith`, when given, receives the outcome when the stream closes: for a stream a
        juce writer owns and deletes, such as an audio file's. */
    explicit ExportFileStream (const juce::File& file, ExportFile::Failure* closedWith = nullptr);
    ~ExportFileStream() override;

    bool openedOk() const noexcept { return file.openedOk(); }

    void flush() override;
    bool setPosition (juce::int64 position) override;
    juce::int64 getPosition() override { return position; }
    bool write (const void* data, std::size_t size) override;

    /** Writes what is buffered and closes the file; true when the whole file was written. */
    bool close();

    ExportFile::Failure failure() const noexcept { return file.failure(); }
    juce::Result getStatus() const;

private:
    ExportFile file;
    ExportFile::Failure* closedWith;
    std::vector<char> buffer;
    juce::int64 position = 0;
    bool closed = false;
};

/** The error text of a file that could not be written: it names the file by its path below
    `folder` (its name when it lies elsewhere) and says when the disk is full. Translated. */
juce::String exportWriteError (const juce::File& file, const juce::File& folder, ExportFile::Failure failure);

/** Writes the bytes into a new file beside `target` and moves it into place, so that a target
    is only ever whole; nothing is left behind on failure. */
ExportFile::Failure replaceWithExportFile (const juce::File& target, const void* data, std::size_t size);

/** Copies `source` to `target` (replacing it) through an ExportFile; a cut copy is removed.
    `other` when the source cannot be read. */
ExportFile::Failure copyToExportFile (const juce::File& source, const juce::File& target);
