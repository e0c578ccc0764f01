#pragma once

#include "Core/Formats/DigitalPerformer/DpDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Where a document carries its fixed 8-byte signature, after the leading byte 8 and one more.
    Its value is not known here, so the bytes are not compared yet: a guess would refuse real
    documents or take others. */
struct DpSignaturePlace
{
    std::size_t offset = 2;
    std::size_t size = 8;
};
inline constexpr DpSignaturePlace dpSignature {};

/** The first bytes of a document: at least dpSignature's end (10 bytes), the first byte 8.
    Pure; looks at no more than those bytes. */
bool looksLikeDigitalPerformer (const std::uint8_t* bytes, std::size_t count);

/** Reads a document. Nothing of the content is decoded yet: what looksLikeDigitalPerformer
    refuses is "Not a Digital Performer project", any other gives a document that says so.
    Pure. */
DpRead readDigitalPerformer (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
