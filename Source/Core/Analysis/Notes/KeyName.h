#pragma once

#include <cstdint>

namespace tonvik
{
/** A musical key. Its text is the tonic's sharp name followed by " major" or " minor";
    its bit in a 24-bit key mask is the tonic, plus 12 for minor. */
struct KeyName
{
    /** Pitch class 0 to 11, 0 is C. */
    std::int32_t tonic = 0;

    bool minor = false;

    bool operator== (const KeyName&) const = default;
};
} // namespace tonvik
