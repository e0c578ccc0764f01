#include "MusicDna/DnaDevicesModel.h"

#include "MusicDna/DnaSongYear.h"
#include "Plugins/Catalogue/DeviceGroups.h"
#include "Plugins/Catalogue/PluginReaderFormats.h"
#include "ViewModel/DawNames.h"

#include <algorithm>
#include <set>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace
{
/** hasPluginReader per format key, asked once per key. */
class ReadableFormats
{
public:
    bool operator() (const std::string& format)
    {
        const auto [entry, isNew] = known.try_emplace (format, false);
        if (isNew)
            entry->second = tonvik::hasPluginReader (format);
        return entry->second;
    }

private:
    std::unordered_map<std::string, bool> known;
};

std::string builtInName (const std::string& group, const std::string& sourceFormat)
{
    const auto daw = dawDisplayName (juce::String::fromUTF8 (sourceFormat.data(), (int) sourceFormat.size()));
    return group + " (" + daw.toStdString() + ")";
}
} // namespace

DnaDeviceBars::Section section (const std::string& name, std::map<std::string, DnaDeviceBars::Row> rowsByKey)
{
    DnaDeviceBars::Section result;
    result.name = name;
    result.rows.reserve (rowsByKey.size());
    for (auto& entry : rowsByKey)
        result.rows.push_back (std::move (entry.second));
    std::stable_sort (result.rows.begin(), result.rows.end(),
                      [] (const DnaDeviceBars::Row& a, const DnaDeviceBars::Row& b) { return a.count > b.count; });
    return result;
}

DnaDeviceBars makeCard (const std::string& role, const std::string& title, const std::vector<DnaDeviceRow>& deviceRows,
                        const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                        std::optional<std::int64_t> firstImport, const std::vector<tonvik::DnaPeriod>& periods)
{
    ReadableFormats readable;
    DnaDeviceBars card;
    card.title = title;

    std::unordered_set<std::int64_t> counted;
    for (const auto& song : songs)
    {
        const auto& standing = projects[song.representative];
        if (readable (standing.sourceFormat))
        {
            ++card.readableSongs;
            counted.insert (standing.id);
        }
    }

    std::unordered_map<std::int64_t, const std::string*> formatOf;
    formatOf.reserve (projects.size());
    for (const auto& project : projects)
        formatOf.emplace (project.id, &project.sourceFormat);

    // Every version's devices take part in the grouping, so that one plugin is one row
    // whichever version named it best; only the counted songs add to the counts.
    std::vector<const DnaDeviceRow*> candidates;
    std::vector<tonvik::DeviceGroupInput> inputs;
    for (const auto& row : deviceRows)
    {
        const auto format = formatOf.find (row.projectId);
        if (format == formatOf.end() || row.role != role || ! readable (*format->second))
            continue;
        candidates.push_back (&row);
        inputs.push_back ({ row.pluginId, row.nameKey, row.name, row.format, row.vendor });
    }
    const auto groups = tonvik::groupDevices (inputs);

    std::unordered_map<std::int64_t, std::int32_t> periodOf;
    for (const auto& song : songs)
    {
        const auto year = dnaSongYear (song, projects, firstImport);
        periodOf[projects[song.representative].id] = year.kind != 3 ? tonvik::dnaPeriodOf (year.year, periods) : -1;
    }

    std::map<std::string, DnaDeviceBars::Row> builtIns, plugins;
    std::set<std::pair<std::int64_t, std::string>> seen;
    for (std::size_t i = 0; i < candidates.size(); ++i)
    {
        const auto& row = *candidates[i];
        if (! counted.contains (row.projectId))
            continue;
        const auto& group = groups.names[(std::size_t) groups.groupOf[i]];
        const auto& sourceFormat = *formatOf.at (row.projectId);
        const bool builtIn = row.format == "builtin";
        auto key = builtIn ? sourceFormat + ":" + group : group;
        if (! seen.emplace (row.projectId, key).second)
            continue;

        auto& entry = (builtIn ? builtIns : plugins)[key];
        entry.name = builtIn ? builtInName (group, sourceFormat) : group;
        if (entry.perPeriod.empty() && ! periods.empty())
            entry.perPeriod.assign (periods.size(), 0);
        ++entry.count;
        if (const auto period = periodOf.at (row.projectId); period >= 0)
            ++entry.perPeriod[(std::size_t) period];
    }

    if (! plugins.empty())
        card.sections.push_back (section ("Third-party plugins", std::move (plugins)));
    if (! builtIns.empty())
        card.sections.push_back (section ("DAW devices", std::move (builtIns)));

    if (card.sections.empty())
    {
        card.top = "-";
        return card;
    }

    const DnaDeviceBars::Row* top = nullptr;
    for (const auto& part : card.sections)
        for (const auto& row : part.rows)
            if (top == nullptr || row.count > top->count)
                top = &row;
    card.top = top->name;
    card.topSongs = top->count;
    for (const auto& part : card.sections)
        for (const auto& row : part.rows)
            if (&row != top && card.next.size() < 2)
                card.next.push_back (row.name);
    return card;
}

DnaDeviceCards dnaDevices (const std::vector<DnaDeviceRow>& deviceRows, const std::vector<DnaProject>& projects,
                           const std::vector<DnaSong>& songs, std::optional<std::int64_t> firstImport,
                           const std::vector<tonvik::DnaPeriod>& periods)
{
    DnaDeviceCards cards;
    ReadableFormats readable;
    for (const auto& song : songs)
        if (! readable (projects[song.representative].sourceFormat))
            ++cards.songsWithoutDevices;
    cards.cards.push_back (makeCard ("instrument", "Go-to instruments", deviceRows, projects, songs, firstImport, periods));
    cards.cards.push_back (makeCard ("audioFX", "Go-to effects", deviceRows, projects, songs, firstImport, periods));
    return cards;
}
