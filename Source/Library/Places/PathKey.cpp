#include "Library/Places/PathKey.h"

#include "Core/Bytes/Utf8Sequence.h"

juce::String pathKey (const std::string& path)
{
    // The framework's string trusts its bytes: a path of broken UTF-8 from a project file would
    // be read past its end by the first case change. Such bytes keep the escaped form the walk
    // shows them in.
    if (! tonvik::isValidUtf8 (path))
    {
        const auto escaped = tonvik::escapeInvalidUtf8 (path);
        return juce::String::fromUTF8 (escaped.data(), static_cast<int> (escaped.size()));
    }
    return juce::String::fromUTF8 (path.data(), static_cast<int> (path.size()));
}
