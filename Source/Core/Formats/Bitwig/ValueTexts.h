#pragma once

#include <string>

namespace tonvik::bitwig
{
/** The attribute text of a stored number: the shortest plain decimal that reads back equal,
    "0" for either zero; empty, so that the attribute is left out, for infinities, NaN and
    magnitudes below 1e-6 or from 1e21 upwards. */
std::string numberText (double value);
} // namespace tonvik::bitwig
