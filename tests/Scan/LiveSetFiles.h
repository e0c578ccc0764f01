/*
 * Packs text into one gzip stream in memory and hands the finished bytes to writeBytes.
 */
#pragma once

#include "Support/TestSupport.h"

#include <juce_core/juce_core.h>

#include <filesystem>
#include <string>

namespace tonvik::test
{
/** Writes `text` gzip-compressed, as Live writes its sets. */
inline void writeGzip (const std::filesystem::path& file, const std::string& text)
{
    juce::MemoryOutputStream packed;
    {
        // The inner scope must end before `packed` is read: the stream writes its last compressed
        // bytes when destroyed, and without them the file would be cut short.
        juce::GZIPCompressorOutputStream gzip (packed, 6, juce::GZIPCompressorOutputStream::windowBitsGZIP);
        gzip.write (text.data(), text.size());
    }
    const auto* data = static_cast<const unsigned char*> (packed.getData());
    writeBytes (file, { data, data + packed.getDataSize() });
}
} // namespace tonvik::test
