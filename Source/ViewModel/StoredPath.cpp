/*
 * Cuts names out of the path text alone, without touching the disk. title and extension split the
 * same last piece at its last dot, so "a/mix.v2.als" gives "mix.v2" and "als".
 */
#include "ViewModel/StoredPath.h"
#include "ViewModel/StoredText.h"

namespace StoredPath
{
namespace
{
    juce::String lastPiece (const std::string& path)
    {
        auto name = storedText (path);
        while (name.endsWithChar ('/'))
            name = name.dropLastCharacters (1);
        // Without a "/" the index is -1, so the whole name stays.
        return name.substring (name.lastIndexOfChar ('/') + 1);
    }
} // namespace

juce::String title (const std::string& path)
{
    const auto name = lastPiece (path);
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (0, dot) : name;
}

juce::String extension (const std::string& path)
{
    const auto name = lastPiece (path);
    const auto dot = name.lastIndexOfChar ('.');
    return dot > 0 ? name.substring (dot + 1) : juce::String();
}
} // namespace StoredPath
