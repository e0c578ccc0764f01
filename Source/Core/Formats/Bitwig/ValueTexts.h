#pragma once

#include "Core/Formats/Bitwig/BwDocument.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace tonvik::bitwig
{
/** The attribute text of a stored number: the shortest decimal that reads back equal, written
    without exponent however small, "0" for either zero; empty, so that the attribute is left
    out, for infinities, NaN and magnitudes from 1e21 upwards. */
std::string numberText (double value);

/** "#rrggbb" in lower-case hexadecimal from the object's first field with `key` when that is a
    list of four floats (red, green, blue, alpha) with an alpha above 0; each component is
    clamped to 0..1 and rounded to a byte. Empty otherwise. */
std::string colourText (const BwDocument& document, const BwObject& object, std::int32_t key);
} // namespace tonvik::bitwig

namespace tonvik
{
/** The largest numerator and denominator exponent a Bitwig time signature can hold. */
inline constexpr std::int32_t maxBitwigNumerator = 63;
inline constexpr int maxBitwigDenominatorExponent = 6;

/** A packed Bitwig time signature as (numerator, denominator): bits 26-31 the numerator (1 to
    63), bits 4-7 the exponent of the denominator (0 to 6); bits 0-3 are ignored and every
    other bit must be clear. Nothing for any other number. */
std::optional<std::pair<std::int32_t, std::int32_t>> readBitwigTimeSignature (std::int64_t packed) noexcept;
} // namespace tonvik

namespace tonvik::bitwig
{
/** Appends the attribute when the value is present and has a number text; an attribute of the
    same name already on the node stays. */
void addNumber (XmlNode& node, const char* name, std::optional<double> value);
} // namespace tonvik::bitwig
