/*
 * Narrows a list of songs to those that pass a filter, and counts the choices a filter can offer.
 * Both jobs put songs under DAWs, folders and years through songDaw, liesInside and dnaSongYear,
 * so a choice is counted by the same rules that later filter on it. passingDnaSongs does the
 * testing by index and filterDnaSongs copies what it finds. Songs point into the project list by
 * index, so the two lists passed in must belong together.
 */
#include "MusicDna/DnaFilter.h"

#include "MusicDna/DnaSongYear.h"

#include <algorithm>
#include <map>

namespace
{
bool isSeparator (char c)
{
    return c == '/' || c == '\\';
}

// False for an empty set, so the caller must skip this test when no folder is chosen.
bool insideAny (std::string_view path, const std::set<std::string>& folders)
{
    return std::any_of (folders.begin(), folders.end(), [&] (const std::string& folder) { return liesInside (path, folder); });
}

// One favourite among the versions is enough, even when the standing version is not a favourite
// itself.
bool anyFavorite (const DnaSong& song, const std::vector<DnaProject>& projects)
{
    return std::any_of (song.versions.begin(), song.versions.end(), [&] (std::size_t i) { return projects[i].favorite; });
}
} // namespace

std::string songDaw (const DnaSong& song, const std::vector<DnaProject>& projects)
{
    const auto& format = projects[song.representative].sourceFormat;
    if (format != "dawproject")
        return format;

    const DnaProject* newest = nullptr;
    for (const auto index : song.versions)
    {
        const auto& version = projects[index];
        // The strict comparison keeps the first of equally new versions: with times 5, 9 and 9 the
        // second one wins.
        if (version.sourceFormat != "dawproject" && (newest == nullptr || version.sourceModified > newest->sourceModified))
            newest = &version;
    }
    return newest != nullptr ? newest->sourceFormat : format;
}

bool liesInside (std::string_view path, std::string_view folder)
{
    // The length test comes first because it keeps the index behind the folder's last byte in
    // range. The separator test keeps "/a/Songs2/x" out of "/a/Songs".
    return path.size() > folder.size() && path.starts_with (folder) && isSeparator (path[folder.size()]);
}

std::vector<std::size_t> passingDnaSongs (const std::vector<DnaSong>& songs, const std::vector<DnaProject>& projects,
                                          std::optional<std::int64_t> firstImport, const DnaFilter& filter,
                                          std::uint64_t* undatedLeftOut)
{
    std::vector<std::size_t> passing;
    passing.reserve (songs.size());
    const bool yearBound = filter.fromYear || filter.toYear;
    for (std::size_t i = 0; i < songs.size(); ++i)
    {
        const auto& song = songs[i];
        if (! filter.daws.empty() && ! filter.daws.contains (songDaw (song, projects)))
            continue;
        if (! filter.folders.empty() && ! insideAny (projects[song.representative].path, filter.folders))
            continue;
        if (filter.favoritesOnly && ! anyFavorite (song, projects))
            continue;
        if (yearBound)
        {
            const auto year = dnaSongYear (song, projects, firstImport);
            if (year.kind == 3)
            {
                // Reached only after the DAW, folder and favourites tests, so the count holds just
                // the songs that the year bound alone removed. Moving the year test up would
                // change it.
                if (undatedLeftOut != nullptr)
                    ++*undatedLeftOut;
                continue;
            }
            // Each bound works alone or with the other; 2019 to 2021 keeps songs of 2019, 2020 and
            // 2021.
            if ((filter.fromYear && year.year < *filter.fromYear) || (filter.toYear && year.year > *filter.toYear))
                continue;
        }
        passing.push_back (i);
    }
    return passing;
}

DnaFiltered filterDnaSongs (const std::vector<DnaSong>& songs, const std::vector<DnaProject>& projects,
                            std::optional<std::int64_t> firstImport, const DnaFilter& filter)
{
    DnaFiltered filtered;
    const auto passing = passingDnaSongs (songs, projects, firstImport, filter, &filtered.undatedLeftOut);
    filtered.songs.reserve (passing.size());
    for (const auto index : passing)
        filtered.songs.push_back (songs[index]);
    return filtered;
}

DnaFilterChoices dnaFilterChoices (const std::vector<DnaSong>& songs, const std::vector<DnaProject>& projects,
                                   std::optional<std::int64_t> firstImport, const std::vector<std::string>& importFolderPaths)
{
    // The maps sort by key, which gives the choices their ascending order without a separate sort.
    std::map<std::string, std::uint64_t> dawCounts;
    std::map<std::int32_t, std::uint64_t> yearCounts;
    for (const auto& song : songs)
    {
        ++dawCounts[songDaw (song, projects)];
        if (const auto year = dnaSongYear (song, projects, firstImport); year.kind != 3)
            ++yearCounts[year.year];
    }

    DnaFilterChoices choices;
    choices.daws.assign (dawCounts.begin(), dawCounts.end());
    choices.years.assign (yearCounts.begin(), yearCounts.end());

    std::vector<std::int32_t> datedYears;
    // Writes each year once per song, so two songs of 2019 and one of 2020 become 2019, 2019,
    // 2020. The periods thus follow the number of songs, not just the years that occur.
    for (const auto& [year, count] : yearCounts)
        datedYears.insert (datedYears.end(), count, year);
    choices.periods = tonvik::dnaPeriods (datedYears);

    for (const auto& folder : importFolderPaths)
    {
        // Looks at all projects, while the count below looks at standing versions only. A folder
        // that holds nothing but other versions is therefore offered with 0 songs.
        const auto holdsAny = std::any_of (projects.begin(), projects.end(),
                                           [&] (const DnaProject& project) { return liesInside (project.path, folder); });
        if (! holdsAny)
            continue;
        const auto songCount = (std::uint64_t) std::count_if (songs.begin(), songs.end(), [&] (const DnaSong& song)
        {
            return liesInside (projects[song.representative].path, folder);
        });
        choices.folders.push_back (folder);
        choices.folderSongs.emplace_back (folder, songCount);
    }
    return choices;
}
