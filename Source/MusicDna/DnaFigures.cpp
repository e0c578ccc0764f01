/*
 * Works out the figures of a set of songs: four measured cards with their trends, plus year rows,
 * version spans, common keys and distributions. figuresWhileTesting does the shared work and
 * starts the trend tests, possibly on a second thread; both public functions must then call
 * finishInto, which waits and puts the trends into the cards. dnaFiguresFor also filters the
 * library and adds devices, year picker counts and song references. Songs hold indexes into the
 * whole projects vector, filtered or not, and `years` matches `songs` by index.
 */
#include "MusicDna/DnaFigures.h"

#include "Core/Bytes/ThreadName.h"
#include "Core/MusicDna/SignificanceTests.h"
#include "Core/Music/ProjectKeys.h"
#include "MusicDna/DnaClock.h"
#include "MusicDna/Reading/DnaLibraryRead.h"

#include <algorithm>
#include <functional>
#include <map>
#include <numeric>
#include <system_error>
#include <thread>

namespace
{
constexpr double msPerDay = 86'400'000.0;

using ValueOf = std::function<std::optional<double> (const DnaProject&)>;

// One pass serves two readers: `card` gets what is shown, and the returned metric holds the values
// per period for the trend test. A song without a value is left out entirely. A song with a value
// but no usable year still counts in the figure, yet gets no dot and no period.
tonvik::DnaMetric collect (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                           const std::vector<DnaSongYear>& yearsOfSongs, const std::vector<tonvik::DnaPeriod>& periods,
                           tonvik::DnaMetricKind kind, const ValueOf& valueOf, DnaCardFigures& card)
{
    tonvik::DnaMetric metric;
    metric.kind = kind;
    // Every period gets a list, even an empty one, so that the index from dnaPeriodOf fits.
    metric.byPeriod.resize (periods.size());

    std::vector<double> all;
    for (std::size_t i = 0; i < songs.size(); ++i)
    {
        const auto value = valueOf (projects[songs[i].representative]);
        if (! value)
            continue;
        all.push_back (*value);
        const auto& year = yearsOfSongs[i];
        if (year.kind == 3)
            continue;
        // The last field marks a year of kind 2, which is counted as plausible and not as dated.
        card.dots.push_back ({ year.year, *value, year.kind == 2 });
        if (const auto period = tonvik::dnaPeriodOf (year.year, periods); period >= 0)
            metric.byPeriod[(std::size_t) period].push_back (*value);
    }

    // Copied, not moved, since the metric still has to go to the trend test with its values.
    card.periodValues = metric.byPeriod;
    card.count = all.size();
    if (kind == tonvik::DnaMetricKind::value)
    {
        if (! all.empty())
            card.figure = tonvik::medianOf (all);
        // Gives the values away, so the count and the median have to be taken before this.
        card.spread = tonvik::spreadOf (std::move (all));
    }
    else if (! all.empty())
    {
        // The exact comparison works because minorOf returns precisely 1.0 or 0.0, and another
        // value source for a share must do the same. The values 1, 0, 1, 1 give 3 / 4 = 0.75.
        const auto ones = std::count (all.begin(), all.end(), 1.0);
        card.figure = (double) ones / (double) card.count;
    }
    return metric;
}

void addCommonKeys (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs, DnaFigures& figures)
{
    std::map<std::string, std::uint64_t> counts;
    // Songs without a key are passed over, so these counts can add up to less than the song count.
    for (const auto& song : songs)
        if (const auto& key = projects[song.representative].songKey)
            ++counts[*key];
    figures.commonKeys.assign (counts.begin(), counts.end());
    std::stable_sort (figures.commonKeys.begin(), figures.commonKeys.end(),
                      [] (const auto& a, const auto& b) { return a.second > b.second; });
}

void addVersionFigures (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs, DnaFigures& figures)
{
    std::vector<double> versionCounts, spans;
    for (const auto& song : songs)
    {
        // A single version spans no time; leaving such songs out keeps them from pulling both
        // medians down.
        if (song.versions.size() < 2)
            continue;
        // Compares by file date, not by position in the list. The results are iterators to project
        // indexes, hence the dereference before the lookup below.
        const auto [earliest, latest] = std::minmax_element (song.versions.begin(), song.versions.end(), [&] (auto a, auto b)
        {
            return projects[a].sourceModified < projects[b].sourceModified;
        });
        versionCounts.push_back ((double) song.versions.size());
        // The division is done in floating point and keeps parts of a day: 129,600,000 ms give 1.5
        // days.
        spans.push_back ((double) (projects[*latest].sourceModified - projects[*earliest].sourceModified) / msPerDay);
    }
    // Read before the list is moved into the median below.
    figures.multiVersionSongs = versionCounts.size();
    if (versionCounts.empty())
        return;
    figures.medianVersions = tonvik::medianOf (std::move (versionCounts));
    figures.medianVersionDays = tonvik::medianOf (std::move (spans));
}

/** Stably by name, moving each row once: a row carries strings and a list, which a sort of
    the rows themselves would move again at every step. */
void sortByName (std::vector<DnaSongYearRow>& rows)
{
    // Sorts positions instead of rows. For the names c, a, b the order becomes 1, 2, 0, and the
    // rows are then moved out in that order. Each position occurs once, so no row is read after it
    // was moved away.
    std::vector<std::size_t> order (rows.size());
    std::iota (order.begin(), order.end(), std::size_t { 0 });
    std::stable_sort (order.begin(), order.end(), [&] (std::size_t a, std::size_t b) { return rows[a].name < rows[b].name; });
    std::vector<DnaSongYearRow> sorted;
    sorted.reserve (rows.size());
    for (const auto index : order)
        sorted.push_back (std::move (rows[index]));
    rows = std::move (sorted);
}

DnaSongYearRow yearRowOf (const DnaSong& song, const std::vector<DnaProject>& projects, const DnaSongYear& year)
{
    const auto& standing = projects[song.representative];
    DnaSongYearRow row;
    row.name = song.name;
    row.folder = std::string (tonvik::fileNameOf (tonvik::folderOfPath (standing.path)));
    row.daw = standing.sourceFormat;
    for (const auto index : song.versions)
        row.versionUids.push_back (projects[index].uid);
    row.year = year;
    // Year 0 stands for a standing version without a file date.
    row.fileYear = standing.sourceModified > 0 ? dnaclock::localYear (standing.sourceModified) : 0;
    return row;
}

DnaSongRef songRefOf (const DnaSong& song, const std::vector<DnaProject>& projects, const DnaFilterChoices& choices)
{
    const auto& standing = projects[song.representative];
    DnaSongRef ref;
    ref.projectId = standing.id;
    ref.name = song.name;
    // A changing signature is passed on as empty text, the same as none at all.
    ref.timeSignature = standing.timeSignatureAutomated ? std::string() : standing.timeSignature;
    ref.looksForeign = ! song.foreignWord.empty();
    const auto folder = tonvik::folderOfPath (standing.path);
    // Both must hold: the standing version's folder bears the song's name, and that folder is
    // among the folders offered as filter choices.
    ref.inImportFolder = tonvik::fileNameOf (folder) == song.name
                         && std::find (choices.folders.begin(), choices.folders.end(), folder) != choices.folders.end();
    ref.modified = standing.sourceModified;
    return ref;
}

/** The trends of the four cards, worked out on a named thread of their own while the figures
    that do not need them are: their permutation tests take most of the figures' time. */
class TrendsUnderWay
{
public:
    /** Without two periods nothing is tested, and the trends are done on the spot. */
    TrendsUnderWay (std::vector<tonvik::DnaMetric> toTest, bool worthAThread) : metrics (std::move (toTest))
    {
        if (worthAThread)
        {
            try
            {
                // The thread works on this object's own `metrics` and `trends`, so nothing else
                // may touch them until it is joined in finishInto.
                testing.emplace ([this]
                                 {
                                     tonvik::nameThisThread ("DNA trends");
                                     trends = tonvik::dnaTrends (metrics);
                                 });
            }
            catch (const std::system_error&)
            {
                // Out of threads: the trends are no less right on this one.
            }
        }
        // Reached both when no thread was wanted and when starting one failed, since a throwing
        // emplace leaves `testing` empty.
        if (! testing)
            trends = tonvik::dnaTrends (metrics);
    }

