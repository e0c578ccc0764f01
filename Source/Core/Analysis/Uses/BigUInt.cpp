/*
 * Adds, multiplies and compares numbers held as 32-bit limbs, using 64-bit intermediates so that
 * each limb step keeps its carry. Results go through the limb constructor, whose normalise()
 * restores the one form that compare and the defaulted equality rely on.
 */
#include "Core/Analysis/Uses/BigUInt.h"

#include <algorithm>

namespace tonvik
{
BigUInt::BigUInt (std::uint64_t value)
{
    digits.push_back (static_cast<std::uint32_t> (value));
    if (value >> 32 != 0)
        digits.push_back (static_cast<std::uint32_t> (value >> 32));
}

BigUInt::BigUInt (std::vector<std::uint32_t> limbs) : digits (std::move (limbs))
{
    normalise();
}

void BigUInt::normalise() noexcept
{
    // Stops at one limb, so 0, 0, 0 becomes the single limb 0; 5, 0 becomes 5.
    while (digits.size() > 1 && digits.back() == 0)
        digits.pop_back();

    if (digits.empty())
        digits.push_back (0);
}

BigUInt BigUInt::added (const BigUInt& other) const
{
    const auto longest = std::max (digits.size(), other.digits.size());
    std::vector<std::uint32_t> sum;
    sum.reserve (longest + 1);

    std::uint64_t carry = 0;
    for (std::size_t i = 0; i < longest; ++i)
    {
        const std::uint64_t a = i < digits.size() ? digits[i] : 0;
        const std::uint64_t b = i < other.digits.size() ? other.digits[i] : 0;
        const auto total = a + b + carry;
        sum.push_back (static_cast<std::uint32_t> (total));
        carry = total >> 32;
    }
    // Two limbs and a carry of 1 total at most 2^33-1, so the final carry can only be 1.
    if (carry != 0)
        sum.push_back (1);

    return BigUInt (std::move (sum));
}

BigUInt BigUInt::multiplied (const BigUInt& other) const
{
    const auto n = digits.size();
    const auto m = other.digits.size();
    std::vector<std::uint32_t> product (n + m, 0);

    for (std::size_t i = 0; i < n; ++i)
    {
        std::uint64_t carry = 0;
        const std::uint64_t a = digits[i];
        for (std::size_t j = 0; j < m; ++j)
        {
            // (2^32-1)^2 + 2 (2^32-1) is exactly 2^64-1: no overflow.
            const auto t = a * other.digits[j] + product[i + j] + carry;
            product[i + j] = static_cast<std::uint32_t> (t);
            carry = t >> 32;
        }
        // Plain assignment is enough: earlier rows reached index i + m - 1 at most, so this limb
        // is still 0.
        product[i + m] = static_cast<std::uint32_t> (carry);
    }

    return BigUInt (std::move (product));
}

int BigUInt::compare (const BigUInt& other) const noexcept
{
    // More limbs means a larger number only because neither side has zero top limbs.
    if (digits.size() != other.digits.size())
        return digits.size() < other.digits.size() ? -1 : 1;

    for (auto i = digits.size(); i-- > 0;)
        if (digits[i] != other.digits[i])
            return digits[i] < other.digits[i] ? -1 : 1;

    return 0;
}
} // namespace tonvik
