#pragma once

#include <string>

namespace tonvikExport
{
/** In place, every byte below 0x20 other than tab becomes a blank, so that names written into
    exports hold no line breaks or other control bytes. 0x7F and every byte of a multi-byte
    UTF-8 sequence stay. */
void replaceControlCharacters (std::string& text);
} // namespace tonvikExport
