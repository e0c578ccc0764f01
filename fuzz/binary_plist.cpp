// Any bytes as a binary property list: the tree reader and the top-level key reading of
// bundle information must agree on whether the bytes are readable.
#include "Core/Data/BinaryPlist.h"
#include "Core/Formats/Logic/LogicPlist.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
std::size_t objectsIn (const tonvik::PlistObject& object)
{
    std::size_t count = 1;
    for (const auto& item : object.items)
        count += objectsIn (item);
    for (const auto& entry : object.entries)
        count += objectsIn (entry.second);
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto read = tonvik::readBinaryPlist (data, size);
    if (read.root.has_value() == ! read.error.empty())
        std::abort();
    if (read.root && objectsIn (*read.root) > tonvik::maxBinaryPlistObjects)
        std::abort();

    const auto keys = tonvik::logic::readPlist (data, size);
    const bool binary = size >= 8 && data[0] == 'b' && data[1] == 'p';
    if (binary && read.root && read.root->kind == tonvik::PlistObject::Kind::dictionary && ! keys.error.empty())
        std::abort();
    if (binary && ! read.root && keys.error.empty())
        std::abort();
    return 0;
}
