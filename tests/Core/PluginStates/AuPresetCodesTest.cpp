/*
 * Checks that three unsigned 32-bit codes are found by their keys in a property-list text, and
 * what happens when one is malformed, missing or doubled. codes() folds the return value and the
 * three outputs into one string, so a table row can state the whole outcome.
 */
#include "Core/PluginStates/AuPresetCodes.h"

#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

std::string codes (std::string_view xml)
{
    // A refused text must leave these starting values alone: a type of 7 stored before the refusal
    // would show as "refused 7 2 3".
    std::uint32_t type = 1, subtype = 2, manufacturer = 3;
    if (! readAuPluginCodes (xml, type, subtype, manufacturer))
        return "refused " + std::to_string (type) + " " + std::to_string (subtype) + " " + std::to_string (manufacturer);
    return std::to_string (type) + " " + std::to_string (subtype) + " " + std::to_string (manufacturer);
}

// The value is pasted in as it is, so a case can break the element or add a second key after it.
std::string withType (std::string_view typeValue)
{
    return "<dict><key>manufacturer</key><integer>3</integer><key>subtype</key><integer>2</integer>"
           "<key>type</key>" + std::string (typeValue) + "</dict>";
}

TEST (AuPresetCodes, ReadsTheThreeIntegers)
{
    EXPECT_EQ (codes (auPresetXml (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz"))),
               std::to_string (fourCc ("aumu")) + " " + std::to_string (fourCc ("abcd")) + " " + std::to_string (fourCc ("Wxyz")));
    // The first character lands in the highest byte: 0x61, 0x75, 0x6D, 0x75 make 0x61756D75.
    EXPECT_EQ (fourCc ("aumu"), 1635085685u);

    struct Case
    {
        const char* what;
        std::string xml;
        const char* result;
    };
    // 4294967295 is the largest value that fits; 2^32 must be refused and not wrap to 0. Leading
    // zeros do not count towards the size.
    const Case cases[] = {
        { "largest", withType ("<integer>4294967295</integer>"), "4294967295 2 3" },
        { "leading zeros", withType ("<integer>0000000000007</integer>"), "7 2 3" },
        { "2^32", withType ("<integer>4294967296</integer>"), "refused 1 2 3" },
        { "blank before the digits", withType ("<integer> 7</integer>"), "refused 1 2 3" },
        { "sign", withType ("<integer>+7</integer>"), "refused 1 2 3" },
        { "empty", withType ("<integer></integer>"), "refused 1 2 3" },
        { "unclosed", withType ("<integer>7"), "refused 1 2 3" },
        { "no integer after the key", "<key>manufacturer</key><integer>3</integer><key>subtype</key><integer>2</integer>"
                                      "<key>type</key><string>x</string>", "refused 1 2 3" },
        { "type twice", withType ("<integer>7</integer><key>type</key><integer>8</integer>"), "refused 1 2 3" },
        { "no manufacturer", "<key>subtype</key><integer>2</integer><key>type</key><integer>7</integer>", "refused 1 2 3" },
        { "the next integer counts, whoever's it is",
          "<key>type</key><string>aumu</string><key>version</key><integer>9</integer>"
          "<key>subtype</key><integer>2</integer><key>manufacturer</key><integer>3</integer>", "9 2 3" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (codes (c.xml), c.result) << c.what;
}
} // namespace
