/*
 * Sorts a channel strip into a class from one of two payload bytes: the one at 4 decides when it
 * lies in 0x40 to 0x4F, otherwise the one at 76 does. The text form shows the bytes behind that
 * decision.
 */
#include "Core/Formats/Logic/LogicStripClass.h"

#include "Core/Bytes/HexDigit.h"
#include "Core/Formats/Logic/LogicBytes.h"

namespace tonvik::logic
{
namespace
{
constexpr std::size_t classAt = 4;
constexpr std::size_t kindAt = 76;
constexpr std::uint8_t firstLogicClass = 0x40, lastLogicClass = 0x4F;

StripClass logicClass (std::uint8_t value)
{
    switch (value)
    {
        case 0x40: return StripClass::audio;
        case 0x43: return StripClass::instrument;
        case 0x41:
        case 0x42:
        case 0x45:
        case 0x49: return StripClass::mixerChannel;
        case 0x44:
        case 0x46:
        case 0x4C: return StripClass::output;
        default: return StripClass::unknown;
    }
}

StripClass exportedKind (std::uint8_t value)
{
    switch (value)
    {
        case 0x29: return StripClass::instrument;
        case 0xAB: return StripClass::audio;
        case 0x89: return StripClass::stack;
        case 0x09: return StripClass::output;
        default: return StripClass::unknown;
    }
}

} // namespace

StripClass stripClass (const LogicBlock& strip)
{
    // A value in the range that the switch doesn't list, such as 0x47, ends as unknown here; byte
    // 76 is not asked.
    if (const auto value = byteAt (strip.payload, classAt); value && *value >= firstLogicClass && *value <= lastLogicClass)
        return logicClass (*value);
    // A payload too short for byte 76 reads as 0, which gives unknown.
    return exportedKind (byteAt (strip.payload, kindAt).value_or (0));
}

std::string stripClassBytes (const LogicBlock& strip)
{
    std::string text;
    for (const auto at : { classAt, kindAt, kindAt + 1 })
    {
        if (! text.empty())
            text += ' ';
        // A missing byte is written as 0 too, so the text alone can't tell it from a stored zero.
        appendHexByte (text, byteAt (strip.payload, at).value_or (0));
    }
    return text;
}
} // namespace tonvik::logic
