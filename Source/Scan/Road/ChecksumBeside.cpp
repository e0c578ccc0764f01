/*
 * Computes the checksum of a loaded file on a second thread while the caller parses the same
 * bytes. Whether the thread is joinable is the only record of which way was taken: take joins it
 * or does the work itself.
 */
#include "Scan/Road/ChecksumBeside.h"

#include "Core/Bytes/ThreadName.h"
#include "Scan/Road/ReaderSteps.h"

#include <new>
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
                                  // Escaping the thread would end the process rather than the read.
                                  try
                                  {
                                      checksum = checksumOf (bytes);
                                  }
                                  catch (const std::bad_alloc&)
                                  {
                                      outOfMemory = true;
                                  }
                              });
    }
    catch (const std::system_error&)
    {
        // No thread to be had: `take` works it out here instead.
    }
}

ChecksumBeside::~ChecksumBeside()
{
    // Destroying a joinable std::thread ends the process, so a reader that returns early without
    // calling take still waits here.
    if (thread.joinable())
        thread.join();
}

std::string ChecksumBeside::take()
{
    if (thread.joinable())
    {
        // The join also makes the thread's writes to checksum and outOfMemory visible here without
        // a lock.
        thread.join();
        if (outOfMemory)
            throw std::bad_alloc();
    }
    else
        checksum = checksumOf (bytes);
    return std::move (checksum);
}
} // namespace ProjectScan
