// Any bytes must give either a tree or exactly one reason, never both, and never a crash.
#include "Core/XmlReader.h"

#include <algorithm>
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

int levelsOf (const tonvik::XmlNode& node)
{
    int deepest = 0;
    for (const auto& child : node.children)
        deepest = std::max (deepest, levelsOf (child));
    return deepest + 1;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto fromBytes = tonvik::readXml (data, size);
    checkShape (fromBytes);

    if (fromBytes.root && levelsOf (*fromBytes.root) > tonvik::maxXmlLevels)
        std::abort();

    checkShape (tonvik::readXml (std::string_view (reinterpret_cast<const char*> (data), size)));
    return 0;
}
