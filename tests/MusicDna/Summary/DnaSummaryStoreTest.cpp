/*
 * Tests the file that keeps the last description: the key made from a filter, saving and loading
 * one entry, the time format, and files that are damaged or incomplete. An entry is found again
 * only for the same filter and language. Tests that compare times put the process into a known
 * time zone first, because the written text carries the local offset.
 */
#include "MusicDna/Summary/DnaSummaryShown.h"
#include "MusicDna/Summary/DnaSummaryStore.h"

#include "Support/LocalTimeIsUtc.h"
#include "Support/TestSupport.h"

#include <gtest/gtest.h>

namespace
{
struct TempFolder
{
    juce::File folder { juce::String (tonvik::test::freshFolder ("dna-store").string()) };
    juce::File store() const { return folder.getChildFile ("dna_summary.json"); }
};

DnaSummaryStore::Entry entryFor (const DnaFilter& filter)
{
    DnaSummaryStore::Entry entry;
    entry.filter = DnaSummaryStore::filterKey (filter);
    entry.language = "en";
    entry.mode = "next_idea";
    // JUCE counts months from 0, so 2 is March, and the final false makes the fields UTC.
    entry.written = juce::Time (2026, 2, 5, 14, 2, 11, 123, false);
    entry.text.headline = "Head";
    // The blanks around "one" show that saving and loading do not trim the text.
    entry.text.paragraphs = { " one ", "two", "three" };
    entry.text.why = { "a", "b", "c" };
    return entry;
}
} // namespace

TEST (DnaSummaryStore, FilterKeys)
{
    DnaFilter all;
    EXPECT_EQ (DnaSummaryStore::filterKey (all), "folder:|all");

    DnaFilter some;
    some.daws = { "B", "A" };
    some.favoritesOnly = true;
    some.fromYear = 2015;
    some.toYear = 2020;
    // The parts are sorted, so the order in which the user picked programs or folders does not
    // change the key. An empty folder list still leaves "folder:", and an open end of the year
    // range stays blank.
    EXPECT_EQ (DnaSummaryStore::filterKey (some), "daw:A|daw:B|folder:|favorites|years:2015-2020");

    DnaFilter bounds;
    bounds.folders = { "/m/z", "/m/a" };
    bounds.fromYear = 2012;
    EXPECT_EQ (DnaSummaryStore::filterKey (bounds), "folder:/m/a|folder:/m/z|all|years:2012-");
    bounds.fromYear.reset();
    bounds.toYear = 2019;
    EXPECT_TRUE (DnaSummaryStore::filterKey (bounds).endsWith ("|years:-2019"));
}

TEST (DnaSummaryStore, SavesOneEntryInMemberOrder)
{
    tonvik::test::LocalTimeIsUtc utc;
    TempFolder temp;
    DnaFilter a, b;
    b.favoritesOnly = true;

    ASSERT_TRUE (DnaSummaryStore::save (temp.store(), entryFor (a)));
    const auto json = temp.store().loadFileAsString();
    EXPECT_FALSE (json.containsChar ('\r'));
    const char* const order[] { "\"filter\"", "\"language\"", "\"mode\"", "\"written\"", "\"headline\"", "\"paragraphs\"", "\"why\"" };
    // Each name has to start after the one before it, and -1 lets the first one start anywhere.
    int last = -1;
    for (const auto* member : order)
    {
        const auto at = json.indexOf (member);
        EXPECT_GT (at, last) << member;
        last = at;
    }
    EXPECT_TRUE (json.contains ("\"2026-03-05T14:02:11.123Z\""));

    const auto loaded = DnaSummaryStore::loadMatching (temp.store(), a, "en");
    ASSERT_TRUE (loaded);
    EXPECT_EQ (loaded->text.paragraphs[0], " one ");
    EXPECT_EQ (loaded->mode, "next_idea");
    EXPECT_EQ (loaded->written.toMilliseconds(), entryFor (a).written.toMilliseconds());
    EXPECT_FALSE (DnaSummaryStore::loadMatching (temp.store(), a, "de"));

    // Saving replaces the entry in the file, so the description for filter a is gone afterwards.
    ASSERT_TRUE (DnaSummaryStore::save (temp.store(), entryFor (b)));
    EXPECT_FALSE (DnaSummaryStore::loadMatching (temp.store(), a, "en"));
    EXPECT_TRUE (DnaSummaryStore::loadMatching (temp.store(), b, "en"));
    EXPECT_EQ (temp.folder.getNumberOfChildFiles (juce::File::findFilesAndDirectories, "*"), 1) << "no temporary file left";

    const auto shown = dnaStoredSummary (temp.store(), b);
    // The byline is not stored but put together from the entry's mode and its written date.
    EXPECT_EQ (shown.byline, "Next idea. Written by Tonvik's description service from the data you chose to send. 5 Mar 2026");
    // No entry matches this filter, and the result is an empty text, not an error.
    EXPECT_EQ (dnaStoredSummary (temp.store(), a).headline, "");
}

TEST (DnaSummaryStore, OffsetsInTheTimeText)
{
    // The guard puts the zone of the run back at the end.
    tonvik::test::LocalTimeIsUtc utc;
    const auto time = juce::Time (2026, 2, 5, 13, 2, 11, 123, false);
    EXPECT_EQ (DnaSummaryStore::timeText (time), "2026-03-05T13:02:11.123Z");
    // In POSIX zone strings the sign is reversed: CET-1 lies one hour ahead of UTC, so 13:02
    // becomes 14:02+01:00. The C library needs tzset to take up the change.
    setenv ("TZ", "CET-1", 1);
    tzset();
    EXPECT_EQ (DnaSummaryStore::timeText (time), "2026-03-05T14:02:11.123+01:00");
}

TEST (DnaSummaryStore, DamagedOrOldFiles)
{
    TempFolder temp;
    EXPECT_FALSE (DnaSummaryStore::load (temp.store()));

    // A file counts as readable when it parses and has a language and a headline. Paragraphs of
    // the wrong type become an empty list, and a missing mode is read as "overview".
    const std::pair<const char*, bool> cases[] {
        { "{\"filter\":\"folder:|all\",\"language\":\"en\",\"headline\":\"H\"", false },
        { "", false },
        { "{\"language\":\"en\",\"headline\":\"\"}", false },
        { "{\"language\":\"\",\"headline\":\"H\"}", false },
        { "{\"language\":\"en\",\"headline\":\"H\",\"paragraphs\":\"x\"}", true },
    };
    for (const auto& [body, readable] : cases)
    {
        temp.store().replaceWithText (body);
        const auto entry = DnaSummaryStore::load (temp.store());
        ASSERT_EQ (entry.has_value(), readable) << body;
        if (entry)
        {
            EXPECT_EQ (entry->mode, "overview");
            EXPECT_TRUE (entry->text.paragraphs.isEmpty());
        }
    }
}
