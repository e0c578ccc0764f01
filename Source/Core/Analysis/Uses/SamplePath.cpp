/*
 * Splits a path into a bare file name and its folders, so "a/b/kick.wav" gives "kick" with b, a.
 */
#include "Core/Analysis/Uses/SamplePath.h"

namespace tonvik
{
SamplePathPieces samplePathPieces (std::string_view path)
{
    std::vector<std::string> pieces;
    std::size_t start = 0;
    // The path's end counts as a separator, so even an empty path yields one piece for back().
    for (std::size_t i = 0; i <= path.size(); ++i)
        if (i == path.size() || path[i] == '/' || path[i] == '\\')
        {
            pieces.emplace_back (path.substr (start, i - start));
            start = i + 1;
        }

    SamplePathPieces result;
    result.fileName = std::move (pieces.back());
    pieces.pop_back();

    const auto dot = result.fileName.rfind ('.');
    if (dot != std::string::npos && dot != 0)
        result.fileName.erase (dot);

    result.folders.assign (pieces.rbegin(), pieces.rend());
    return result;
}
} // namespace tonvik
