/*
 * Opens files by path and gives out bytes only when the opened descriptor proves to be a regular
 * file. openRegularDescriptor opens and checks; openRegularFile moves the result into a stream,
 * which then owns the descriptor and closes it when destroyed. Size and time come from the same
 * fstat as that check.
 */
#include "Scan/Road/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <utility>

namespace tonvik
{
namespace
{
/** Reads one open regular file; owns its descriptor. */
class RegularFileStream final : public juce::InputStream
{
public:
    explicit RegularFileStream (RegularFileDescriptor opened) : file (std::move (opened)) {}

    juce::int64 getTotalLength() override { return file.size(); }

    bool isExhausted() override { return position >= file.size(); }

    int read (void* destination, int maxBytes) override
    {
        const auto done = file.read (destination, maxBytes);
        // Reads use the descriptor's own offset, so `position` must advance by exactly the bytes
        // received to stay equal to it.
        position += done;
        return done;
    }

    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        // The descriptor moves first; if that fails, `position` keeps its old value and the two
        // still agree.
        if (newPosition < 0 || ::lseek (file.get(), static_cast<off_t> (newPosition), SEEK_SET) < 0)
            return false;
        position = newPosition;
        return true;
    }

private:
    RegularFileDescriptor file;
    juce::int64 position = 0;
};
} // namespace

RegularFileDescriptor::~RegularFileDescriptor()
{
    if (fd >= 0)
        ::close (fd);
}

// Leaving -1 in the source keeps its destructor from closing the descriptor the new owner now
// holds.
RegularFileDescriptor::RegularFileDescriptor (RegularFileDescriptor&& other) noexcept
    : notRegular (other.notRegular), fd (std::exchange (other.fd, -1)), length (other.length), modified (other.modified)
{
}

int RegularFileDescriptor::read (void* destination, int maxBytes)
{
    if (maxBytes <= 0 || fd < 0)
        return 0;
    auto* out = static_cast<char*> (destination);
    int done = 0;
    while (done < maxBytes)
    {
        const auto got = ::read (fd, out + done, static_cast<size_t> (maxBytes - done));
        // A signal arrived before any byte did, so the same piece is asked for again.
        if (got < 0 && errno == EINTR)
            continue;
        // End of file and error both stop here; the caller sees only a count below maxBytes.
        if (got <= 0)
            break;
        done += static_cast<int> (got);
    }
    return done;
}

RegularFileDescriptor openRegularDescriptor (const juce::File& file)
{
    // Non-blocking, so that opening a FIFO without a writer returns at once; fstat then tells.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {};

    struct stat facts {};
    const bool known = ::fstat (fd, &facts) == 0;
    if (! known || ! S_ISREG (facts.st_mode))
    {
        ::close (fd);
        RegularFileDescriptor refused;
        // True only when fstat succeeded and showed another kind of file; a failed fstat leaves it
        // false.
        refused.notRegular = known;
        return refused;
    }

    // O_NONBLOCK may stay: it has no effect on reading a regular file.
    return { fd, static_cast<juce::int64> (facts.st_size), static_cast<juce::int64> (facts.st_mtime) * 1000 };
}

RegularFileOpen openRegularFile (const juce::File& file)
{
    RegularFileOpen result;
    auto opened = openRegularDescriptor (file);
    result.notRegular = opened.notRegular;
    result.modified = opened.lastModified();
    if (opened.get() >= 0)
        result.stream = std::make_unique<RegularFileStream> (std::move (opened));
    return result;
}

bool isRegularFile (const juce::File& file)
{
    // stat follows symbolic links, so a link to a regular file counts as one.
    struct stat facts {};
    return ::stat (file.getFullPathName().toRawUTF8(), &facts) == 0 && S_ISREG (facts.st_mode);
}

juce::InputStream* RegularFileSource::createInputStream()
{
    // The caller takes ownership of the stream, and gets null when the file was refused.
    return openRegularFile (file).stream.release();
}
} // namespace tonvik
