#include "Scan/Road/PathStatus.h"

#include <sys/stat.h>

namespace ProjectScan
{
PathStatus pathStatusOf (const juce::File& file)
{
    const auto& path = file.getFullPathName();
    struct stat facts {};
    if (path.isEmpty() || ::stat (path.toRawUTF8(), &facts) != 0)
        return {};
    // Whole seconds, so that a stamp made here equals one the framework made before.
    return { true, S_ISDIR (facts.st_mode), static_cast<std::int64_t> (facts.st_size), static_cast<std::int64_t> (facts.st_mtime) * 1000 };
}
} // namespace ProjectScan
