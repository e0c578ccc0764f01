/*
 * Checks two ways of writing bytes as text, standard Base64 and JUCE's memory-block form, and then
 * a test for audio inputs that reads a saved layout in the second form. The layouts are built as
 * plain bytes, altered one detail at a time and encoded by juceText(), so each refusal can be
 * traced to that detail.
 */
#include "Core/PluginStates/Base64Text.h"

#include "Core/PluginIds/ExportPluginState.h"
#include "PluginStateFixtures.h"

#include <gtest/gtest.h>

namespace
{
using namespace tonvik;
using namespace tonvik::test;

TEST (Base64Text, StandardTexts)
{
    struct Case
    {
        const char* text;
        const char* bytes; // nullptr: refused
    };
    // Padding may be missing or short, and blanks are skipped. A single leftover character is
    // refused because its 6 bits do not fill a byte, and nothing may follow the padding.
    const Case cases[] = {
        { "TWFu", "Man" },
        { "TWE", "Ma" },
        { "TWE=", "Ma" },
        { "TW==", "M" },
        { "TW=", "M" },
        { " T W\tF\nu\r", "Man" },
        { "TWFuTWE=", "ManMa" },
        { "", "" },
        { "T", nullptr },
        { "TWE=A", nullptr },
        { "TWFu=", nullptr },
        { "TW===", nullptr },
        { "TWE==", nullptr },
        { "TWFuT", nullptr },
        { "TW-u", nullptr },
        { "TW_u", nullptr },
    };
    for (const auto& c : cases)
    {
        // The old content shows that a decoded text replaces what was there and that a refusal
        // empties it.
        Bytes out = bytesOf ("old");
        const bool ok = decodeBase64 (c.text, out, maxPluginStateBytes);
        EXPECT_EQ (ok, c.bytes != nullptr) << c.text;
        EXPECT_EQ (out, c.bytes != nullptr ? bytesOf (c.bytes) : Bytes {}) << c.text;
    }

    Bytes all (256);
    for (int i = 0; i < 256; ++i)
        all[static_cast<std::size_t> (i)] = static_cast<std::uint8_t> (i);
    std::string text;
    appendBase64 (text, all.data(), all.size());
    Bytes back;
    ASSERT_TRUE (decodeBase64 (text, back, maxPluginStateBytes));
    EXPECT_EQ (back, all);
    // appendBase64 adds to the text it is given, so the earlier result has to go first.
    text.clear();
    appendBase64 (text, all.data(), 2);
    EXPECT_EQ (text, "AAE=");
}

TEST (Base64Text, StandardOutputLimit)
{
    // The limit holds whether the text ends in a full group or in a short tail.
    struct Case
    {
        const char* text;
        std::size_t maxBytes;
        bool ok;
    };
    // "TWFu" gives 3 bytes, the tail "TQ==" one more and "TWE" two more; each text is tried at its
    // exact size and at one byte less.
    const Case cases[] = {
        { "TWFu", 3, true }, { "TWFu", 2, false }, { "TWFuTQ==", 4, true }, { "TWFuTQ==", 3, false },
        { "TWFuTWE", 5, true }, { "TWFuTWE", 4, false },
    };
    for (const auto& c : cases)
    {
        Bytes out;
        EXPECT_EQ (decodeBase64 (c.text, out, c.maxBytes), c.ok) << c.text << " within " << c.maxBytes;
        if (! c.ok)
        {
            EXPECT_TRUE (out.empty()) << c.text;
        }
    }
}

TEST (Base64Text, JuceMemoryBlocks)
{
    Bytes out;
    // 'A' stands for 1, so each one sets the lowest of its six bits: two of them set bits 0 and 6,
    // which is 65.
    ASSERT_TRUE (decodeJuceBase64 ("1.AA", out));
    EXPECT_EQ (out, Bytes { 65 }) << "bit 0 from the first character, bit 6 from the second";
    ASSERT_TRUE (decodeJuceBase64 ("3.AAAA", out));
    EXPECT_EQ (out, (Bytes { 0x41, 0x10, 0x04 }));

    // One byte needs exactly two characters. In "1.AD" the D stands for 4 and sets bit 8, outside
    // the byte. 33554433 is one more than the largest size.
    for (const char* refused : { "1.AD", "1.A", "1.AAA", "0.", "00000000001.AA", ".AA", "1AA", "1.A!", "x.AA",
                                 "33554433.A" })
        EXPECT_FALSE (decodeJuceBase64 (refused, out)) << refused;

    // The largest block: 32 MiB of zero bytes, ceil(8 * S / 6) characters.
    const std::string largest = std::to_string (maxPluginStateBytes) + "." + std::string ((8 * maxPluginStateBytes + 4) / 6, '.');
    ASSERT_TRUE (decodeJuceBase64 (largest, out));
    EXPECT_EQ (out.size(), maxPluginStateBytes);
}

/** A layout block as a JUCE memory-block text (six bits per character, least significant first). */
std::string juceText (const Bytes& block)
{
    constexpr std::string_view alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    std::string text = std::to_string (block.size()) + ".";
    const std::size_t bits = 8 * block.size();
    for (std::size_t start = 0; start < bits; start += 6)
    {
        int value = 0;
        // The last character may cover fewer than six bits; for one byte the second holds only
        // bits 6 and 7, and its other bits stay zero.
        for (int k = 0; k < 6 && start + static_cast<std::size_t> (k) < bits; ++k)
            if ((block[(start + static_cast<std::size_t> (k)) / 8] >> ((start + static_cast<std::size_t> (k)) % 8)) & 1)
                value |= 1 << k;
        text += alphabet[static_cast<std::size_t> (value)];
    }
    return text;
}

TEST (Base64Text, SavedBusLayouts)
{
    const auto block = [] (std::string_view tail)
    {
        // The length 18 is given because the literal contains zero bytes, at which a plain
        // conversion would stop.
        return bytesOf (std::string ("LAYOUT\0\0\1\1OUTPUTS\0", 18) + std::string (tail));
    };
    EXPECT_TRUE (layoutHasNoAudioInput (juceText (block ("\x02\x01stereo"))));

    auto twoLists = block ("");
    twoLists[9] = 2;
    auto otherHead = block ("");
    otherHead[8] = 2;
    auto cut = block ("");
    cut.resize (17); // the list name without its zero byte
    const struct
    {
        const char* what;
        Bytes layout;
    } refused[] = {
        { "INPUTS inside later data", block ("xxINPUTSxx") },
        { "OUTPUTS twice", block ("OUTPUTS") },
        { "two lists", twoLists },
        { "another head", otherHead },
        { "cut before the zero after OUTPUTS", cut },
    };
    // Whatever is not clearly a single list of outputs gives false, even where the word INPUTS
    // merely occurs in other data.
    for (const auto& c : refused)
        EXPECT_FALSE (layoutHasNoAudioInput (juceText (c.layout))) << c.what;
    EXPECT_FALSE (layoutHasNoAudioInput ("not a block"));
}
} // namespace
