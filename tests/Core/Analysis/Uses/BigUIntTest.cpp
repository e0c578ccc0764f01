/*
 * Checks unsigned arithmetic on numbers held as 32-bit limbs, lowest limb first. The sums and
 * products sit near limb borders, where a carry is easily lost, and results are compared as limb
 * lists, so a wrong length shows as well as a wrong digit. Zero is one limb of 0 and high zero
 * limbs are dropped, which is what lets a comparison start with the length.
 */
#include "Core/Analysis/Uses/BigUInt.h"

#include <gtest/gtest.h>

using namespace tonvik;
using Limbs = std::vector<std::uint32_t>;

TEST (BigUInt, CarriesAcrossLimbs)
{
    constexpr std::uint64_t max32 = 4294967295u;
    constexpr std::uint64_t max64 = 18446744073709551615u;

    struct Case
    {
        const char* what;
        BigUInt result;
        Limbs limbs;
    };

    const Case cases[] = {
        { "2^32-1 + 1", BigUInt (max32).added (BigUInt (1)), { 0, 1 } },
        { "2^64-1 + 1", BigUInt (max64).added (BigUInt (1)), { 0, 0, 1 } },
        { "(2^32-1)^2", BigUInt (max32).multiplied (BigUInt (max32)), { 1, 4294967294u } },
        { "(2^64-1)^2", BigUInt (max64).multiplied (BigUInt (max64)), { 1, 0, 4294967294u, 4294967295u } },
        { "0 * (2^64-1)", BigUInt (0).multiplied (BigUInt (max64)), { 0 } },
        { "(2^64-1) * 0", BigUInt (max64).multiplied (BigUInt (0)), { 0 } },
        { "0 + 0", BigUInt (0).added (BigUInt (0)), { 0 } },
        { "2^32 built from 64 bits", BigUInt (std::uint64_t { 1 } << 32), { 0, 1 } },
        { "top zero limbs dropped", BigUInt (Limbs { 7, 0, 0 }), { 7 } },
        { "no limbs is zero", BigUInt (Limbs {}), { 0 } },
    };

    for (const auto& c : cases)
        EXPECT_EQ (c.result.limbs(), c.limbs) << c.what;
}

TEST (BigUInt, ProductsOfSeveralLimbsAreExact)
{
    // (2^96 - 1) * (2^64 + 3) = 2^160 + 3*2^96 - 2^64 - 3
    const BigUInt a (Limbs { 0xffffffffu, 0xffffffffu, 0xffffffffu });
    const BigUInt b (Limbs { 3, 0, 1 });
    // The -3 leaves 0xfffffffd in limb 0 and borrows upwards: limb 2 becomes 0 - 1 - 1 =
    // 0xfffffffe with a further borrow, and limb 3 becomes 3 - 1 = 2.
    EXPECT_EQ (a.multiplied (b).limbs(), (Limbs { 0xfffffffdu, 0xffffffffu, 0xfffffffeu, 2, 0, 1 }));
    EXPECT_EQ (a.multiplied (b), b.multiplied (a));
}

TEST (BigUInt, ComparesByLengthThenFromTheTop)
{
    const BigUInt twoTo32 (Limbs { 0, 1 });
    EXPECT_EQ (BigUInt (5).compare (twoTo32), -1);
    EXPECT_EQ (twoTo32.compare (BigUInt (5)), 1);
    EXPECT_EQ (BigUInt (123456789012345ull).compare (BigUInt (123456789012345ull)), 0);
    // The low limbs 9 and 1 would give the opposite answer; the top limbs 2 and 3 decide.
    EXPECT_EQ (BigUInt (Limbs { 9, 2 }).compare (BigUInt (Limbs { 1, 3 })), -1);
    EXPECT_EQ (BigUInt (Limbs { 2, 3 }).compare (BigUInt (Limbs { 1, 3 })), 1);
    EXPECT_EQ (BigUInt (Limbs { 4, 0 }).compare (BigUInt (4)), 0);
}
