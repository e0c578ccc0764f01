// Any bytes as an old binary Live set: a tree comes back exactly when no error does, with the
// set's root and one LiveSet, findings only with a tree, never more elements than the read may
// build, and the tree goes through the Live set conversion, the check and the model without crashing.
#include "Core/Formats/Ableton/AbletonBinary.h"
#include "Core/Formats/Ableton/AbletonConversion.h"
#include "ModelChain.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace
{
std::size_t elements (const tonvik::XmlNode& node)
{
    std::size_t count = 1;
    for (const auto& child : node.children)
        count += elements (child);
    return count;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto result = tonvik::readAbletonBinary (data, size);
    if (result.tree.has_value() == ! result.error.empty())
        std::abort();
    if (! result.tree)
    {
        if (! result.findings.empty())
            std::abort();
        return 0;
    }

    if (result.tree->name != "Ableton" || result.tree->children.size() != 1 || result.tree->children.front().name != "LiveSet")
        std::abort();
    // Shaping copies a pan at most once and gives an Audio Unit description five values at
    // most, so the tree stays within a small multiple of what the read may build.
    const auto budget = std::min (tonvik::maxAbletonBinaryElements, tonvik::abletonBinaryElementsPerByte * size);
    if (elements (*result.tree) > 8 * budget + 16)
        std::abort();

    const auto conversion = tonvik::convertAbleton (*result.tree, "/fuzz/Old Project/Old.als");
    if (conversion.error.empty() != conversion.project.has_value())
        std::abort();
    if (conversion.project)
        fuzzing::checkAndModel (*conversion.project, "ableton");
    return 0;
}