    // A running thread holds the address of this object. Deleting the copies also rules out
    // implicit moves, which would leave it writing to the old place.
    TrendsUnderWay (const TrendsUnderWay&) = delete;
    TrendsUnderWay& operator= (const TrendsUnderWay&) = delete;

    /** Waits for the trends and gives each card its own. */
    void finishInto (DnaFigures& figures)
    {
        // Destroying the jthread joins it, and only then is `trends` complete. Without a thread
        // this does nothing, as the trends are already there.
        testing.reset();
        // Trends are matched to cards by position alone. This order must equal the order in which
        // figuresWhileTesting adds its metrics.
        DnaCardFigures* cards[] = { &figures.tempo, &figures.minor, &figures.tracks, &figures.density };
        for (std::size_t i = 0; i < trends.size() && i < std::size (cards); ++i)
            cards[i]->trend = std::move (trends[i]);
    }

private:
    std::vector<tonvik::DnaMetric> metrics;
    std::vector<tonvik::DnaTrend> trends;
    // Last, so that the thread is joined before what it works on goes.
    std::optional<std::jthread> testing;
};

/** The figures but the trends, with the trends started in `trends`. */
DnaFigures figuresWhileTesting (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                                std::optional<std::int64_t> firstImport, const DnaSamplesByProject& samples,
                                std::optional<TrendsUnderWay>& trends)
{
    DnaFigures figures;
    figures.projectCount = projects.size();
    figures.songCount = songs.size();

    std::vector<DnaSongYear> years;
    std::vector<std::int32_t> datedYears;
    years.reserve (songs.size());
    for (const auto& song : songs)
    {
        if (! song.foreignWord.empty())
            ++figures.foreignLookingSongs;
        // Added for every song, dated or not, so that `years` keeps the indexes of `songs`.
        const auto& year = years.emplace_back (dnaSongYear (song, projects, firstImport));
        if (year.kind <= 1)
            ++figures.datedSongs;
        else if (year.kind == 2)
            ++figures.plausibleSongs;
        else
            ++figures.unsureSongs;
        // Only these years shape the periods; a song of kind 3 has none to offer.
        if (year.kind != 3)
            datedYears.push_back (year.year);
    }
    // The periods must be settled before collect runs, as each metric sorts its values into them.
    figures.periods = tonvik::dnaPeriods (datedYears);

    using Kind = tonvik::DnaMetricKind;
    const auto& periods = figures.periods;
    std::vector<tonvik::DnaMetric> metrics;
    // Each call fills its card at once, all but the trend, which arrives in finishInto.
    metrics.push_back (collect (projects, songs, years, periods, Kind::value,
                                [] (const DnaProject& p) { return p.tempo; }, figures.tempo));
    metrics.push_back (collect (projects, songs, years, periods, Kind::share, minorOf, figures.minor));
    metrics.push_back (collect (projects, songs, years, periods, Kind::value,
                                [] (const DnaProject& p) { return std::optional<double> ((double) p.trackCount); },
                                figures.tracks));
    metrics.push_back (collect (projects, songs, years, periods, Kind::value, densityOf, figures.density));

    // A small library (the tour's) is tested on the spot, by the rule that keeps its shuffles
    // on the calling thread: the tour works its figures out on the message thread.
    const bool worthAThread = periods.size() >= 2
                              && datedYears.size() * (std::uint64_t) tonvik::dnaTrendShuffles >= tonvik::permutationSwapsWorthAThread;
    // Built in place inside the caller's optional: the object cannot be moved, and it has to
    // outlive this function because its thread may still be running on return.
    trends.emplace (std::move (metrics), worthAThread);

    figures.songYears.reserve (songs.size());
    for (std::size_t i = 0; i < songs.size(); ++i)
        figures.songYears.push_back (yearRowOf (songs[i], projects, years[i]));
    // From here on `songYears` is in name order and no longer matches `songs` or `years` by index,
    // so the rows had to be paired with their years before this.
    sortByName (figures.songYears);
    addVersionFigures (projects, songs, figures);
    addCommonKeys (projects, songs, figures);
    figures.distributions = dnaDistributions (projects, songs, years, periods, samples);
    return figures;
}
} // namespace

