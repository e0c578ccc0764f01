/*
 * Checks the conversion of Windows-1252 bytes to UTF-8.
 */
#include "Core/Text/Cp1252.h"

#include <gtest/gtest.h>

namespace
{
std::string of (std::initializer_list<std::uint8_t> bytes)
{
    const std::vector<std::uint8_t> list (bytes);
    return tonvik::cp1252ToUtf8 (list.data(), list.size());
}

TEST (Cp1252, EveryByteBecomesOneCharacter)
{
    // The literal is split because B would otherwise be read as another hex digit of the escape.
    EXPECT_EQ (of ({ 0x41, 0x80, 0x42 }), "A\xE2\x82\xAC" "B");
    EXPECT_EQ (of ({ 0xE9 }), "\xC3\xA9");
    EXPECT_EQ (of ({ 0xA0 }), "\xC2\xA0");
    EXPECT_EQ (of ({ 0x99, 0x9F }), "\xE2\x84\xA2\xC5\xB8");
    // Windows-1252 assigns no character to these five bytes; each becomes U+FFFD.
    for (const std::uint8_t undefined : { 0x81, 0x8D, 0x8F, 0x90, 0x9D })
        EXPECT_EQ (of ({ undefined }), "\xEF\xBF\xBD") << int (undefined);
    EXPECT_EQ (of ({ 0x41, 0x00, 0x42 }), std::string ("A\0B", 3));
    EXPECT_EQ (tonvik::cp1252ToUtf8 (nullptr, 0), "");
}
} // namespace
