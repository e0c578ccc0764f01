#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace tonvik
{
/** The outcome of opening a file for reading. */
struct RegularFileOpen
{
    /** A stream from position 0; null when the file could not be opened or is not regular. */
    std::unique_ptr<juce::InputStream> stream;

    /** As RegularFileDescriptor::lastModified; 0 without a stream. */
    juce::int64 modified = 0;

    /** The path names something that is not a regular file (a FIFO, a device, a folder). */
    bool notRegular = false;
};

/** A regular file opened as a bare descriptor, for readers that need no stream object; the
    descriptor is closed with it. */
class RegularFileDescriptor
{
public:
    RegularFileDescriptor() = default;
    RegularFileDescriptor (int descriptor, juce::int64 fileLength, juce::int64 modifiedMs = 0)
        : fd (descriptor), length (fileLength), modified (modifiedMs)
    {
    }
    ~RegularFileDescriptor();

    RegularFileDescriptor (RegularFileDescriptor&& other) noexcept;
    RegularFileDescriptor& operator= (RegularFileDescriptor&&) = delete;

    /** The open descriptor, or -1 when the file could not be opened or is not regular. */
    int get() const { return fd; }

    /** The file's length in bytes as it was when opened. */
    juce::int64 size() const { return length; }

    /** When the file last changed, as it was when opened: milliseconds since 1970 in whole
        seconds, as juce::File::getLastModificationTime gives it. */
    juce::int64 lastModified() const { return modified; }

    /** Reads up to maxBytes at the current position, retrying where a read is cut short or
        interrupted; fewer bytes only at the end of the file or on an error. */
    int read (void* destination, int maxBytes);

    /** The path names something that is not a regular file (a FIFO, a device, a folder). */
    bool notRegular = false;

private:
    int fd = -1;
    juce::int64 length = 0;
    juce::int64 modified = 0;
};

/** Opens a file as a descriptor only when it is a regular file, under the rules of openRegularFile. */
RegularFileDescriptor openRegularDescriptor (const juce::File& file);

/** Opens a file only when it is a regular file. A FIFO or a device named as a sample would
    block the opening thread or never end; they are refused without waiting. */
RegularFileOpen openRegularFile (const juce::File& file);

/** True when the path names a regular file (links followed); asks without opening it. */
bool isRegularFile (const juce::File& file);

/** An input source over a file that gives streams only while it is a regular file, so that a
    zip reader made over it can never block on a FIFO. */
class RegularFileSource final : public juce::InputSource
{
public:
    explicit RegularFileSource (juce::File fileToRead) : file (std::move (fileToRead)) {}

    juce::InputStream* createInputStream() override;

    /** Streams of sibling files are never wanted through this source. */
    juce::InputStream* createInputStreamFor (const juce::String&) override { return nullptr; }

    juce::int64 hashCode() const override { return file.hashCode64(); }

private:
    juce::File file;
};
} // namespace tonvik
