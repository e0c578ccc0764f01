#include "Scan/Road/RegularFile.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tonvik
{
namespace
{
/** Reads one open regular file; owns its descriptor. */
class RegularFileStream final : public juce::InputStream
{
public:
    RegularFileStream (int descriptor, juce::int64 length) : fd (descriptor), totalLength (length) {}

    ~RegularFileStream() override { ::close (fd); }

    juce::int64 getTotalLength() override { return totalLength; }

    bool isExhausted() override { return position >= totalLength; }

    int read (void* destination, int maxBytes) override
    {
        if (maxBytes <= 0)
            return 0;
        auto* out = static_cast<char*> (destination);
        int done = 0;
        while (done < maxBytes)
        {
            const auto got = ::read (fd, out + done, static_cast<size_t> (maxBytes - done));
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            done += static_cast<int> (got);
        }
        position += done;
        return done;
    }

    juce::int64 getPosition() override { return position; }

    bool setPosition (juce::int64 newPosition) override
    {
        if (newPosition < 0 || ::lseek (fd, static_cast<off_t> (newPosition), SEEK_SET) < 0)
            return false;
        position = newPosition;
        return true;
    }

private:
    int fd;
    juce::int64 totalLength;
    juce::int64 position = 0;
};
} // namespace

RegularFileOpen openRegularFile (const juce::File& file)
{
    RegularFileOpen result;
    // Non-blocking, so that opening a FIFO without a writer returns at once; fstat then tells.
    const int fd = ::open (file.getFullPathName().toRawUTF8(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return result;

    struct stat facts {};
    const bool known = ::fstat (fd, &facts) == 0;
    if (! known || ! S_ISREG (facts.st_mode))
    {
        result.notRegular = known;
        ::close (fd);
        return result;
    }

    // O_NONBLOCK may stay: it has no effect on reading a regular file.
    result.stream = std::make_unique<RegularFileStream> (fd, static_cast<juce::int64> (facts.st_size));
    return result;
}

bool isRegularFile (const juce::File& file)
{
    struct stat facts {};
    return ::stat (file.getFullPathName().toRawUTF8(), &facts) == 0 && S_ISREG (facts.st_mode);
}

juce::InputStream* RegularFileSource::createInputStream()
{
    return openRegularFile (file).stream.release();
}
} // namespace tonvik
