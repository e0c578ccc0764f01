#pragma once

#include <string>

namespace tonvik
{
/** True for a Studio One song file ("*.song", any case) whose name without its extension ends
    in an autosave stamp: a blank, 8 digits, "-", 6 digits and " (Autosaved)", after at least
    one character of the song's own name. Looks at the path text only; byte-wise, either
    separator. */
bool isStudioOneAutoSave (const std::string& path);
} // namespace tonvik
