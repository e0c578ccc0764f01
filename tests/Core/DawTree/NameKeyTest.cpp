#include "Core/DawTree/NameKey.h"

#include <gtest/gtest.h>

#include <string>

namespace tonvik
{
namespace
{
// Keys made at run time read whole words; those made at compile time go byte by byte. Both
// must agree for every length, or a name would never find its rule.
TEST (NameKey, RunTimeKeysEqualCompileTimeKeys)
{
    static constexpr std::string_view names[] = { "", "a", "id", "key", "name", "track", "Points", "Channel", "ClipSlot",
                                                   "Timeline", "RealPoint", "TempoAutomation", "TimeSignatureAutomation",
                                                   std::string_view ("a\0b", 3), "\xff\x80\x01" };
    static constexpr NameKey compiled[] = { nameKey (names[0]),  nameKey (names[1]),  nameKey (names[2]),  nameKey (names[3]),
                                            nameKey (names[4]),  nameKey (names[5]),  nameKey (names[6]),  nameKey (names[7]),
                                            nameKey (names[8]),  nameKey (names[9]),  nameKey (names[10]), nameKey (names[11]),
                                            nameKey (names[12]), nameKey (names[13]), nameKey (names[14]) };

    for (std::size_t i = 0; i < std::size (names); ++i)
    {
        // A copy, so that the bytes around the name are not those of the literal.
        const std::string copy (names[i]);
        const auto key = nameKey (copy);
        EXPECT_EQ (key.head, compiled[i].head) << i;
        EXPECT_EQ (key.size, compiled[i].size) << i;
        EXPECT_TRUE (sameName (key, copy, compiled[i], names[i])) << i;
    }

    // Names alike in their first eight bytes differ by the rest.
    EXPECT_FALSE (sameName (nameKey ("TimeSignaturePoint"), "TimeSignaturePoint", nameKey ("TimeSignaturePoinx"),
                            "TimeSignaturePoinx"));
}
} // namespace
} // namespace tonvik
