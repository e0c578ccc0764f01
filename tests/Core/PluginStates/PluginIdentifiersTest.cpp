/*
 * Checks two kinds of identifier work: Audio Unit codes turned into a 32-digit GUID text and back,
 * and a 16-byte VST3 class id found again from two 32-bit hashes and the plugin's name. The hash
 * functions are first held against sums worked out in the test itself. The recovery tests then
 * build a known id, hash it with those functions, print the hashes as hex text and expect the id's
 * own hex back. Texts that are no hash, and hashes that fit two different ids, must give no id at
 * all.
 */
#include "Core/PluginStates/Vst3ClassIdRecovery.h"
#include "Core/PluginIds/StudioOneAuPluginId.h"

#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

// Digits come without leading zeros, so 0x1234 gives "1234"; the buffer holds the longest case,
// eight digits and the end mark.
std::string hex8 (std::uint32_t value, bool upper = true)
{
    char text[9];
    std::snprintf (text, sizeof text, upper ? "%X" : "%x", value);
    return text;
}

std::string hexOf (const Vst3ClassIdBytes& id)
{
    std::string text;
    for (const auto b : id)
    {
        char pair[3];
        std::snprintf (pair, sizeof pair, "%02X", b);
        text += pair;
    }
    return text;
}

TEST (PluginIdentifiers, AudioUnitGuids)
{
    // The type stays 61756D75, the subtype 61626364 has its halves swapped to 63646162, and the
    // maker 5778797A is fully reversed to 7A797857. The last eight digits depend on none of the
    // three codes.
    EXPECT_EQ (studioOneAuGuid (fourCc ("aumu"), fourCc ("abcd"), fourCc ("Wxyz")), "61756D75636461627A79785742414C4B");
    EXPECT_EQ (studioOneAuGuid (fourCc ("aumu"), 0x61620064, fourCc ("Wxyz")), std::nullopt) << "a zero byte";
    EXPECT_EQ (studioOneAuGuid (fourCc ("aumu"), fourCc ("abcd"), 0x7F787957), std::nullopt) << "byte 127";

    // The second set takes a space (0x20) and "~" (0x7E), the two ends of printable ASCII, through
    // both directions.
    for (const auto& [type, subtype, maker] : { std::tuple { "aumu", "abcd", "Wxyz" }, std::tuple { "aufx", " ~!}", "Ma k" } })
    {
        const auto guid = studioOneAuGuid (fourCc (type), fourCc (subtype), fourCc (maker));
        ASSERT_TRUE (guid);
        EXPECT_EQ (studioOneAuPluginId (*guid), "au:" + std::string (type) + ":" + subtype + ":" + maker);
    }
}

