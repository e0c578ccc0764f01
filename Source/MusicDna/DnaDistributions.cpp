/*
 * Tallies how the songs spread over time signatures, sample files, DAWs, calendar months and
 * version counts. dnaDistributions creates one result and hands it to a helper per category; the
 * helpers write separate fields, so none relies on another having run. Songs refer to projects by
 * index, so `projects` must be the same vector the songs were built on. `songYears` runs parallel
 * to `songs`, and its entries are read at the song's own index.
 */
#include "MusicDna/DnaDistributions.h"

#include "Core/Music/ProjectKeys.h"
#include "MusicDna/DnaClock.h"
#include "MusicDna/DnaFilter.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace
{
void addTimeSignatures (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs, DnaDistributions& out)
{
    std::map<std::string, std::uint64_t> counts;
    for (const auto& song : songs)
    {
        const auto& standing = projects[song.representative];
        // The automated flag is tested first, so a song with a changing signature counts as
        // changing even if a signature text is stored. Each song lands in exactly one of the three
        // groups.
        if (standing.timeSignatureAutomated)
            ++out.changingTimeSignature;
        else if (standing.timeSignature.empty())
            ++out.noTimeSignature;
        else
            ++counts[standing.timeSignature];
    }
    out.timeSignatures = sorted (counts);
}

void addDaws (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
              const std::vector<DnaSongYear>& songYears, const std::vector<tonvik::DnaPeriod>& periods, DnaDistributions& out)
{
    std::map<std::string, std::uint64_t> overall;
    // One map per period, also for periods that stay empty, so that `dawsPerPeriod` can be read
    // with the same index as `periods`.
    std::vector<std::map<std::string, std::uint64_t>> perPeriod (periods.size());
    for (std::size_t i = 0; i < songs.size(); ++i)
    {
        const auto daw = songDaw (songs[i], projects);
        ++overall[daw];
        // A song of kind 3 has no year to place it by. It is already in the overall count, so the
        // periods together can hold fewer songs than `daws`.
        if (songYears[i].kind == 3)
            continue;
        if (const auto period = tonvik::dnaPeriodOf (songYears[i].year, periods); period >= 0)
            ++perPeriod[(std::size_t) period][daw];
    }
    out.daws = sorted (overall);
    for (const auto& counts : perPeriod)
        out.dawsPerPeriod.push_back (sorted (counts));
}

/** The most dates within one window, by two indexes walking the sorted dates. */
std::uint64_t largestBunch (const std::vector<std::int64_t>& dates)
{
    std::uint64_t largest = 0;
    std::size_t first = 0;
    // Needs ascending dates. `first` only moves forward, so the walk is linear. With dates on days
    // 0, 3 and 8, the step to day 8 drops day 0, as 8 days exceed the window, and keeps days 3 and
    // 8, so the largest bunch stays 2.
    for (std::size_t last = 0; last < dates.size(); ++last)
    {
        while (dates[last] - dates[first] > dnaBunchWindowMs)
            ++first;
        largest = std::max<std::uint64_t> (largest, last - first + 1);
    }
    return largest;
}

void addMonths (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs, DnaDistributions& out)
{
    std::vector<std::int64_t> dates;
    for (const auto& song : songs)
        for (const auto index : song.versions)
            if (projects[index].sourceModified > 0)
                dates.push_back (projects[index].sourceModified);
    out.versionDates = dates.size();
    // With too few dates the months stay zero and `monthsKnown` stays false; `versionDates` is
    // already set and tells how many there were.
    if (out.versionDates < dnaMinMonthDates)
        return;

    std::sort (dates.begin(), dates.end());
    // Doubling the bunch avoids a rounded half. Of 20 dates, a bunch of 10 gives 20 > 20 and
    // passes as spread out, while 11 gives 22 > 20 and stops the month count.
    out.datesBunched = 2 * largestBunch (dates) > out.versionDates;
    if (out.datesBunched)
        return;
    for (const auto date : dates)
        if (const auto month = dnaclock::localMonth (date); month >= 0)
            ++out.months[(std::size_t) month];
    out.monthsKnown = true;
}

void addVersionBuckets (const std::vector<DnaSong>& songs, DnaDistributions& out)
{
    for (const auto& song : songs)
    {
        const auto n = song.versions.size();
        // Zero versions share the first bucket with one. 3 versions go to bucket 1, 4 to bucket 2
        // and 10 to bucket 3.
        ++out.versionBuckets[n <= 1 ? 0 : n <= 3 ? 1 : n <= 9 ? 2 : 3];
    }
}
} // namespace

std::vector<DnaCount> sorted (const std::map<std::string, std::uint64_t>& counts)
{
    std::vector<DnaCount> list;
    list.reserve (counts.size());
    for (const auto& [label, count] : counts)
        list.push_back ({ label, count });
    // The list starts in the map's key order, and only a stable sort keeps that order among equal
    // counts.
    std::stable_sort (list.begin(), list.end(), [] (const DnaCount& a, const DnaCount& b) { return a.count > b.count; });
    return list;
}

void addSounds (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs, const DnaSamplesByProject& samples,
                DnaDistributions& distributions)
{
    // Hashed rather than ordered: a library's songs name each sample many times over.
    std::unordered_map<std::string_view, std::uint64_t> songsPerPath;
    for (const auto& song : songs)
    {
        const auto entry = samples.find (projects[song.representative].id);
        if (entry == samples.end())
            continue;
        distributions.samplesWithoutFullPath += entry->second.partialPathCount;
        // The keys are views of the strings in `samples`, which must stay unchanged until the
        // names are copied out below. Each listed path adds one, so a song counts once per file as
        // long as its list holds no path twice.
        for (const auto& path : entry->second.paths)
            ++songsPerPath[path];
    }

    std::vector<std::pair<std::string_view, std::uint64_t>> ranked (songsPerPath.begin(), songsPerPath.end());
    // By songs, and equal counts by path.
    std::sort (ranked.begin(), ranked.end(), [] (const auto& a, const auto& b)
    {
        return a.second != b.second ? a.second > b.second : a.first < b.first;
    });
    // The minimum matters: resizing a shorter list to the limit would fill it up with empty
    // entries.
    ranked.resize (std::min (ranked.size(), dnaMaxSounds));

    // The sounds are replaced, whereas `samplesWithoutFullPath` is added to what the caller passed
    // in.
    distributions.sounds.clear();
    // Ranking went by full path, so two files of the same name in different folders stay separate
    // rows with equal labels.
    for (const auto& [path, count] : ranked)
        distributions.sounds.push_back ({ std::string (tonvik::fileNameOf (path)), count });
}

DnaDistributions dnaDistributions (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                                   const std::vector<DnaSongYear>& songYears, const std::vector<tonvik::DnaPeriod>& periods,
                                   const DnaSamplesByProject& samples)
{
    DnaDistributions out;
    addTimeSignatures (projects, songs, out);
    addSounds (projects, songs, samples, out);
    addDaws (projects, songs, songYears, periods, out);
    addMonths (projects, songs, out);
    addVersionBuckets (songs, out);
    return out;
}
