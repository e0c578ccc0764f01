/*
 * Turns a file's path, size, modification time and the program version into one text, which a
 * polynomial hash reduces to hex digits.
 */
#include "Scan/Road/UsageFingerprint.h"

#include "Scan/Road/PathStatus.h"

namespace UsageFingerprint
{
std::uint64_t hashOf (const juce::String& text)
{
    std::uint64_t hash = 0;
    // Unsigned arithmetic wraps at 64 bits, so long texts stay well defined; "ab" gives 101 * 97 +
    // 98 = 9895.
    for (auto p = text.getCharPointer(); ! p.isEmpty();)
        hash = 101 * hash + static_cast<std::uint64_t> (p.getAndAdvance());
    return hash;
}

juce::String of (const juce::File& file, const juce::String& version)
{
    const auto status = ProjectScan::pathStatusOf (file);
    const auto text = file.getFullPathName().toLowerCase() + "|" + juce::String (status.size) + "|"
                    + juce::String (status.modified) + "|" + version;
    return juce::String::toHexString (static_cast<juce::int64> (hashOf (text)));
}
} // namespace UsageFingerprint
