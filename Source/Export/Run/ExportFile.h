#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

/** A file written from its start, for the files of an export: each write and the close report
    their failure, and nothing waits for the disk. juce::FileOutputStream syncs to disk on every
    flush and truncate; an export is written into a new folder and published by a move, and
    those syncs took the writers several times longer than the writing. Not copyable; one
    thread at a time. */
class ExportFile
{
public:
    /** Creates the file, or empties it when it exists. */
    explicit ExportFile (const juce::File& file);

    /** Closes the file when close() was not called; a failure then goes unreported. */
    ~ExportFile();

    ExportFile (const ExportFile&) = delete;
    ExportFile& operator= (const ExportFile&) = delete;

    bool openedOk() const noexcept { return descriptor >= 0; }

    /** Appends the bytes; false, and every later call false, when they could not all be written. */
    bool write (const void* data, std::size_t size);

    /** Closes the file; true when it was opened, every write succeeded and the close did too. */
    bool close();

private:
    int descriptor = -1;
    bool failed = false;
};
