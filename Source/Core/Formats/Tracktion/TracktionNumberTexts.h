#pragma once

#include "Core/Bytes/NumberText.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** The shortest texts of doubles met before in one reading or conversion: edits repeat the same
    few lengths and positions, and making a double's shortest text costs far more than finding
    it again. */
class TracktionNumberTexts
{
public:
    /** shortestNumberText (number, true). */
    const std::optional<std::string>& of (double number)
    {
        if (slots.empty())
            slots.resize (slotCount);
        const auto bits = std::bit_cast<std::uint64_t> (number);
        // Mixed well: round numbers differ only in their top bits, and a fold of shifted bits
        // gave 0 and 2 one slot, which clips that start at 0 and last 2 took turns to evict.
        auto mixed = (bits ^ (bits >> 33)) * 0xff51afd7ed558ccdu;
        mixed ^= mixed >> 33;
        auto& slot = slots[mixed & (slotCount - 1)];
        if (! slot.used || slot.bits != bits)
            slot = { bits, true, shortestNumberText (number, true) };
        return slot.text;
    }

    /** numberAttributeText (number). */
    std::string attributeText (double number)
    {
        const auto& text = of (number);
        return text ? *text : std::string();
    }

private:
    static constexpr std::size_t slotCount = 1024;

    struct Slot
    {
        std::uint64_t bits = 0;
        bool used = false;
        std::optional<std::string> text;
    };

    std::vector<Slot> slots;
};
} // namespace tonvik
