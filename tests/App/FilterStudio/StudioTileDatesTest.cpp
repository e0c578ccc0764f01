/*
 * Dates tiles from their projects and then sorts them and sets the month headings, in two steps:
 * setStudioTileDate() fills one tile, prepareStudioDateTiles() orders the whole list. Both take
 * the direction and an active flag, and the tests pass the same direction to both. Projects are
 * made with a date from the file, a year set by hand or no date, and the results are compared as
 * "title | heading" lines.
 */
#include "App/FilterStudio/StudioTileDates.h"

#include "Support/LocalTimeIsUtc.h"

#include <gtest/gtest.h>


namespace
{
using TonvikStudioQueries::ProjectName;

std::int64_t utcSeconds (int year, int month, int day)
{
    // juce::Time counts months from 0, so April goes in as 3. The last argument asks for UTC, and
    // the division turns milliseconds into seconds.
    return juce::Time (year, month - 1, day, 0, 0, 0, 0, false).toMilliseconds() / 1000;
}

ProjectName inFile (std::int64_t id, std::int64_t seconds)
{
    ProjectName project;
    project.projectId = id;
    project.dateInFile = seconds;
    return project;
}

// Has neither a file date nor a year, which puts its tile under "No date".
ProjectName undated (std::int64_t id)
{
    ProjectName project;
    project.projectId = id;
    return project;
}

ProjectName byHand (std::int64_t id, std::int64_t year)
{
    ProjectName project;
    project.projectId = id;
    project.userYear = year;
    return project;
}

/** Local time is UTC here, so that the headings are the months of the dates written. */
class StudioTileDates : public ::testing::Test
{
protected:

    /** One tile per title, dated by the project of the same position. */
    std::vector<StudioTileView> tiles (const std::vector<const char*>& titles, bool newest)
    {
        std::vector<StudioTileView> made;
        for (std::size_t i = 0; i < titles.size(); ++i)
        {
            StudioTileView tile;
            tile.title = titles[i];
            // Ids start at 1, so the first title belongs to project 1. A test therefore has to
            // fill `projects` in the order of its titles before it calls this.
            setStudioTileDate (tile, std::set<std::int64_t> { (std::int64_t) i + 1 }, projects, newest, true);
            made.push_back (tile);
        }
        return made;
    }

    static juce::StringArray order (const std::vector<StudioTileView>& shown)
    {
        juce::StringArray titles;
        // A tile without a heading ends in " | ", so a missing heading shows up in the comparison
        // as well as a wrong order.
        for (const auto& tile : shown)
            titles.add (tile.title + " | " + tile.dateHeading);
        return titles;
    }

    const tonvik::test::LocalTimeIsUtc utc;
    std::vector<ProjectName> projects;
};

TEST_F (StudioTileDates, TilesSortByDateWithTheYearSetByHandAfterItsWholeYear)
{
    // Projects 1 and 2 share a date, so their titles decide: "Take 2" comes before "Take 10" by
    // number, where plain text order would turn them around.
    projects = { inFile (1, utcSeconds (2020, 4, 2)), inFile (2, utcSeconds (2020, 4, 2)), byHand (3, 2019),
                 inFile (4, utcSeconds (2018, 12, 20)), inFile (5, utcSeconds (2019, 6, 1)), undated (6),
                 inFile (7, utcSeconds (2019, 1, 1)) };
    const std::vector<const char*> titles { "Take 10", "Take 2", "Hand", "Winter", "Summer", "Undated", "New Year" };

    auto newest = tiles (titles, true);
    prepareStudioDateTiles (newest, true, true);
    // The year 2019 set by hand stands between 1 January 2019 and 20 December 2018, below the
    // dated tiles of its year.
    EXPECT_EQ (order (newest), juce::StringArray ({ "Take 2 | April 2020", "Take 10 | ", "Summer | June 2019",
                                                    "New Year | January 2019", "Hand | 2019", "Winter | December 2018",
                                                    "Undated | No date" }));

    auto oldest = tiles (titles, false);
    prepareStudioDateTiles (oldest, false, true);
    // The other direction turns the dates around, so "Hand" now comes before January 2019. Two
    // things stay: equal dates keep their title order, and the undated tile is last.
    EXPECT_EQ (order (oldest), juce::StringArray ({ "Winter | December 2018", "Hand | 2019", "New Year | January 2019",
                                                    "Summer | June 2019", "Take 2 | April 2020", "Take 10 | ",
                                                    "Undated | No date" }));

    const auto& hand = oldest[1];
    EXPECT_EQ (hand.dateText, "By hand");
    EXPECT_EQ (hand.dateHint, "Year set by hand: 2019");
    EXPECT_TRUE (hand.dateByHand);
    EXPECT_TRUE (hand.hasDate);
    EXPECT_EQ (oldest[0].dateText, "Project");
    EXPECT_FALSE (oldest[0].dateByHand);
    EXPECT_EQ (oldest[6].dateText, "No date");
    EXPECT_EQ (oldest[6].dateHint, "");
}

TEST_F (StudioTileDates, EachHeadingStandsOnlyOnTheFirstTileOfItsRun)
{
    projects = { inFile (1, utcSeconds (2020, 3, 3)), inFile (2, utcSeconds (2020, 3, 9)), inFile (3, utcSeconds (2020, 4, 1)) };
    auto shown = tiles ({ "a", "b", "c" }, true);
    prepareStudioDateTiles (shown, true, true);
    // The 9th comes before the 3rd of March, so "b" opens the March run and carries its heading,
    // while "a" has none.
    EXPECT_EQ (order (shown), juce::StringArray ({ "c | April 2020", "b | March 2020", "a | " }));
}

TEST_F (StudioTileDates, NothingChangesWhileNotActive)
{
    // The second project is newer, so an active sort would put "b" first; the order staying the
    // same shows that nothing was sorted.
    projects = { inFile (1, utcSeconds (2020, 3, 3)), inFile (2, utcSeconds (2021, 3, 9)) };
    auto shown = tiles ({ "a", "b" }, true);
    const auto before = order (shown);
    prepareStudioDateTiles (shown, true, false);
    EXPECT_EQ (order (shown), before);

    StudioTileView tile;
    setStudioTileDate (tile, std::vector<std::int64_t> { 1 }, projects, true, false);
    EXPECT_EQ (tile.dateText, "");
    std::vector<StudioTileView> audioTiles (2);
    TonvikStudioQueries::AudioReference used, unused;
    used.projectIds = { 2, 1 };
    // The indices say which reference a tile shows: tile 0 takes entry 1, the used sample, and
    // tile 1 takes entry 0, the unused one.
    setStudioAudioTileDates (audioTiles, { 1, 0 }, { unused, used }, projects, true, false);
    EXPECT_EQ (audioTiles[0].dateText, "");

    setStudioAudioTileDates (audioTiles, { 1, 0 }, { unused, used }, projects, true, true);
    // Projects 2 and 1 use the sample, and March 2021 is later than March 2020.
    EXPECT_EQ (audioTiles[0].dateHeading, "March 2021") << "the newest of the sample's projects";
    EXPECT_EQ (audioTiles[1].dateHeading, "No date") << "a sample no project uses";
}
} // namespace
