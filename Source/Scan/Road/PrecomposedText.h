#pragma once

#include <string>

namespace ProjectScan
{
/** The text in precomposed Unicode (NFC). File names from macOS volumes come decomposed, so a
    name typed on one system and stored on another compares equal only in this form. Text that
    is not valid UTF-8 is returned unchanged. */
std::string precomposed (const std::string& utf8);

/** `precomposed`, then in lower case: the key under which file names compare without regard
    to letter case or to how accents were stored. */
std::string precomposedLower (const std::string& utf8);
} // namespace ProjectScan
