#include "Scan/Road/ChecksumBeside.h"

#include "Core/Bytes/ThreadName.h"
#include "Scan/Road/ReaderSteps.h"

#include <system_error>

namespace ProjectScan
{
ChecksumBeside::ChecksumBeside (const juce::MemoryBlock& loadedBytes) : bytes (loadedBytes)
{
    if (bytes.getSize() < besideFrom)
        return;
    try
    {
        thread = std::thread ([this]
                              {
                                  tonvik::nameThisThread ("Checksum");
                                  checksum = checksumOf (bytes);
                              });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: `take` works it out here instead.
    }
}

ChecksumBeside::~ChecksumBeside()
{
    if (thread.joinable())
        thread.join();
}

std::string ChecksumBeside::take()
{
    if (thread.joinable())
        thread.join();
    else
        checksum = checksumOf (bytes);
    return std::move (checksum);
}
} // namespace ProjectScan
