#pragma once

#include <string>
#include <string_view>

namespace tonvik
{
/** A "/" path with its "." and ".." steps and empty parts worked out as text, without asking
    the file system. Above the root of an absolute path ".." is dropped (there is nothing to
    climb to); a relative path keeps the ".." steps it starts with. Empty for an empty or
    wholly cancelled relative path, "/" for the root. */
std::string normalisedPath (std::string_view path);
} // namespace tonvik
