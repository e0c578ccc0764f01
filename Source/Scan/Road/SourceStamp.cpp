#include "Scan/Road/SourceStamp.h"

#include <sys/stat.h>

namespace tonvik
{
std::string SourceStamp::text() const
{
    return std::to_string (size) + " " + std::to_string (modified);
}

std::optional<SourceStamp> sourceStampOf (const juce::File& file)
{
    if (file == juce::File())
        return std::nullopt;
    return sourceStampAt (file.getFullPathName().toRawUTF8());
}

std::optional<SourceStamp> sourceStampAt (const char* path)
{
    // The framework reads modification times in whole seconds here; a sample saved twice in
    // one second must still make its derived files stale, so the time is read to the ms.
    struct stat facts {};
    if (*path == 0 || ::stat (path, &facts) != 0 || S_ISDIR (facts.st_mode))
        return std::nullopt;
    const auto millis = static_cast<std::int64_t> (facts.st_mtim.tv_sec) * 1000 + facts.st_mtim.tv_nsec / 1000000;
    return SourceStamp { static_cast<std::int64_t> (facts.st_size), millis };
}
} // namespace tonvik
