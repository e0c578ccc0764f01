/*
 * Runs two tables through safeEntryFileName, one of archive entry names that yield a last path
 * component and one of names that yield nullopt. Both slash and backslash separate components, and
 * leading folders, even "..", are simply dropped. The name itself is appended to each failure
 * message, so a failing row can be found.
 */
#include "Core/Bytes/SafeEntryFileName.h"

#include <gtest/gtest.h>

namespace tonvik
{
namespace
{
TEST (SafeEntryFileName, GivesTheLastComponentOfCleanNames)
{
    // "..." and " space " come back unchanged: only the exact components "." and ".." are refused,
    // and nothing is trimmed.
    const std::pair<std::string, std::string> cases[] = {
        { "kick.wav", "kick.wav" },
        { "Samples/Drums/kick.wav", "kick.wav" },
        { "Samples\\Drums\\snare.wav", "snare.wav" },
        { "mixed/sep\\arators/hat.aif", "hat.aif" },
        { "../../outside.wav", "outside.wav" },
        { "/absolute/bass.flac", "bass.flac" },
        { "Gr\xc3\xbc\xc3\x9f" "e/\xe6\xa5\xbd\xe5\x99\xa8 \xf0\x9f\x8e\xb9.wav", "\xe6\xa5\xbd\xe5\x99\xa8 \xf0\x9f\x8e\xb9.wav" },
        { "...", "..." },
        { ".hidden", ".hidden" },
        { " space ", " space " },
        { "\xc2\x85next line.wav", "\xc2\x85next line.wav" }, // only controls below U+0020 and U+007F are refused
    };
    for (const auto& [name, component] : cases)
        EXPECT_EQ (safeEntryFileName (name), component) << name;
}

TEST (SafeEntryFileName, RefusesWhatCannotBeAFileName)
{
    // The NUL case passes its length, 3 + 1 + 4 = 8, because a plain literal would end at the NUL
    // and test "nul" instead.
    const std::string cases[] = {
        "",
        "Samples/",
        "Samples\\",
        ".",
        "..",
        "Samples/..",
        "Samples\\.",
        std::string ("tab\there.wav"),
        std::string ("del\x7f.wav"),
        std::string ("nul\0.wav", 8),
        "new\nline/ok.wav",                 // a control character anywhere in the name
        "over\xc0\xaflong.wav",             // "/" written in two bytes
        "over\xe0\x80\xaflong.wav",         // and in three
        "over\xf0\x80\x80\xaflong.wav",     // and in four
        "surrogate\xed\xa0\x80.wav",        // U+D800
        "too big\xf4\x90\x80\x80.wav",      // U+110000
        "lead\xf5\x80\x80\x80.wav",
        "lone\x80.wav",
        "cut\xe6\xa5",
        "cut\xc3",
        "bad\xc3(continuation.wav",
    };
    for (const auto& name : cases)
        EXPECT_EQ (safeEntryFileName (name), std::nullopt) << name;
}
} // namespace
} // namespace tonvik
