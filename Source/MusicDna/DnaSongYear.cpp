#include "MusicDna/DnaSongYear.h"

#include "MusicDna/DnaClock.h"

namespace
{
constexpr std::int32_t earliestHandYear = 1950;

/** Next year, worked out only when a year set by hand asks for it: the local calendar is
    most of what a song's year costs. */
class LatestHandYear
{
public:
    std::int32_t operator()()
    {
        if (! latest)
            latest = dnaclock::localYear (dnaclock::nowMs()) + 1;
        return *latest;
    }

private:
    std::optional<std::int32_t> latest;
};

std::optional<std::int32_t> validHandYear (const DnaProject& project, LatestHandYear& latest)
{
    if (project.userYear && *project.userYear >= earliestHandYear && *project.userYear <= latest())
        return project.userYear;
    return std::nullopt;
}
} // namespace

DnaSongYear dnaSongYear (const DnaSong& song, const std::vector<DnaProject>& projects, std::optional<std::int64_t> firstImport)
{
    const auto& standing = projects[song.representative];
    LatestHandYear latest;

    if (const auto year = validHandYear (standing, latest))
        return { *year, 0 };
    for (const auto index : song.versions)
        if (const auto year = validHandYear (projects[index], latest))
            return { *year, 0 };

    if (standing.dateInFile)
        return { dnaclock::localYearOfSeconds (*standing.dateInFile), 1 };

    // A file time of 0 or less was never read: 1970 would be no year of the song.
    if (standing.sourceModified <= 0)
        return {};

    const auto year = dnaclock::localYear (standing.sourceModified);
    const bool plausible = firstImport && year < dnaclock::localYear (*firstImport) && song.versions.size() >= 2;
    return { year, plausible ? 2 : 3 };
}
