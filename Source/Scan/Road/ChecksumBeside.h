#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <thread>

namespace ProjectScan
{
/** The checksum of loaded bytes, taken on a thread of its own while the reader parses the same
    bytes; for readers that only read them. Small files, or no thread to be had, have it taken
    on the calling thread at `take`, where a thread would cost more than it gains. The bytes
    must outlive this object, which waits for its thread when it goes. */
class ChecksumBeside
{
public:
    /** Files from this size on have their checksum taken beside the read. */
    static constexpr std::size_t besideFrom = std::size_t { 1 } << 20;

    explicit ChecksumBeside (const juce::MemoryBlock& loadedBytes);
    ~ChecksumBeside();

    ChecksumBeside (const ChecksumBeside&) = delete;
    ChecksumBeside& operator= (const ChecksumBeside&) = delete;

    /** SHA-256 of the bytes as 64 lower-case hex digits, once the thread is done. Memory
        exhausted on the thread is thrown here, as it would be on the calling thread. */
    std::string take();

private:
    const juce::MemoryBlock& bytes;
    std::string checksum;
    bool outOfMemory = false;
    std::thread thread;
};
} // namespace ProjectScan
