#include "Core/Formats/ProTools/ProToolsReader.h"

namespace tonvik
{
ProToolsReadResult readProTools (const std::uint8_t* bytes, std::size_t size)
{
    ProToolsReadResult result;
    if (bytes == nullptr || size == 0)
    {
        result.error = "Pro Tools reader: empty session file";
        return result;
    }
    ProToolsDocument document;
    document.size = size;
    result.document = std::move (document);
    return result;
}
} // namespace tonvik
