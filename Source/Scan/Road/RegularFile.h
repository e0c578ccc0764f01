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

    /** The path names something that is not a regular file (a FIFO, a device, a folder). */
    bool notRegular = false;
};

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