// Gives 1 for minor, 0 for major and nothing for a missing key or one that names neither. Such
// songs drop out of the share altogether instead of counting as major. The search is
// case-sensitive.
std::optional<double> minorOf (const DnaProject& project)
{
    if (! project.songKey)
        return std::nullopt;
    if (project.songKey->find ("minor") != std::string::npos)
        return 1.0;
    if (project.songKey->find ("major") != std::string::npos)
        return 0.0;
    return std::nullopt;
}

std::optional<double> densityOf (const DnaProject& project)
{
    // Rules out a division by zero. A known note count of 0 is not caught here and gives a real
    // density of 0.
    if (! project.noteCount || ! project.usedTicks || *project.usedTicks <= 0)
        return std::nullopt;
    // Notes per beat: 64 notes over 16 beats' worth of ticks give 4.
    return (double) *project.noteCount / ((double) *project.usedTicks / dnaTicksPerBeat);
}

DnaFigures dnaFigures (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                       std::optional<std::int64_t> firstImport, const DnaSamplesByProject& samples)
{
    std::optional<TrendsUnderWay> trends;
    auto figures = figuresWhileTesting (projects, songs, firstImport, samples, trends);
    // The optional is filled by now, since figuresWhileTesting creates the trends on every path,
    // with or without a thread.
    trends->finishInto (figures);
    return figures;
}

