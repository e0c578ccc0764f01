#pragma once

#include "Core/Formats/Logic/LogicBlockFile.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tonvik::logic
{
/** The last block of each tag and object number, and the first event sequence of each group and
    index, so that a project of thousands of regions finds each region's blocks without a walk.
    The last, as regions come behind the other blocks and the Logic export may give a region the
    number of a track-area block the template already holds. */
class BlockIndex
{
public:
    explicit BlockIndex (const LogicFile& file);

    std::optional<std::size_t> object (std::string_view tag, std::uint32_t objectNumber) const;

    /** The first event sequence of the group and index (head bytes 6 to 9 and 10 to 13). */
    std::optional<std::size_t> sequence (std::uint32_t group, std::uint32_t index) const;

private:
    std::map<std::pair<std::string, std::uint32_t>, std::size_t> byObject;
    std::map<std::pair<std::uint32_t, std::uint32_t>, std::size_t> bySequence;
};

/** Head fields of a block as the encoder's Parts name them; 0 when the head is short. */
std::uint32_t blockGroup (const LogicBlock& block);
std::uint32_t blockIndex (const LogicBlock& block);
} // namespace tonvik::logic
