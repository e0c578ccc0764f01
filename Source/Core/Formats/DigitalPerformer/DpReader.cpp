/*
 * Accepts a document by its length and first byte alone, then records only its size.
 */
#include "Core/Formats/DigitalPerformer/DpReader.h"

namespace tonvik
{
bool looksLikeDigitalPerformer (const std::uint8_t* bytes, std::size_t count)
{
    // The null and length tests come first, so bytes[0] is read only when it exists.
    return bytes != nullptr && count >= dpSignature.offset + dpSignature.size && bytes[0] == 8;
}

DpRead readDigitalPerformer (const std::uint8_t* bytes, std::size_t size)
{
    DpRead read;
    if (! looksLikeDigitalPerformer (bytes, size))
    {
        read.error = "Not a Digital Performer project";
        return read;
    }
    read.document = DpDocument { size, false };
    return read;
}
} // namespace tonvik
