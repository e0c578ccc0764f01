/*
 * Checks with small tables how a path is cut into tokens and how ASCII letters are lowered.
 */
#include "Core/Analysis/Names/AsciiLower.h"
#include "Core/Analysis/Names/FilenameTokens.h"

#include <gtest/gtest.h>

using namespace tonvik;

TEST (FilenameTokens, SplitsTheFileNamePart)
{
    struct Case
    {
        const char* path;
        std::vector<std::string> tokens;
        bool emptyName;
    };

    // A name of separators alone, "___", has no tokens but is not an empty name; a path that ends
    // in a slash of either kind is.
    const Case cases[] = {
        { "C:\\Samples\\Bass (Dm) [120].wav", { "Bass", "Dm", "120", "wav" }, false },
        { "/x/Loop 95 BPM.aif", { "Loop", "95", "BPM", "aif" }, false },
        { "Bass_Dm.wav", { "Bass", "Dm", "wav" }, false },
        { "a/b\\c-d__e", { "c", "d", "e" }, false },
        { "Fläche-Ü.wav", { "Fläche", "Ü", "wav" }, false },
        { "___", {}, false },
        { "loops/", {}, true },
        { "loops\\", {}, true },
        { "", {}, true },
    };

    for (const auto& c : cases)
        EXPECT_EQ (filenameTokens (c.path), (FilenameTokens { c.tokens, c.emptyName })) << c.path;
}

TEST (FilenameTokens, AsciiLowerTouchesOnlyAToZ)
{
    EXPECT_EQ (asciiLower ("Drums_120BPM.WAV"), "drums_120bpm.wav");
    // @, [, ` and { sit right beside the ASCII letter ranges, so a range off by one would change
    // them.
    EXPECT_EQ (asciiLower ("ÄÖÜ@[`{"), "ÄÖÜ@[`{");
    // The length is given because a plain literal would end at the zero byte.
    EXPECT_EQ (asciiLower (std::string ("A\0B", 3)), std::string ("a\0b", 3));
    EXPECT_EQ (asciiLower (""), "");
}
