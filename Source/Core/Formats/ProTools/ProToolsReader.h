#pragma once

#include "Core/Formats/ProTools/ProToolsDocument.h"

#include <cstddef>
#include <cstdint>

namespace tonvik
{
/** Reads a ".ptx" or ".ptxt" session. Nothing of the content is decoded yet: an empty file is
    refused ("Pro Tools reader: empty session file"), any other gives a document that says so.
    Pure. */
ProToolsReadResult readProTools (const std::uint8_t* bytes, std::size_t size);
} // namespace tonvik
