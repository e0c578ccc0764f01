#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The words of a file name, as the name readers of tempo, key and labels see them. */
struct FilenameTokens
{
    /** Maximal runs of bytes other than blank ( ) - . [ ] _ in order, case kept; the
        extension is a token of its own. */
    std::vector<std::string> tokens;

    /** Set when the path has no file name part (empty, or ending in a separator). */
    bool emptyName = false;

    bool operator== (const FilenameTokens&) const = default;
};

/** Splits the part after the last "/" or "\" into tokens. "C:\Samples\Bass (Dm) [120].wav"
    gives Bass, Dm, 120, wav; "loops/" gives none with `emptyName` set; "___" gives none
    with `emptyName` clear. */
FilenameTokens filenameTokens (std::string_view path);
} // namespace tonvik
