#pragma once

#include <string>
#include <vector>

namespace tonvik
{
/** The names that describe one clip for its labels. */
struct ClipNames
{
    /** Empty when the clip has no name. */
    std::string clipName;

    /** Empty when the track is not found or has no name. */
    std::string trackName;

    /** The enclosing folder tracks' names in the caller's order (innermost first); an
        unnamed one gives an empty text. */
    std::vector<std::string> folderNames;

    bool operator== (const ClipNames&) const = default;
};
} // namespace tonvik
