/*
 * Writes export files through plain system descriptors and keeps the first failure, after which
 * further writes and seeks are refused. ExportFileStream puts a memory buffer in front of an
 * ExportFile, so a failed write may show only at a later flush, seek or close. The two functions
 * that replace or copy a file use ExportFile directly and take the outcome from its close(), which
 * also compares the length on disk with what was written.
 */
#include "Library/Places/ExportFile.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace
{
constexpr std::size_t streamBufferBytes = 1 << 16;
constexpr std::size_t copyChunkBytes = 1 << 20;

/** Bytes the test seam still lets through; negative while no test limits them. */
std::atomic<std::int64_t> spaceForTest { -1 };

/** How many of `wanted` bytes may be written now. */
std::size_t grantedSpace (std::size_t wanted)
{
    auto left = spaceForTest.load();
    while (true)
    {
        // A negative count means no limit. With 10 bytes left and 16 wanted, 10 are granted and 0
        // stay, so the next call gets 0 and the caller reports a full disk.
        if (left < 0)
            return wanted;
        const auto granted = std::min<std::int64_t> (left, (std::int64_t) wanted);
        // When another thread has changed the count meanwhile, the exchange fails and loads the
        // new count into left; the loop then works out the grant again, so no byte is granted
        // twice.
        if (spaceForTest.compare_exchange_weak (left, left - granted))
            return (std::size_t) granted;
    }
}
} // namespace

