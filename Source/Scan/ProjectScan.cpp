#include "Scan/ProjectScan.h"

namespace ProjectScan
{
juce::String pathKey (const std::string& path)
{
    // Not String::fromUTF8: it asserts on invalid bytes, and a path from a user's project
    // is never a reason to assert. std::string's terminator keeps the decoder inside.
    const auto* bytes = path.c_str();
    return juce::String (juce::CharPointer_UTF8 (bytes), juce::CharPointer_UTF8 (bytes + path.size()));
}
} // namespace ProjectScan
