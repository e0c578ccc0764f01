/*
 * Checks which date a project shows and how that date is worded. A year set by hand comes first,
 * then the date inside the project file, then the file's modification time, each only within its
 * limits. A set of projects takes the newest or oldest date among its members. The current year is
 * passed in and local time is held at UTC, so the results depend neither on the day nor on the
 * machine.
 */
#include "FilterStudio/StudioDates.h"

#include "Support/LocalTimeIsUtc.h"

#include <gtest/gtest.h>


namespace tonvik::test
{
namespace
{
using TonvikStudioQueries::ProjectName;

constexpr std::int32_t thisYear = 2024;

/** Seconds since 1970 of a UTC date. */
std::int64_t utcSeconds (int year, int month, int day)
{
    // juce::Time counts months from 0, hence the minus one, and the final false makes it read the
    // fields as UTC.
    return juce::Time (year, month - 1, day, 0, 0, 0, 0, false).toMilliseconds() / 1000;
}

// The units differ: the date in the file is in seconds, the modification time in milliseconds.
ProjectName dated (std::int64_t id, std::optional<std::int64_t> inFile, std::optional<std::int64_t> userYear = {},
                   std::optional<std::int64_t> modifiedMs = {})
{
    ProjectName project;
    project.projectId = id;
    project.dateInFile = inFile;
    project.userYear = userYear;
    project.sourceModified = modifiedMs;
    return project;
}

/** Local time is UTC here, so that the months below are those of the dates written. */
class StudioDates : public ::testing::Test
{
protected:
    const tonvik::test::LocalTimeIsUtc utc;
};

TEST_F (StudioDates, EachProjectTakesTheFirstDateThatApplies)
{
    const auto april2020 = utcSeconds (2020, 4, 12);
    const auto march2020Ms = utcSeconds (2020, 3, 5) * 1000;
    struct Case
    {
        const char* what;
        ProjectName project;
        bool hasDate;
        // Source 0 is the date in the project, 1 the file time and 2 the year set by hand. A
        // project without a date has 0 as well, so hasDate must be asked first. Month 0 means that
        // only the year is known.
        std::int32_t source, year, month;
        // The text names where the date comes from; the heading holds the date itself.
        const char* text;
        const char* heading;
        const char* hint;
    };
    // A date in the file that is present but unusable ends the search, so the file time does not
    // step in; only 0 counts as absent. The limit cases turn on the step from seconds to
    // milliseconds: 9223372036854775 times 1000 still fits in 64 bits, while 9223372036854776
    // times 1000 does not.
    const std::vector<Case> cases {
        { "year set by hand", dated (1, april2020, 2019), true, 2, 2019, 0, "By hand", "2019", "Year set by hand: 2019" },
        { "a hand year before 1950 is not used", dated (1, utcSeconds (2015, 6, 1), 1949), true, 0, 2015, 6, "Project",
          "June 2015", "Project date: June 2015" },
        { "next year is allowed", dated (1, {}, thisYear + 1), true, 2, thisYear + 1, 0, "By hand", "2025", "Year set by hand: 2025" },
        { "the year after is not", dated (1, april2020, thisYear + 2), true, 0, 2020, 4, "Project", "April 2020",
          "Project date: April 2020" },
        { "a 1900 date in the file rules out the file time", dated (1, utcSeconds (1900, 1, 1), {}, march2020Ms), false, 0, 0, 0,
          "No date", "No date", "" },
        { "a date in the file before 1970 is the file's own", dated (1, -1, {}, march2020Ms), true, 0, 1969, 12, "Project",
          "December 1969", "Project date: December 1969" },
        { "0 is no date in the file", dated (1, 0, {}, march2020Ms), true, 1, 2020, 3, "File", "March 2020", "File date: March 2020" },
        { "the largest date in the file", dated (1, 9223372036854775, {}, march2020Ms), false, 0, 0, 0, "No date", "No date", "" },
        { "past what milliseconds can hold", dated (1, 9223372036854776, {}, march2020Ms), false, 0, 0, 0, "No date", "No date", "" },
        { "a far negative date", dated (1, -9223372036854776, {}, march2020Ms), false, 0, 0, 0, "No date", "No date", "" },
        { "no file time", dated (1, {}, {}, 0), false, 0, 0, 0, "No date", "No date", "" },
        { "a file time before 1950", dated (1, {}, {}, utcSeconds (1949, 12, 31) * 1000), false, 0, 0, 0, "No date", "No date", "" },
    };
    for (const auto& c : cases)
    {
        const auto date = studioProjectDate (c.project, thisYear);
        EXPECT_EQ (date.hasDate, c.hasDate) << c.what;
        EXPECT_EQ (date.source, c.source) << c.what;
        EXPECT_EQ (date.year, c.year) << c.what;
        EXPECT_EQ (date.month, c.month) << c.what;
        EXPECT_EQ (studioDateText (date), c.text) << c.what;
        EXPECT_EQ (studioDateHeading (date), c.heading) << c.what;
        EXPECT_EQ (studioDateHint (date), c.hint) << c.what;
        if (! c.hasDate)
        {
            // Compares the whole value with a default one, so a rejected date leaves no leftover
            // year or time behind.
            EXPECT_EQ (date, StudioDate()) << c.what << ": everything 0";
        }
    }

    EXPECT_EQ (studioProjectDate (dated (1, april2020), thisYear).time, april2020 * 1000);
    EXPECT_EQ (studioProjectDate (dated (1, {}, 2019), thisYear).time, utcSeconds (2019, 1, 1) * 1000 - 1)
        << "just before the year begins, so that it sorts after the whole year when newest first";
}

TEST_F (StudioDates, ASetOfProjectsTakesItsNewestOrOldestDate)
{
    // Project 3 has only a hand year and project 5 has no date at all; 2 and 4 share the same day.
    const std::vector<ProjectName> projects {
        dated (1, utcSeconds (2018, 12, 24)), dated (2, utcSeconds (2020, 4, 1)), dated (3, {}, 2020),
        dated (4, utcSeconds (2020, 4, 1)),   dated (5, {}),
    };
    // Project 5 is passed over rather than counted as oldest, which the next check shows: the
    // answer is 2018 from project 1.
    EXPECT_EQ (studioDateForProjects (std::set<std::int64_t> { 1, 2, 5 }, projects, true, thisYear).year, 2020);
    EXPECT_EQ (studioDateForProjects (std::set<std::int64_t> { 1, 2, 5 }, projects, false, thisYear).year, 2018);
    EXPECT_EQ (studioDateForProjects (std::vector<std::int64_t> { 5, 2, 1 }, projects, false, thisYear).year, 2018);
    EXPECT_EQ (studioDateForProjects (std::set<std::int64_t> { 2, 3 }, projects, true, thisYear).source, 0)
        << "April 2020 is later than the hand year 2020, which stands just before it begins";
    // The hand year 2020 stands at the last millisecond of 2019, so it is the older of the two.
    EXPECT_EQ (studioDateForProjects (std::set<std::int64_t> { 2, 3 }, projects, false, thisYear).source, 2);

    // Ids 9 and 10 are not in the list; they are skipped just like project 5, which has no date.
    const auto none = studioDateForProjects (std::set<std::int64_t> { 5, 9, 10 }, projects, true, thisYear);
    EXPECT_FALSE (none.hasDate);
    EXPECT_EQ (studioDateText (none), "No date");
    EXPECT_EQ (studioDateHint (none), "");
    EXPECT_FALSE (studioDateForProjects (std::set<std::int64_t> {}, projects, true, thisYear).hasDate);
}
} // namespace
} // namespace tonvik::test
