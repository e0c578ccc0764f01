#include "Core/Bytes/SafeFileName.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
TEST (SafeFileName, ReplacesTrimsAndGuardsDeviceNames)
{
    const std::pair<std::string, std::string> cases[] = {
        { "a/b:c", "a_b_c" },
        { "Song?", "Song_" },
        { "x\\*\"<>|y", "x______y" },
        { "Take . . ", "Take" },
        { "Take   ", "Take" },
        { "Take\t \n", "Take" },
        { "con", "con_" },
        { "Con.txt", "Con_.txt" },
        { "lpt9.wav", "lpt9_.wav" },
        { "COM1", "COM1_" },
        { "COM0", "COM0" },
        { "COM10", "COM10" },
        { "nul.tar.gz", "nul.tar.gz" },
        { ".aux", ".aux" },
        { "Gr\xc3\xbc\xc3\x9f" "e.wav", "Gr\xc3\xbc\xc3\x9f" "e.wav" },
        // Nothing that path functions or the shell read as a place of their own.
        { "~", "_" },
        { "~x", "_x" },
        { "~/x", "__x" },
        { "~user/../etc", "_user_.._etc" },
        { "a~b", "a~b" },
        { ".", "fallback" },
        { "..", "fallback" },
        { "../..", ".._" },
        { "/", "_" },
        { ".hidden", ".hidden" },
        { "e\x01\x1f\x7f.wav", "e___.wav" },
        { "bad\xff\xc3(.wav", "bad__(.wav" },
        { "over\xc0\xaflong", "over__long" },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ (safeFileName (name, "fallback"), safe) << name;
}

TEST (SafeFileName, LongNamesAreCutKeepingTheirExtension)
{
    const std::string umlauts = [] { std::string u; for (int i = 0; i < 100; ++i) u += "\xc3\xbc"; return u; }();
    struct Case
    {
        std::string name;
        std::string safe;
    };
    const Case cases[] = {
        { std::string (maximumSafeFileNameBytes, 'a'), std::string (maximumSafeFileNameBytes, 'a') },
        { std::string (maximumSafeFileNameBytes + 1, 'a'), std::string (maximumSafeFileNameBytes, 'a') },
        { std::string (300, 'b') + ".wav", std::string (maximumSafeFileNameBytes - 4, 'b') + ".wav" },
        // A character is never split: the cut steps back to the last whole one.
        { "x" + umlauts + ".mid", "x" + umlauts.substr (0, 154) + ".mid" },
        // A cut that ends in blanks drops them, as any name's end does.
        { std::string (150, 'c') + "          " + std::string (50, 'd'), std::string (150, 'c') },
        // A long tail after the last dot is no extension.
        { std::string (150, 'e') + "." + std::string (50, 'f'), std::string (150, 'e') + "." + std::string (9, 'f') },
    };
    for (const auto& [name, safe] : cases)
    {
        const auto result = safeFileName (name, "fallback");
        EXPECT_EQ (result, safe) << name;
        EXPECT_LE (result.size(), maximumSafeFileNameBytes);
    }
}

TEST (SafeFileName, NothingLeftGivesTheFallbackAsItIs)
{
    for (const std::string name : { "", " . . ", "...", "   " })
        EXPECT_EQ (safeFileName (name, "CON?"), "CON?") << '"' << name << '"';
}
} // namespace
} // namespace tonvik
