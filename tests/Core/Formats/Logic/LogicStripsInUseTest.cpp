#include "Core/Formats/Logic/LogicStripsInUse.h"

#include "Core/Formats/Logic/LogicBytes.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
namespace logic = tonvik::logic;

/** A channel strip numbered `number`: its kind at 4, its place at 6 and 01 01 at 24 in use. */
tonvik::LogicBlock strip (std::uint32_t number, std::uint8_t kind, std::uint16_t place, bool inUse)
{
    tonvik::LogicBlock block;
    block.tag = std::string (logic::stripTag);
    block.head.assign (tonvik::logicHeadSize, 0);
    for (int i = 0; i < 4; ++i)
        block.head[14 + static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (number >> (8 * i));
    block.payload.assign (204, 0);
    block.payload[4] = kind;
    block.payload[6] = static_cast<std::uint8_t> (place);
    block.payload[7] = static_cast<std::uint8_t> (place >> 8);
    block.payload[24] = block.payload[25] = inUse ? 1 : 0;
    return block;
}

TEST (LogicStripsInUse, NumbersThatNameStripsOutOfUseFollowTheStripsInUseOfTheirKind)
{
    constexpr std::uint8_t inst = 0x43, audio = 0x40;
    // Blocks: 0 to 2 instrument strips out of use, 3 and 4 in use (places 0 and 2), 5 the
    // prelisten's, 6 an audio strip in use, 7 an instrument strip in use at place 1.
    const std::vector<tonvik::LogicBlock> blocks { strip (300, inst, 22, false), strip (301, inst, 23, false), strip (302, inst, 24, false),
                                                   strip (664, inst, 0, true),   strip (665, inst, 2, true),   strip (668, inst, 255, true),
                                                   strip (652, audio, 3, true),  strip (303, inst, 1, true) };
    const struct
    {
        const char* name;
        std::vector<logic::StripChoice> choices;
        std::vector<std::size_t> strips;
    } cases[] = {
        // Numbers 302, 303 and 304 follow places 0, 1 and 2 in their order, whatever the rows' order.
        { "one to one by one offset", { { 304, 2 }, { 302, 0 }, { 303, 1 } }, { 4, 3, 7 } },
        { "one chosen strip out of use is enough", { { 302, 7 }, { 303, 0 }, { 304, 1 } }, { 3, 7, 4 } },
        { "all in use: Logic's own numbering", { { 665, 3 }, { 666, 7 }, { 667, 4 } }, { 3, 7, 4 } },
        { "fewer numbers than strips in use", { { 302, 0 }, { 303, 1 } }, { 0, 1 } },
        { "a gap the places do not have", { { 302, 0 }, { 303, 1 }, { 305, 2 } }, { 0, 1, 2 } },
        // GarageBand 10.0.2 keeps a strip in use that no track shows between those of its tracks.
        { "a place no number names, between the first and the last", { { 302, 0 }, { 304, 1 } }, { 3, 4 } },
        { "two rows on one number", { { 302, 0 }, { 302, 1 }, { 303, 2 } }, { 0, 1, 2 } },
        { "another kind stays apart", { { 4, 6 } }, { 6 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto choices = c.choices;
        logic::chooseStripsInUse (blocks, choices);
        std::vector<std::size_t> strips;
        for (const auto& choice : choices)
            strips.push_back (choice.strip);
        EXPECT_EQ (strips, c.strips);
    }
}
} // namespace
