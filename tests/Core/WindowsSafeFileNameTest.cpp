/*
 * Checks how names are made usable on Windows: forbidden characters are replaced, trailing blanks
 * and dots are cut, and device names are broken up.
 */
#include "Core/WindowsSafeFileName.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
TEST (WindowsSafeFileName, ReplacesTrimsAndGuardsDeviceNames)
{
    // The underscore goes before the extension, since Windows reserves con.txt as well as con.
    // COM0 and COM10 are not on the guarded list and stay unchanged.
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
        { "Gr\xc3\xbc\xc3\x9f" "e\x01.wav", "Gr\xc3\xbc\xc3\x9f" "e\x01.wav" },
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ (windowsSafeFileName (name, "fallback"), safe) << name;
}

TEST (WindowsSafeFileName, NothingLeftGivesTheFallbackAsItIs)
{
    // The fallback would itself need changes, which proves it is returned unprocessed.
    for (const std::string name : { "", " . . ", "...", "   " })
        EXPECT_EQ (windowsSafeFileName (name, "CON?"), "CON?") << '"' << name << '"';
}
} // namespace
} // namespace tonvik
