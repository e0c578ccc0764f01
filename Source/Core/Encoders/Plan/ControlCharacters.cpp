/*
 * Overwrites control bytes with blanks one for one, so a text keeps its length.
 */
#include "Core/Encoders/Plan/ControlCharacters.h"

namespace tonvikExport
{
void replaceControlCharacters (std::string& text)
{
    for (auto& c : text)
    {
        // Where char is signed, UTF-8 bytes from 0x80 up would compare below 0x20 without this
        // cast.
        const auto byte = static_cast<unsigned char> (c);
        if (byte < 0x20 && byte != '\t')
            c = ' ';
    }
}
} // namespace tonvikExport
