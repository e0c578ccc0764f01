/*
 * Chooses one date for a studio item from the projects it occurs in and words it for display.
 * studioProjectDate settles a single project's date by fixed precedence; dateOfSorted looks up
 * each project id and keeps the newest or oldest of those dates. The text functions work from the
 * finished StudioDate alone, and its source and month decide the wording.
 */
#include "FilterStudio/StudioDates.h"

#include <algorithm>

namespace
{
constexpr std::int32_t firstYear = 1950;

/** The most seconds that still fit as milliseconds in 64 bits. */
constexpr std::int64_t maxFileSeconds = 9223372036854775;

// JUCE counts months from 0, so this is 1 January at midnight local time.
std::int64_t localYearStart (std::int32_t year)
{
    return juce::Time (year, 0, 1, 0, 0, 0, 0, true).toMilliseconds();
}

/** The date of a moment when its local year is in range; otherwise none. */
StudioDate dated (std::int32_t source, std::int64_t milliseconds, std::int32_t currentYear)
{
    // Bounds first, so that no far-off moment reaches the calendar functions.
    if (milliseconds < localYearStart (firstYear) || milliseconds >= localYearStart (currentYear + 2))
        return {};
    // With 2024 as the current year, moments from the start of 1950 up to, but not including, the
    // start of 2026 get here. The month is raised by one because JUCE gives January as 0.
    const juce::Time moment (milliseconds);
    return { source, milliseconds, moment.getYear(), moment.getMonth() + 1, true };
}

// A binary search, so projects must be in ascending id order. The pointer leads into that vector
// and is valid only while it is unchanged.
const TonvikStudioQueries::ProjectName* findProject (const std::vector<TonvikStudioQueries::ProjectName>& projects,
                                                     std::int64_t id)
{
    const auto found = std::lower_bound (projects.begin(), projects.end(), id,
                                         [] (const auto& project, std::int64_t wanted) { return project.projectId < wanted; });
    return found != projects.end() && found->projectId == id ? &*found : nullptr;
}

// Expects ids in ascending order: the strict comparisons below keep the first of several equal
// times, which makes the smaller id win. A repeated id changes nothing.
template <typename Ids>
StudioDate dateOfSorted (const Ids& ids, const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest,
                         std::int32_t currentYear)
{
    StudioDate chosen;
    for (const auto id : ids)
    {
        const auto* project = findProject (projects, id);
        if (project == nullptr)
            continue;
        const auto date = studioProjectDate (*project, currentYear);
        if (! date.hasDate)
            continue;
        if (! chosen.hasDate || (newest ? date.time > chosen.time : date.time < chosen.time))
            chosen = date;
    }
    return chosen;
}
} // namespace

std::int32_t studioCurrentYear()
{
    return juce::Time::getCurrentTime().getYear();
}

StudioDate studioProjectDate (const TonvikStudioQueries::ProjectName& project, std::int32_t currentYear)
{
    // A year out of range falls through to the file's dates. For 2020 the time is the last
    // millisecond of 2019, local time, so the year is stored separately and month 0 marks it as
    // the only part known.
    if (const auto year = project.userYear; year && *year >= firstYear && *year <= currentYear + 1)
        return { 2, localYearStart ((std::int32_t) *year) - 1, (std::int32_t) *year, 0, true };

    // 0 is how "no date in the file" is stored; any other value, pre-1970 ones included, is
    // the file's own word, and the modification time does not overrule it.
    if (const auto seconds = project.dateInFile; seconds && *seconds != 0)
    {
        // Checked before the multiplication by 1000, which could otherwise overflow 64 bits.
        if (*seconds < -maxFileSeconds || *seconds > maxFileSeconds)
            return {};
        return dated (0, *seconds * 1000, currentYear);
    }

    // Already in milliseconds, unlike dateInFile; 0 and negative values count as missing.
    if (const auto modified = project.sourceModified; modified && *modified > 0)
        return dated (1, *modified, currentYear);
    return {};
}

StudioDate studioDateForProjects (const std::set<std::int64_t>& projectIds,
                                  const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest,
                                  std::int32_t currentYear)
{
    return dateOfSorted (projectIds, projects, newest, currentYear);
}

StudioDate studioDateForProjects (const std::vector<std::int64_t>& projectIds,
                                  const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest,
                                  std::int32_t currentYear)
{
    // The caller's order is arbitrary, so a copy is sorted; the std::set overload is in ascending
    // order already.
    auto sorted = projectIds;
    std::sort (sorted.begin(), sorted.end());
    return dateOfSorted (sorted, projects, newest, currentYear);
}

juce::String studioDateText (const StudioDate& date)
{
    if (! date.hasDate)
        return TRANS ("No date");
    switch (date.source)
    {
        case 2: return TRANS ("By hand");
        case 1: return TRANS ("File");
        default: return TRANS ("Project");
    }
}

juce::String studioDateHeading (const StudioDate& date)
{
    if (! date.hasDate)
        return TRANS ("No date");
    // Covers years set by hand, whose month is 0, and keeps the index into months within bounds.
    if (date.month < 1 || date.month > 12)
        return juce::String (date.year);
    static const char* const months[] = { "January", "February", "March",     "April",   "May",      "June",
                                          "July",    "August",   "September", "October", "November", "December" };
    // The placeholders are filled after translation, so a language can put the year first.
    return TRANS ("MONTH YEAR").replace ("MONTH", juce::translate (months[date.month - 1])).replace ("YEAR", juce::String (date.year));
}

juce::String studioDateHint (const StudioDate& date)
{
    if (! date.hasDate)
        return {};
    // Each sentence is translated whole with DATE in it; a year set by hand then reads "Year set
    // by hand: 2020", as its heading has no month.
    const auto text = date.source == 2   ? TRANS ("Year set by hand: DATE")
                      : date.source == 1 ? TRANS ("File date: DATE")
                                         : TRANS ("Project date: DATE");
    return text.replace ("DATE", studioDateHeading (date));
}
