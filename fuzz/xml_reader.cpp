// Any bytes must give either a tree or exactly one reason, never both, and never a crash.
#include "Core/Data/XmlReader.h"
#include "TreeLevels.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

namespace
{
void checkShape (const tonvik::XmlReadResult& result)
{
    if (result.root.has_value() != result.errors.empty() || result.errors.size() > 1)
        std::abort();
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto fromBytes = tonvik::readXml (data, size);
    checkShape (fromBytes);

    if (fromBytes.root && fuzzing::levelsOf (*fromBytes.root) > tonvik::maxXmlLevels)
        std::abort();

    checkShape (tonvik::readXml (std::string_view (reinterpret_cast<const char*> (data), size)));
    return 0;
}
