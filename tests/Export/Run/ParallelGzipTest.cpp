#include "Export/Run/ParallelGzip.h"

#include <gtest/gtest.h>

#include <random>

namespace
{
std::string gunzipped (const juce::MemoryBlock& bytes)
{
    juce::MemoryInputStream in (bytes, false);
    juce::GZIPDecompressorInputStream unpacked (&in, false, juce::GZIPDecompressorInputStream::gzipFormat);
    juce::MemoryBlock out;
    unpacked.readIntoMemoryBlock (out);
    return out.toString().toStdString();
}

/** An output that refuses every write after the first `accepted`. */
struct FillingDisk : juce::OutputStream
{
    explicit FillingDisk (int writes) : accepted (writes) {}
    void flush() override {}
    bool setPosition (juce::int64) override { return false; }
    juce::int64 getPosition() override { return 0; }
    bool write (const void*, size_t) override { return accepted-- > 0; }
    int accepted;
};
} // namespace

TEST (ParallelGzip, PiecesHandedInOrderComeBackAsOneStream)
{
    // Pieces of every size, some much smaller than the dictionary, whose text repeats across
    // their edges; the buffers handed back are reused.
    std::mt19937 random (5);
    std::string whole;
    juce::MemoryOutputStream out;
    {
        ParallelGzip gzip (out, 1);
        std::string buffer;
        for (int i = 0; i < 60; ++i)
        {
            const auto size = (std::size_t) (i % 7 == 0 ? random() % 100 : random() % 300000);
            buffer.clear();
            while (buffer.size() < size)
                buffer += "<FloatEvent Id=\"" + std::to_string (whole.size() + buffer.size()) + "\" Value=\"120\"/>\r\n";
            whole += buffer;
            buffer = gzip.hand (std::move (buffer));
        }
        EXPECT_TRUE (gzip.finish());
        EXPECT_TRUE (gzip.finish()) << "a second finish changes nothing";
    }
    EXPECT_EQ (gunzipped (out.getMemoryBlock()), whole);

    juce::MemoryOutputStream empty;
    EXPECT_TRUE (ParallelGzip (empty, 9).finish());
    EXPECT_EQ (gunzipped (empty.getMemoryBlock()), "");
    EXPECT_EQ (empty.getDataSize(), 10u + 2 + 8) << "header, the empty last block, CRC and length";

    // A destination that fills up fails the stream, whenever it does.
    for (const int writes : { 0, 1, 3 })
    {
        FillingDisk disk (writes);
        ParallelGzip gzip (disk, 1);
        for (int i = 0; i < 4; ++i)
            gzip.hand (std::string (100000, (char) ('a' + i)));
        EXPECT_FALSE (gzip.finish()) << writes;
    }
}
