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
} // namespace tonvik
