/*
 * Counts in how many songs each instrument and effect is used, and builds one card per role.
 * roleGrouping picks the device rows of a role and groups them by device, from the rows and
 * projects alone. deviceContext works out which projects stand for a song and in which period.
 * cardOf joins the two through project indices, so both must come from the same project list in
 * the same order. Because the grouping knows nothing of songs or periods, it can be kept and
 * passed to dnaDevices again when only those change.
 */
#include "MusicDna/DnaDevicesModel.h"

#include "MusicDna/DnaSongYear.h"
#include "Plugins/Catalogue/DeviceGroups.h"
#include "Plugins/Catalogue/PluginReaderFormats.h"
#include "ViewModel/DawNames.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <string_view>
#include <unordered_map>
#include <utility>

namespace
{
/** hasPluginReader per format key, asked once per key. */
class ReadableFormats
{
public:
    bool operator() (const std::string& format)
    {
        // Inserts a placeholder and looks up in one step; the real answer replaces it only for a
        // new key.
        const auto [entry, isNew] = known.try_emplace (format, false);
        if (isNew)
            entry->second = tonvik::hasPluginReader (format);
        return entry->second;
    }

private:
    std::unordered_map<std::string, bool> known;
};

// The DAW in brackets keeps apart devices of the same name from different DAWs.
std::string builtInName (const std::string& group, const std::string& sourceFormat)
{
    const auto daw = dawDisplayName (juce::String::fromUTF8 (sourceFormat.data(), (int) sourceFormat.size()));
    return group + " (" + daw.toStdString() + ")";
}
} // namespace

// The map hands the rows over in key order and the stable sort keeps that order among equal
// counts, so the result does not depend on the input's order: b with 3, a with 3 and c with 5
// become c, a, b.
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

namespace
{
// Role and title belong together by position: dnaDeviceGrouping goes through the roles in this
// order and dnaDevices takes the title of the same index.
const char* const roles[] = { "instrument", "audioFX" };
const char* const titles[] = { "Go-to instruments", "Go-to effects" };

/** What both device cards need of the projects and songs, worked out once. */
struct DeviceContext
{
    /** Per project, for a counted song's standing version its period (-1 for none); -2 for
        every other project. */
    std::vector<std::int32_t> periodOf;

    /** Per project, its source format as a small number, for the keys of built-in devices. */
    std::vector<std::int32_t> formatOf;

