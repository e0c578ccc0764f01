/*
 * Wraps a POSIX descriptor whose first failed write sticks: later writes are refused and close()
 * returns false.
 */
#include "Export/Run/ExportFile.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

ExportFile::ExportFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    do
        descriptor = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (descriptor < 0 && errno == EINTR);
}

ExportFile::~ExportFile()
{
    close();
}

// A call may take only part of the bytes: if 4096 of 10000 are written, the loop goes on with the
// remaining 5904. Zero bytes to write succeeds at once.
bool ExportFile::write (const void* data, std::size_t size)
{
    if (descriptor < 0 || failed)
        return false;
    const auto* bytes = static_cast<const char*> (data);
    while (size > 0)
    {
        const auto n = ::write (descriptor, bytes, size);
        if (n < 0 && errno == EINTR)
            continue;
        // A return of zero counts as failure too, as retrying it could loop forever.
        if (n <= 0)
        {
            failed = true;
            return false;
        }
        bytes += n;
        size -= (std::size_t) n;
    }
    return true;
}

bool ExportFile::close()
{
    if (descriptor < 0)
        return false;
    // Linux releases the descriptor even when close fails, so it is never tried twice.
    const bool closed = ::close (descriptor) == 0;
    descriptor = -1;
    return closed && ! failed;
}