TEST (PluginIdentifiers, ClassIdHashes)
{
    // The last byte is 0x80 because the byte hash adds signed bytes: it counts as -128, where an
    // unsigned reading would add 128 and give another hash.
    Vst3ClassIdBytes id {};
    for (int i = 0; i < 16; ++i)
        id[static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (i == 15 ? 0x80 : i);
    // Worked out by hand from the definitions: the words 00010203, 04050607, 08090A0B, 0C0D0E80.
    EXPECT_EQ (classIdWordHash (id), std::uint32_t ((((0x00010203u * 31) + 0x04050607u) * 31 + 0x08090A0Bu) * 31 + 0x0C0D0E80u));
    std::uint32_t stored = 0, guid = 0;
    for (int i = 0; i < 16; ++i)
        stored = stored * 31 + std::uint32_t (std::int32_t (std::int8_t (id[static_cast<std::size_t> (i)])));
    // The order in which a GUID lies in memory on little-endian machines: the first four bytes
    // reversed, the next two pairs swapped, the last eight unchanged.
    for (const int i : { 3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15 })
        guid = guid * 31 + std::uint32_t (std::int32_t (std::int8_t (id[static_cast<std::size_t> (i)])));
    EXPECT_EQ (classIdByteHash (id, false), stored);
    EXPECT_EQ (classIdByteHash (id, true), guid);
    // Without this, a flag that changed nothing could go unnoticed.
    EXPECT_NE (stored, guid);
}

// Fills the 16 bytes as 3 for "VST", 4 for the id and up to 9 for the name. The id must have at
// least four characters, and the name must already be in lower case, as it is copied unchanged.
Vst3ClassIdBytes wrappedVst2 (std::string_view vst2Id, std::string_view lowerName)
{
    Vst3ClassIdBytes id {};
    id[0] = 'V';
    id[1] = 'S';
    id[2] = 'T';
    for (std::size_t i = 0; i < 4; ++i)
        id[3 + i] = static_cast<std::uint8_t> (vst2Id[i]);
    for (std::size_t i = 0; i < 9 && i < lowerName.size(); ++i)
        id[7 + i] = static_cast<std::uint8_t> (lowerName[i]);
    return id;
}

TEST (PluginIdentifiers, RecoversAWrappedVst2Id)
{
    const auto id = wrappedVst2 ("SyOn", "synth one");
    const auto word = hex8 (classIdWordHash (id));
    // Recovery is not told which byte order was hashed, so it must find the id from either.
    for (const bool guidOrder : { false, true })
    {
        const auto byte = hex8 (classIdByteHash (id, guidOrder), false);
        EXPECT_EQ (recoverVst3ClassId (byte, word, "Synth One"), hexOf (id)) << guidOrder;
        EXPECT_EQ (recoverVst3ClassId (byte, word, "SYNTH ONE and more"), hexOf (id)) << "nine bytes, any letter case";
    }

    const auto shortName = wrappedVst2 ("Ab1~", "pad");
    EXPECT_EQ (recoverVst3ClassId (hex8 (classIdByteHash (shortName, false)), hex8 (classIdWordHash (shortName)), "Pad"),
               hexOf (shortName)) << "missing characters are zero bytes";
}

TEST (PluginIdentifiers, RecoversAJuceBuiltId)
{
    const Vst3ClassIdBytes id { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'T', 'v', 'k', '3', 'M', 'a', 'n', 'u' };
    const auto word = hex8 (classIdWordHash (id));
    for (const bool guidOrder : { false, true })
        EXPECT_EQ (recoverVst3ClassId (hex8 (classIdByteHash (id, guidOrder)), word, "Any Name"), hexOf (id)) << guidOrder;
}

TEST (PluginIdentifiers, RecoveryRefusesBadTextsAndAmbiguity)
{
    // Only the first pair has two texts of one to eight hex digits, so its refusal must come from
    // finding no id.
    for (const auto& [byte, word] : { std::pair { "1234", "0" }, std::pair { "1234", "123456789" },
                                      std::pair { "", "1234" }, std::pair { "12g4", "1234" }, std::pair { "1234", "" },
                                      std::pair { "123456789", "1234" } })
        EXPECT_EQ (recoverVst3ClassId (byte, word, "Synth One"), std::nullopt) << byte << " " << word;

    // A JUCE-built id and a wrapped VST2 id share both hashes: the VST2 id and the five name
    // bytes after "coll" were found by a search over them for exactly this.
    const Vst3ClassIdBytes juceBuilt { 0xAB, 0xCD, 0xEF, 0x01, 0x91, 0x82, 0xFA, 0xEB, 'A', 'b', 'c', 'd', 'w', 'x', 'y', 'z' };
    const std::string name = "coll" "\xC5" ";" "\x02" "\x85" "s";
    const auto wrapped = wrappedVst2 ("1?.=", name);
    // The collision has to be real, or the refusal below would prove nothing. The wrapped id may
    // meet the byte hash in either order.
    ASSERT_EQ (classIdWordHash (wrapped), classIdWordHash (juceBuilt));
    ASSERT_TRUE (classIdByteHash (wrapped, false) == classIdByteHash (juceBuilt, false)
                 || classIdByteHash (wrapped, true) == classIdByteHash (juceBuilt, false));
    EXPECT_EQ (recoverVst3ClassId (hex8 (classIdByteHash (juceBuilt, false)), hex8 (classIdWordHash (juceBuilt)), name),
               std::nullopt);
    EXPECT_EQ (recoverVst3ClassId (hex8 (classIdByteHash (juceBuilt, false)), hex8 (classIdWordHash (juceBuilt)), "Other"),
               hexOf (juceBuilt)) << "alone it is found";
}
} // namespace
