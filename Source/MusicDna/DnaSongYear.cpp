#include "MusicDna/DnaSongYear.h"

#include "MusicDna/DnaClock.h"

namespace
{
constexpr std::int32_t earliestHandYear = 1950;

std::optional<std::int32_t> validHandYear (const DnaProject& project, std::int32_t latest)
{
    if (project.userYear && *project.userYear >= earliestHandYear && *project.userYear <= latest)
        return project.userYear;
    return std::nullopt;
}
} // namespace

DnaSongYear dnaSongYear (const DnaSong& song, const std::vector<DnaProject>& projects, std::optional<std::int64_t> firstImport)
{
    const auto& standing = projects[song.representative];
    const auto latest = dnaclock::localYear (dnaclock::nowMs()) + 1;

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