DnaFigures dnaFiguresFor (const DnaLibrary& library, const DnaFilter& filter)
{
    const auto& projects = library.projects;
    // Filtering narrows the songs only. Their indexes still point into the library's full project
    // list, which is therefore passed on whole.
    auto filtered = filterDnaSongs (library.songs, projects, library.firstImport, filter);
    std::optional<TrendsUnderWay> trends;
    auto figures = figuresWhileTesting (projects, filtered.songs, library.firstImport, library.samples, trends);

    // Uses the library's ready grouping if it has one, which saves grouping the device rows again
    // for each filter; otherwise dnaDevices starts from the raw rows. Both need the periods worked
    // out above.
    auto devices = library.deviceGroups
                       ? dnaDevices (*library.deviceGroups, projects, filtered.songs, library.firstImport, figures.periods)
                       : dnaDevices (library.devices, projects, filtered.songs, library.firstImport, figures.periods);
    figures.deviceBars = std::move (devices.cards);
    figures.songsWithoutDevices = devices.songsWithoutDevices;

    figures.excludedProjects = library.excludedCount;
    figures.filter = filter;
    figures.undatedFilteredOut = filtered.undatedLeftOut;
    figures.choices = library.choices;

    // The year picker shows what every year holds under the other settings, whichever years
    // are chosen.
    auto anyYear = filter;
    // Only the years are lifted; the rest of the filter stays in force.
    anyYear.fromYear.reset();
    anyYear.toYear.reset();
    std::map<std::int32_t, std::uint64_t> songsPerYear;
    if (filter.fromYear || filter.toYear)
    {
        // The filtered songs cannot serve here: with 2020 to 2021 chosen, 2019 would show 0 even
        // if it holds songs. The indexes returned point into the library's songs, not the filtered
        // ones.
        for (const auto index : passingDnaSongs (library.songs, projects, library.firstImport, anyYear))
            if (const auto year = dnaSongYear (library.songs[index], projects, library.firstImport); year.kind != 3)
                ++songsPerYear[year.year];
    }
    else
    {
        // Without years chosen the filtered songs are those songs, and their years are known.
        for (const auto& row : figures.songYears)
            if (row.year.kind != 3)
                ++songsPerYear[row.year.year];
    }
    // Overwrites the count of each offered year and keeps the list itself. A year without matching
    // songs stays on offer with 0.
    for (auto& [year, songs] : figures.choices.years)
    {
        const auto found = songsPerYear.find (year);
        songs = found != songsPerYear.end() ? found->second : 0;
    }

    figures.songRefs.reserve (filtered.songs.size());
    // These follow the order of the filtered songs, unlike the year rows sorted by name. songRefOf
    // looks up the choices' folders, so the choices must be set before this.
    for (const auto& song : filtered.songs)
        figures.songRefs.push_back (songRefOf (song, projects, figures.choices));
    // Waiting comes last, so that the work above can run alongside the tests. Until this call the
    // four cards have no trend of their own.
    trends->finishInto (figures);
    return figures;
}
