#pragma once

#include <cstdint>

namespace tonvik
{
/** How a record's value turns into the text the same note's Note element would carry. */
enum class NoteValueForm : std::uint8_t
{
    absent,     ///< the note has no such attribute
    whole,      ///< a whole number in plain decimal digits
    shortest,   ///< shortestNumberText with the exponent form allowed; "" for infinities and NaN
    positional, ///< shortestNumberText without exponent; "" where that gives none
    text,       ///< a text kept as the source gave it, in the list's text storage
    decimal,    ///< decimal digits exactly as a source wrote them (setDecimalText), held as a number
};

} // namespace tonvik
