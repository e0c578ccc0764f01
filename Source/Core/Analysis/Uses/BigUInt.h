#pragma once

#include <cstdint>
#include <vector>

namespace tonvik
{
/** A non-negative integer of any size, for the exact key scores: their products of squared
    tick sums grow past 64 bits. Only what those scores need: no subtraction, no division.

    Limbs are 32 bits, least significant first; every number is kept in normal form (no zero
    top limb unless it is the only one, so zero is the single limb 0). Values never change;
    the operations return new numbers.
*/
class BigUInt
{
public:
    /** One limb below 2^32, else two (low half, high half). */
    explicit BigUInt (std::uint64_t value = 0);

    /** Takes the limbs over, least significant first; zero top limbs are dropped while more
        than one remains, and an empty list is zero. */
    explicit BigUInt (std::vector<std::uint32_t> limbs);

    /** The exact sum. */
    BigUInt added (const BigUInt& other) const;

    /** The exact product. */
    BigUInt multiplied (const BigUInt& other) const;

    /** -1 when this is smaller than other, 0 when equal, 1 when larger. */
    int compare (const BigUInt& other) const noexcept;

    /** In normal form, least significant first. */
    const std::vector<std::uint32_t>& limbs() const noexcept { return digits; }

    bool operator== (const BigUInt&) const = default;

private:
    std::vector<std::uint32_t> digits;

    void normalise() noexcept;
};
} // namespace tonvik
