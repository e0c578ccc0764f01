/*
 * Two table-driven checks pin the path from marker names to a song's section order. sectionOf
 * reduces a single name to a section word, or to an empty string when the name doesn't fit, and
 * sequenceOf orders the positioned markers and joins their sections into a sequence with two
 * flags. The second table relies on the name rules of the first.
 */
#include "MusicDna/DnaSections.h"

#include <gtest/gtest.h>

using namespace DnaSections;

TEST (DnaSections, MarkerNamesMapToSectionsByTheirWholeWord)
{
    struct Case
    {
        const char* name;
        const char* section;
    };
    // A number before or after the word is tolerated, so "02 - Chorus" and "Chorus 2" both give
    // "chorus". An extra letter or word empties the result, as in "Verse 1b" and "Pre-Chorus".
    const Case cases[] {
        { "Chorus 2", "chorus" }, { "CHORUS", "chorus" },  { "02 - Chorus", "chorus" }, { "[Drop]", "drop" },
        { "Intro:", "intro" },    { "Ende", "outro" },     { "End", "outro" },         { "Strophe", "verse" },
        { "1. Drop", "drop" },    { "Build Up", "build" }, { "build-up", "build" },    { "Riser", "build" },
        { "Hook", "chorus" },     { "Breakdown", "break" },
        { "Chorus A", "" },       { "Pre-Chorus", "" },    { "Verse 1b", "" },         { "Refrains", "" },
        { "---", "" },            { "1.", "" },            { "", "" },                 { "Intr\xc3\xb6", "" },
        { "\xc2\xa0Intro", "" }, // a no-break space is no ASCII blank
    };
    for (const auto& c : cases)
        EXPECT_EQ (sectionOf (c.name), c.section) << c.name;
}

TEST (DnaSections, TheSequenceFollowsThePositions)
{
    using Sections = std::vector<std::string>;
    struct Case
    {
        const char* what;
        std::vector<Marker> markers;
        Sequence sequence;
    };
    // The first flag tells that some marker has a section, the second that two different sections
    // share a position, which leaves the list empty. In the last case the Solo at 0 sets the
    // separating flag and the repeated Chorus at 0 doesn't clear it, so the Chorus at 16 is listed
    // again.
    const Case cases[] {
        { "no markers", {}, { false, false, {} } },
        { "two sections at one position conflict", { { 0, "Intro" }, { 0, "Chorus" } }, { true, true, {} } },
        { "one section twice at one position", { { 0, "Intro" }, { 0, "Intro" } }, { true, false, { "intro" } } },
        { "out of order", { { 64, "Outro" }, { 0, "Intro" } }, { true, false, { "intro", "outro" } } },
        { "a marker without a section keeps equal neighbours apart",
          { { 0, "Verse" }, { 16, "Solo" }, { 32, "Verse" } }, { true, false, { "verse", "verse" } } },
        { "equal neighbours collapse", { { 0, "Verse" }, { 16, "Verse 2" } }, { true, false, { "verse" } } },
        { "only other markers", { { 0, "Bookmark" } }, { false, false, {} } },
        // A marker seen at a known position leaves the flag set by the nameless one before it.
        { "a repeated position keeps the flag", { { 0, "Chorus" }, { 0, "Solo" }, { 0, "Chorus" }, { 16, "Chorus" } },
          { true, false, Sections { "chorus", "chorus" } } },
    };
    for (const auto& c : cases)
        EXPECT_EQ (sequenceOf (c.markers), c.sequence) << c.what;
}
