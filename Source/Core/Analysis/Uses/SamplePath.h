#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace tonvik
{
/** The names a sample path holds, as the label and form rules read them. */
struct SamplePathPieces
{
    /** The last piece without its extension; a name whose only dot leads stays whole (".wav"). */
    std::string fileName;

    /** The pieces before it, nearest the file first; empty pieces stay in place. */
    std::vector<std::string> folders;

    bool operator== (const SamplePathPieces&) const = default;
};

/** Splits at every "/" and "\". */
SamplePathPieces samplePathPieces (std::string_view path);
} // namespace tonvik
