/*
 * Builders for in-memory projects and songs, together with a fixed clock, give the tests
 * repeatable input. The time zone is switched to UTC during static initialization, so a year
 * derived from msOf doesn't depend on the machine's zone.
 */
#include "DnaSongRows.h"

#include "MusicDna/DnaClock.h"

#include <cstdlib>
#include <ctime>

namespace tonvik::test
{
namespace
{
// The years and months of these tests are UTC ones.
const bool inUtc = []
{
    setenv ("TZ", "UTC", 1);
    tzset();
    return true;
}();
} // namespace

std::int64_t msOf (int year, int month, int day)
{
    std::tm calendar {};
    // std::tm counts years from 1900 and months from 0, so June 2020 is stored as 120 and 5.
    // timegm reads the fields as UTC seconds.
    calendar.tm_year = year - 1900;
    calendar.tm_mon = month - 1;
    calendar.tm_mday = day;
    return (std::int64_t) timegm (&calendar) * 1000;
}

DnaProject dnaRow (std::int64_t id, std::string path, std::string format, std::int64_t modified)
{
    DnaProject project;
    project.id = id;
    project.uid = "uid" + std::to_string (id);
    project.path = std::move (path);
    project.sourceFormat = std::move (format);
    project.sourceModified = modified;
    return project;
}

DnaSong songOf (std::vector<std::size_t> versions, std::size_t representative, std::string name)
{
    DnaSong song;
    song.versions = std::move (versions);
    song.representative = representative;
    song.name = std::move (name);
    return song;
}

FixedNow::FixedNow (int year)
{
    (void) inUtc;
    dnaclock::setNowForTest (msOf (year));
}

FixedNow::~FixedNow()
{
    dnaclock::setNowForTest (std::nullopt);
}
} // namespace tonvik::test
