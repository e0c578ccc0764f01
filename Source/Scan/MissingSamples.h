#pragma once

#include <string>

namespace ProjectScan
{
/** True for a Windows drive path: an ASCII letter, ":", then "/" or "\". Such a path names a
    file on another computer; no search here can find it as written. */
bool foreignAbsolutePath (const std::string& text);

/** The last component of a path text, split at "/" and "\"; the whole text without either;
    empty when the text ends with one. */
std::string fileNameOfText (const std::string& path);
} // namespace ProjectScan
