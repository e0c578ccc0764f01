/*
 * Checks that foreignNameWord returns the first marker word found in a name, or an empty text.
 */
#include "Core/Conversion/ForeignNameWord.h"

#include <gtest/gtest.h>

TEST (ForeignNameWord, TheFirstWholeMarkerWordDecides)
{
    struct Case
    {
        const char* text;
        const char* word;
    };
    // The place in the text decides, not a rank among the markers, and the order within "new
    // project" matters.
    const Case cases[] {
        { "My Remake 2", "remake" },
        { "NewProject", "new project" }, // the splitter cuts at the change to upper case
        { "Test of new project", "test" },
        { "new project test", "new project" },
        { "Vorlagen", "" }, // whole words only
        { "Sunset ft. Mira", "ft" },
        { "Drum_Pack_03", "pack" },
        { "new", "" },
        { "project new", "" },
        { "", "" },
    };
    for (const auto& c : cases)
        EXPECT_EQ (tonvik::foreignNameWord (c.text), c.word) << c.text;
}
