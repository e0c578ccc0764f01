/*
 * Walks the blocks once and notes their places in two maps, which the lookups then search. What is
 * stored are positions in the file's block list, so the index fits only as long as no block is
 * added, removed or moved; after that it has to be built anew.
 */
#include "Core/Formats/Logic/LogicBlockIndex.h"

#include "Core/Formats/Logic/LogicBytes.h"

namespace tonvik::logic
{
std::uint32_t blockGroup (const LogicBlock& block)
{
    return read32 (block.head, 6).value_or (0);
}

std::uint32_t blockIndex (const LogicBlock& block)
{
    return read32 (block.head, 10).value_or (0);
}

BlockIndex::BlockIndex (const LogicFile& file)
{
    for (std::size_t i = 0; i < file.blocks.size(); ++i)
    {
        const auto& block = file.blocks[i];
        // Overwrites an earlier entry where the sequence map below keeps it: with equal keys at 3
        // and 9, this map gives 9 and the other 3.
        if (const auto number = objectNumber (block))
            byObject.insert_or_assign ({ block.tag, *number }, i);
        if (block.tag == eventsTag)
            bySequence.try_emplace ({ blockGroup (block), blockIndex (block) }, i);
    }
}

std::optional<std::size_t> BlockIndex::object (std::string_view tag, std::uint32_t objectNumber) const
{
    const auto found = byObject.find ({ std::string (tag), objectNumber });
    if (found == byObject.end())
        return std::nullopt;
    return found->second;
}

std::optional<std::size_t> BlockIndex::sequence (std::uint32_t group, std::uint32_t index) const
{
    const auto found = bySequence.find ({ group, index });
    if (found == bySequence.end())
        return std::nullopt;
    return found->second;
}
} // namespace tonvik::logic