    // Counted per song, by whether the format of its standing version has a plugin reader.
    std::uint64_t readableSongs = 0, songsWithoutDevices = 0;
    std::size_t periodCount = 0;
};

// Differs from -1: a project with -1 still adds to a device's count but to no period, while this
// one is skipped altogether.
constexpr std::int32_t notCounted = -2;

DeviceContext deviceContext (const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                             std::optional<std::int64_t> firstImport, const std::vector<tonvik::DnaPeriod>& periods)
{
    DeviceContext context;
    context.periodCount = periods.size();
    ReadableFormats readable;
    // The views point into the strings of projects, which outlive this map. Numbers are given in
    // order of first appearance: formats X, Y, X become 0, 1, 0.
    std::unordered_map<std::string_view, std::int32_t> formats;
    context.formatOf.resize (projects.size());
    context.periodOf.assign (projects.size(), notCounted);
    for (std::size_t p = 0; p < projects.size(); ++p)
        context.formatOf[p] = formats.try_emplace (projects[p].sourceFormat, (std::int32_t) formats.size()).first->second;

    for (const auto& song : songs)
    {
        if (! readable (projects[song.representative].sourceFormat))
        {
            ++context.songsWithoutDevices;
            continue;
        }
        ++context.readableSongs;
        const auto year = dnaSongYear (song, projects, firstImport);
        // A song whose year is of kind 3 gets no period, yet it still counts as readable.
        context.periodOf[song.representative] = year.kind != 3 ? tonvik::dnaPeriodOf (year.year, periods) : -1;
    }
    return context;
}

DnaDeviceGrouping::Role roleGrouping (const std::string& role, const std::vector<DnaDeviceRow>& deviceRows,
                                      const std::vector<DnaProject>& projects)
{
    ReadableFormats readable;
    std::unordered_map<std::int64_t, std::size_t> indexOf;
    indexOf.reserve (projects.size());
    // If an id occurs twice, emplace keeps the first project.
    for (std::size_t p = 0; p < projects.size(); ++p)
        indexOf.emplace (projects[p].id, p);

    DnaDeviceGrouping::Role grouping;
    std::vector<tonvik::DeviceGroupInput> inputs;
    for (std::size_t r = 0; r < deviceRows.size(); ++r)
    {
        const auto& row = deviceRows[r];
        if (row.role != role)
            continue;
        // Drops rows whose project is not in the list or has no plugin reader, before any
        // grouping.
        const auto project = indexOf.find (row.projectId);
        if (project == indexOf.end() || ! readable (projects[project->second].sourceFormat))
            continue;
        // The three lists and inputs grow together, so one position means the same device use in
        // each of them. That position, not the index in deviceRows, is what groupOf and byProject
        // work with.
        grouping.rows.push_back (r);
        grouping.projects.push_back (project->second);
        grouping.builtIn.push_back (row.format == "builtin");
        inputs.push_back ({ row.pluginId, row.nameKey, row.name, row.format, row.vendor });
    }
    grouping.groups = tonvik::groupDevices (inputs);
    // An order over the positions rather than a sort of the lists themselves, which would break
    // their match with groupOf. cardOf needs the uses of a project side by side to count each key
    // once.
    grouping.byProject.resize (grouping.rows.size());
    std::iota (grouping.byProject.begin(), grouping.byProject.end(), std::size_t { 0 });
    std::stable_sort (grouping.byProject.begin(), grouping.byProject.end(),
                      [&] (std::size_t a, std::size_t b) { return grouping.projects[a] < grouping.projects[b]; });
    return grouping;
}

DnaDeviceBars cardOf (const std::string& title, const DnaDeviceGrouping::Role& grouping, const std::vector<DnaProject>& projects,
                      const DeviceContext& context)
{
    DnaDeviceBars card;
    card.title = title;
    card.readableSongs = context.readableSongs;
    const auto& groups = grouping.groups;

    // A row's key is its group's name, for a built-in device after its DAW. Keys are
    // numbered as they first count, and each (project, key) counts once: the rows come
    // project by project, so the last project that counted a key tells.
    struct Entry
    {
        bool builtIn = false;
        std::string key;
        DnaDeviceBars::Row row;

        /** The name of the latest row in the rows' own order that counted. */
        const std::string* name = nullptr;
        std::size_t namedAt = 0;
    };
    std::vector<Entry> entries;
    std::unordered_map<std::string, std::int32_t> keyIds;
    // The key id per plugin group, with -1 until the group first counts, so that its name is
    // hashed only once.
    std::vector<std::int32_t> pluginKeyOfGroup (groups.names.size(), -1);
    // Keyed by format and group. Entries keep pointers to the names in here, which stay valid as
    // the map grows because an unordered_map does not move its elements.
    std::unordered_map<std::uint64_t, std::pair<std::int32_t, std::string>> builtInKeys;
    // Two places per key id, plugin first and built-in second, so a plugin whose name equals a
    // built-in key still gets its own entry.
    std::vector<std::array<std::int32_t, 2>> entryOfKey;
    std::vector<std::size_t> lastProjectOfKey;

    const auto keyIdOf = [&] (std::string key)
    {
        const auto [found, isNew] = keyIds.try_emplace (std::move (key), (std::int32_t) keyIds.size());
        if (isNew)
        {
            entryOfKey.push_back ({ -1, -1 });
            // The project count is an index that no project has, so the first use of a key is
            // never taken for a repeat.
            lastProjectOfKey.push_back (projects.size());
        }
        return found->second;
    };

    for (const auto i : grouping.byProject)
    {
        const auto project = grouping.projects[i];
        const auto period = context.periodOf[project];
        if (period == notCounted)
            continue;
        // A grouping made earlier may hold projects that stand for no song now; they were skipped
        // just above, and so add no entry.
        const auto group = (std::size_t) groups.groupOf[i];
        const auto& groupName = groups.names[group];
        const bool builtIn = grouping.builtIn[i];

        std::int32_t keyId = 0;
        const std::string* name = &groupName;
        if (builtIn)
        {
            // Format number in the upper 32 bits, group in the lower: format 2 and group 5 give
            // 0x200000005. The texts for key and name are thus built once per pair.
            const auto pairKey = ((std::uint64_t) (std::uint32_t) context.formatOf[project] << 32) | (std::uint32_t) group;
            auto found = builtInKeys.find (pairKey);
            if (found == builtInKeys.end())
            {
                const auto& sourceFormat = projects[project].sourceFormat;
                // Goes through the text, so two groups of the same name within one format share an
                // id.
                const auto key = keyIdOf (sourceFormat + ":" + groupName);
                found = builtInKeys.emplace (pairKey, std::pair { key, builtInName (groupName, sourceFormat) }).first;
            }
            keyId = found->second.first;
            name = &found->second.second;
        }
        else
        {
            if (pluginKeyOfGroup[group] < 0)
                pluginKeyOfGroup[group] = keyIdOf (groupName);
            keyId = pluginKeyOfGroup[group];
        }
        // Uses in projects 0, 0 and 3 count at the first 0, are skipped at the second and count
        // again at 3, which makes 2 songs.
        if (lastProjectOfKey[(std::size_t) keyId] == project)
            continue;
        lastProjectOfKey[(std::size_t) keyId] = project;

        auto& slot = entryOfKey[(std::size_t) keyId][builtIn ? 1 : 0];
        if (slot < 0)
        {
            slot = (std::int32_t) entries.size();
            auto& entry = entries.emplace_back();
            entry.builtIn = builtIn;
            entry.key = builtIn ? projects[project].sourceFormat + ":" + groupName : groupName;
            // One zero per period, so that a device unused in a period still has a value there.
            entry.row.perPeriod.assign (context.periodCount, 0);
        }
        auto& entry = entries[(std::size_t) slot];
        // The uses come by project, so i does not simply rise. If position 4 of project 0 counts
        // before position 2 of project 1, the name from position 4 stays.
        if (entry.name == nullptr || i > entry.namedAt)
        {
            entry.name = name;
            entry.namedAt = i;
        }
        ++entry.row.count;
        // A song without a period leaves the bars short of the total: 5 songs with one undated
        // give a count of 5 and bars that add up to 4.
        if (period >= 0)
            ++entry.row.perPeriod[(std::size_t) period];
    }
    // Ordered maps, because section relies on key order for equal counts.
    std::map<std::string, DnaDeviceBars::Row> builtIns, plugins;
    for (auto& entry : entries)
    {
        // The name is copied only now, while the grouping and builtInKeys that it points into are
        // still alive.
        entry.row.name = *entry.name;
        (entry.builtIn ? builtIns : plugins).emplace (std::move (entry.key), std::move (entry.row));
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

    // Only a larger count replaces the top row, so on a tie the plugin section, which comes first,
    // wins. The pointer stays valid because the sections no longer change.
    const DnaDeviceBars::Row* top = nullptr;
    for (const auto& part : card.sections)
        for (const auto& row : part.rows)
            if (top == nullptr || row.count > top->count)
                top = &row;
    card.top = top->name;
    card.topSongs = top->count;
    // The top row is left out by address, not by name, so a row with the same name in the other
    // section can still be listed.
    for (const auto& part : card.sections)
        for (const auto& row : part.rows)
            if (&row != top && card.next.size() < 2)
                card.next.push_back (row.name);
    return card;
}
} // namespace

// Builds a single card from scratch, with a grouping and a context of its own.
DnaDeviceBars makeCard (const std::string& role, const std::string& title, const std::vector<DnaDeviceRow>& deviceRows,
                        const std::vector<DnaProject>& projects, const std::vector<DnaSong>& songs,
                        std::optional<std::int64_t> firstImport, const std::vector<tonvik::DnaPeriod>& periods)
{
    return cardOf (title, roleGrouping (role, deviceRows, projects), projects, deviceContext (projects, songs, firstImport, periods));
}

DnaDeviceGrouping dnaDeviceGrouping (const std::vector<DnaDeviceRow>& deviceRows, const std::vector<DnaProject>& projects)
{
    DnaDeviceGrouping grouping;
    for (const auto* role : roles)
        grouping.roles.push_back (roleGrouping (role, deviceRows, projects));
    return grouping;
}

// For callers that keep no grouping: makes one and hands it on.
DnaDeviceCards dnaDevices (const std::vector<DnaDeviceRow>& deviceRows, const std::vector<DnaProject>& projects,
                           const std::vector<DnaSong>& songs, std::optional<std::int64_t> firstImport,
                           const std::vector<tonvik::DnaPeriod>& periods)
{
    return dnaDevices (dnaDeviceGrouping (deviceRows, projects), projects, songs, firstImport, periods);
}

DnaDeviceCards dnaDevices (const DnaDeviceGrouping& grouping, const std::vector<DnaProject>& projects,
                           const std::vector<DnaSong>& songs, std::optional<std::int64_t> firstImport,
                           const std::vector<tonvik::DnaPeriod>& periods)
{
    // Worked out once for both cards, which therefore agree on the songs and their periods.
    const auto context = deviceContext (projects, songs, firstImport, periods);
    DnaDeviceCards cards;
    cards.songsWithoutDevices = context.songsWithoutDevices;
    // Stops at the shorter list, so a grouping without roles gives no cards.
    for (std::size_t r = 0; r < grouping.roles.size() && r < std::size (titles); ++r)
        cards.cards.push_back (cardOf (titles[r], grouping.roles[r], projects, context));
    return cards;
}