ExportFile::ExportFile (const juce::File& file)
{
    const auto path = file.getFullPathName();
    do
        descriptor = ::open (path.toRawUTF8(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        fail (errno);
}

ExportFile::~ExportFile()
{
    close();
}

void ExportFile::fail (int error) noexcept
{
    // The first cause stays: an error from a later step, such as the close, must not hide that the
    // disk was full. A used-up quota counts as full too.
    if (why == Failure::none)
        why = error == ENOSPC || error == EDQUOT ? Failure::diskFull : Failure::other;
}

bool ExportFile::write (const void* data, std::size_t size)
{
    if (descriptor < 0 || why != Failure::none)
        return false;
    const auto* bytes = static_cast<const char*> (data);
    // The system may take fewer bytes than offered. If it takes 4096 of 10000, the next turn
    // offers the other 5904 and either finishes or learns the real cause.
    while (size > 0)
    {
        const auto granted = grantedSpace (size);
        if (granted == 0)
        {
            fail (ENOSPC);
            return false;
        }
        const auto n = ::write (descriptor, bytes, granted);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
        {
            // A disk that takes nothing more answers a write with 0 bytes or with "no space".
            fail (n == 0 ? ENOSPC : errno);
            return false;
        }
        bytes += n;
        size -= (std::size_t) n;
        place += n;
        // The furthest place reached, not the sum of the writes: after 1000 bytes, a seek to 0 and
        // a header of 44 bytes, place is 44 and end is still 1000. close() compares the file's
        // length with end.
        end = std::max (end, place);
    }
    return true;
}

bool ExportFile::seek (std::int64_t position)
{
    if (descriptor < 0 || why != Failure::none)
        return false;
    if (position < 0 || ::lseek (descriptor, (off_t) position, SEEK_SET) != (off_t) position)
    {
        // A negative position never reaches lseek, so errno would hold some earlier error; EINVAL
        // is given instead.
        fail (position < 0 ? EINVAL : errno);
        return false;
    }
    place = position;
    return true;
}

bool ExportFile::close()
{
    // Also the answer to a second call, even when the first one succeeded.
    if (descriptor < 0)
        return false;
    // The length on disk is the last word on whether every byte arrived.
    struct stat status {};
    // Must run while the descriptor is still open. Only regular files are compared, since a pipe
    // or device has no length that matches the bytes written.
    if (why == Failure::none && ::fstat (descriptor, &status) == 0 && S_ISREG (status.st_mode) && status.st_size != end)
        fail (EIO);
    // Linux releases the descriptor even when close fails, so it is never tried twice.
    if (::close (descriptor) != 0)
        fail (errno);
    descriptor = -1;
    return why == Failure::none;
}

ExportFile::DiskSpaceForTest::DiskSpaceForTest (std::int64_t bytes)
{
    // Raised to at least 0, because a negative count would lift the limit.
    spaceForTest = std::max<std::int64_t> (bytes, 0);
}

ExportFile::DiskSpaceForTest::~DiskSpaceForTest()
{
    spaceForTest = -1;
}

// The object behind outcome must outlive the stream, since the destructor may still write to it.
ExportFileStream::ExportFileStream (const juce::File& target, ExportFile::Failure* outcome) : file (target), closedWith (outcome)
{
    buffer.reserve (streamBufferBytes);
}

ExportFileStream::~ExportFileStream()
{
    close();
}

void ExportFileStream::flush()
{
    // The result is not looked at here: the file keeps the failure, and callers ask failure(). The
    // buffer is emptied either way.
    if (! buffer.empty())
        file.write (buffer.data(), buffer.size());
    buffer.clear();
}

bool ExportFileStream::setPosition (juce::int64 newPosition)
{
    if (closed)
        return false;
    // The buffered bytes belong at the old place, so they must go out before the file moves to the
    // new one.
    flush();
    if (! file.seek (newPosition))
        return false;
    position = newPosition;
    return true;
}

bool ExportFileStream::write (const void* data, std::size_t size)
{
    if (closed || failure() != ExportFile::Failure::none)
        return false;
    // Counts bytes as soon as they are accepted, so it runs ahead of the file's own place by what
    // the buffer holds.
    position += (std::int64_t) size;
    // The buffer holds up to 65536 bytes. With 65000 in it, 536 more still fit; 537 more send the
    // 65000 to the file first and then go there directly, which keeps the order.
    if (buffer.size() + size <= streamBufferBytes)
    {
        const auto* bytes = static_cast<const char*> (data);
        buffer.insert (buffer.end(), bytes, bytes + size);
        return true;
    }
    flush();
    return file.write (data, size);
}

bool ExportFileStream::close()
{
    // A repeated call, such as the destructor's after an explicit close, answers from the kept
    // failure, because ExportFile::close() returns false the second time.
    if (closed)
        return failure() == ExportFile::Failure::none;
    flush();
    closed = true;
    const bool written = file.close();
    if (closedWith != nullptr)
        *closedWith = written ? ExportFile::Failure::none
                    : failure() == ExportFile::Failure::none ? ExportFile::Failure::other
                                                             : failure();
    return written;
}

juce::Result ExportFileStream::getStatus() const
{
    switch (failure())
    {
        case ExportFile::Failure::none: return juce::Result::ok();
        case ExportFile::Failure::diskFull: return juce::Result::fail ("the disk is full");
        case ExportFile::Failure::other: break;
    }
    return juce::Result::fail ("the file could not be written");
}

juce::String exportWriteError (const juce::File& file, const juce::File& folder, ExportFile::Failure failure)
{
    // Cut from the path itself: a relative path from a folder that is a file would start above it.
    const auto shown = file.isAChildOf (folder)
                           ? file.getFullPathName().substring (juce::File::addTrailingSeparator (folder.getFullPathName()).length())
                           : file.getFileName();
    const auto text = failure == ExportFile::Failure::diskFull ? TRANS ("FILE could not be written: the disk is full")
                                                               : TRANS ("FILE could not be written");
    return text.replace ("FILE", shown);
}

ExportFile::Failure replaceWithExportFile (const juce::File& target, const void* data, std::size_t size)
{
    // Beside the target, so that the move stays on one file system; the random part keeps two
    // writers of the same target apart.
    const auto temporary = target.getSiblingFile (target.getFileName() + "." + juce::Uuid().toString() + ".tmp");
    ExportFile out (temporary);
    out.write (data, size);
    if (out.close() && temporary.moveFileTo (target))
        return ExportFile::Failure::none;
    // No failure here means that the file was written whole but could not be moved; the caller
    // gets `other`.
    const auto failure = out.failure();
    temporary.deleteFile();
    return failure == ExportFile::Failure::none ? ExportFile::Failure::other : failure;
}

ExportFile::Failure copyToExportFile (const juce::File& source, const juce::File& target)
{
    juce::FileInputStream in (source);
    if (! in.openedOk())
        return ExportFile::Failure::other;
    ExportFile out (target);
    std::vector<char> chunk (copyChunkBytes);
    bool read = true;
    while (out.openedOk() && out.failure() == ExportFile::Failure::none)
    {
        const auto got = in.read (chunk.data(), (int) chunk.size());
        if (got <= 0)
        {
            // The copy is whole only when reading stopped at the source's end without an error.
            read = in.getStatus().wasOk() && in.isExhausted();
            break;
        }
        out.write (chunk.data(), (std::size_t) got);
    }
    const bool written = out.close();
    if (written && read)
        return ExportFile::Failure::none;
    // Also reached when the reading broke off though each write succeeded: a shortened copy must
    // not stay.
    target.deleteFile();
    return out.failure() == ExportFile::Failure::none ? ExportFile::Failure::other : out.failure();
}
