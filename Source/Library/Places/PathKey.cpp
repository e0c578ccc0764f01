#include "Library/Places/PathKey.h"

juce::String pathKey (const std::string& path)
{
    return juce::String::fromUTF8 (path.data(), static_cast<int> (path.size()));
}
