#pragma once

#include "Library/Queries/FilterStudio/QueriesStudio.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <set>
#include <vector>

/** The date a Filter studio item takes from the projects it occurs in. */
struct StudioDate
{
    /** 0 the date stored in the project file, 1 the file's modification time, 2 a year the
        user set. */
    std::int32_t source = 0;

    /** Milliseconds since 1970; a year set by hand is one millisecond before its first local
        midnight, so that it sorts after every dated moment of that year when newest first. */
    std::int64_t time = 0;
    std::int32_t year = 0;

    /** 1 to 12; 0 when only the year is known. */
    std::int32_t month = 0;

    /** False when no project has a usable date; every other member is then 0. */
    bool hasDate = false;

    bool operator== (const StudioDate&) const = default;
};

/** The local year of now; the dates accept years from 1950 to one after it. */
std::int32_t studioCurrentYear();

/** One project's date: a year set by the user, else the date in the file (when its year is out
    of range there is no date at all), else the modification time. */
StudioDate studioProjectDate (const TonvikStudioQueries::ProjectName& project, std::int32_t currentYear);

/** The latest (newest) or earliest date of the projects among `projects` (ordered by id);
    unknown ids are skipped, and among equal times the smaller project id wins. */
StudioDate studioDateForProjects (const std::set<std::int64_t>& projectIds,
                                  const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest,
                                  std::int32_t currentYear = studioCurrentYear());
StudioDate studioDateForProjects (const std::vector<std::int64_t>& projectIds,
                                  const std::vector<TonvikStudioQueries::ProjectName>& projects, bool newest,
                                  std::int32_t currentYear = studioCurrentYear());

/** "By hand", "File", "Project" or "No date", translated. */
juce::String studioDateText (const StudioDate& date);

/** The translated month and the year ("April 2020"), the year alone, or "No date". */
juce::String studioDateHeading (const StudioDate& date);

/** "Year set by hand: DATE", "File date: DATE" or "Project date: DATE" with the heading for
    DATE; empty without a date. */
juce::String studioDateHint (const StudioDate& date);
