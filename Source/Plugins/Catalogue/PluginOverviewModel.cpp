/*
 * Turns a flat list of devices into one overview row per group key. The devices, their group keys,
 * install states and installed files are parallel lists joined by index. A first pass gathers
 * votes, projects and tracks per group; a second derives each row from them, adding install dates
 * and formats from the scan; a last step marks the names that are unique, which needs the keys of
 * all rows. Without a scan, the parts that depend on it stay empty.
 */
#include "Plugins/Catalogue/PluginOverviewModel.h"

#include "Core/PluginIds/PluginNameKey.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/Catalogue/PluginCatalogue.h"
#include "Plugins/Catalogue/SimilarInstalled.h"

#include <algorithm>
#include <unordered_map>

namespace
{
using DeviceRow = TonvikPluginCountQueries::DeviceRow;
using tonvik::DeviceInstallState;

// Format key and shown label; the order here is the order of the labels in a row.
const std::pair<const char*, const char*> formatLabels[] = {
    { "vst3", "VST3" }, { "vst2", "VST2" }, { "au", "AU" }, { "clap", "CLAP" }, { "aax", "AAX" }
};

// What the first pass gathers for one group key, before any of it is decided.
struct Group
{
    // Indices into the device list, which also serve for the install states and installed files.
    // Those two lists may be shorter, so they are checked before each use.
    std::vector<std::size_t> positions;
    std::set<std::int64_t> projects;
    // Project id with track id, so that equal track ids in two projects count as two tracks.
    std::set<std::pair<std::int64_t, std::int64_t>> tracks;
    // Projects with at least one device of the group whose installation could not be told.
    std::set<std::int64_t> unchecked;
    // Each tally counts devices per text. catalogueVendors is fed only by devices that name no
    // vendor themselves.
    std::map<std::string, int> vendors, catalogueVendors, categories;
    std::set<std::string> formats;
    std::vector<std::int64_t> deviceIds;
};

/** The most frequent text of a tally; of equally frequent ones the smallest. */
std::string mostVoted (const std::map<std::string, int>& tally)
{
    // The map runs in ascending order and only a higher count replaces the best, so "Acme" and
    // "Bolt" with two votes each give "Acme".
    const std::string* best = nullptr;
    int votes = 0;
    for (const auto& [text, count] : tally)
        if (count > votes)
        {
            best = &text;
            votes = count;
        }
    return best != nullptr ? *best : std::string();
}

/** The most frequent category, but only when no other has as many votes. */
std::string soleCategory (const std::map<std::string, int>& tally)
{
    const auto best = mostVoted (tally);
    // Also keeps an empty tally away from at(), which would throw. With votes, a tie such as two
    // for "delay" and two for "reverb" gives no category below.
    if (best.empty())
        return {};
    const int votes = tally.at (best);
    for (const auto& [text, count] : tally)
        if (text != best && count == votes)
            return {};
    return best;
}

// Sums up the states of a group's devices. One installed and one missing give partly; one in
// another format and one missing give otherFormat; unknown comes out only when no device is in any
// of the three states.
PluginOverviewStatus statusOf (const Group& group, const std::vector<DeviceInstallState>& states)
{
    bool installed = false, other = false, missing = false;
    for (const auto i : group.positions)
    {
        if (i >= states.size())
            continue;
        installed |= states[i] == DeviceInstallState::installed;
        other |= states[i] == DeviceInstallState::otherFormat;
        missing |= states[i] == DeviceInstallState::missing;
    }
    // "Installed as" names formats the projects do not use, so a plugin that some use finds in
    // its own format is installed; and "partly" means some uses find it in their own format.
    if (installed)
        return missing ? PluginOverviewStatus::partly : PluginOverviewStatus::installed;
    if (other)
        return PluginOverviewStatus::otherFormat;
    return missing ? PluginOverviewStatus::missing : PluginOverviewStatus::unknown;
}

using QueryHelpers::utf8;

/** The members of a group key: the non-empty pieces that end at a "|". */
std::vector<std::string_view> keyMembers (std::string_view key)
{
    // The views point into the text of the key, which must outlive them. What follows the last bar
    // is no member: "a|b|#2" gives "a" and "b".
    std::vector<std::string_view> members;
    std::size_t start = 0;
    for (auto bar = key.find ('|'); bar != std::string_view::npos; bar = key.find ('|', start))
    {
        if (bar > start)
            members.push_back (key.substr (start, bar - start));
        start = bar + 1;
    }
    return members;
}

// Whether the key ends in a number that tells apart groups of equal identities, as "a|#2" does. In
// "a#2|" the "#" belongs to a member, so it is none.
bool numberedDuplicate (std::string_view key)
{
    const auto bar = key.rfind ('|');
    const auto hash = key.rfind ('#');
    if (bar == std::string_view::npos || hash == std::string_view::npos || hash < bar || hash + 1 == key.size())
        return false;
    return std::all_of (key.begin() + (std::ptrdiff_t) hash + 1, key.end(), [] (char c) { return c >= '0' && c <= '9'; });
}

// Newest year first, projects without a year last, and names without regard to case within a year.
// Full ties keep the order they came in.
void sortProjects (std::vector<PluginOverviewProject>& projects)
{
    std::stable_sort (projects.begin(), projects.end(), [] (const PluginOverviewProject& a, const PluginOverviewProject& b)
    {
        if (a.year.has_value() != b.year.has_value())
            return a.year.has_value();
        if (a.year && *a.year != *b.year)
            return *a.year > *b.year;
        return a.name.compareIgnoreCase (b.name) < 0;
    });
}
} // namespace

// Reduces a maker's name to lower-case ASCII letters and digits so that spellings can be compared;
// any other byte ends a word, and words that are legal forms are dropped. "Acme Audio GmbH" and
// "ACME-Audio" both give "acmeaudio". A name made only of legal forms gives an empty key.
std::string makerKey (std::string_view maker)
{
    static const std::set<std::string> legalForms { "gmbh", "inc", "llc", "ltd", "co", "ag", "sro" };
    std::string key, word;
    const auto endWord = [&]
    {
        if (! word.empty() && legalForms.count (word) == 0)
            key += word;
        word.clear();
    };
    for (const char c : maker)
    {
        if ((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))
            word += c;
        else if (c >= 'A' && c <= 'Z')
            word += (char) (c - 'A' + 'a');
        else
            endWord();
    }
    // The last word has no separator behind it that would have ended it.
    endWord();
    return key;
}

// Rejects times before 1990, among them the zero that stands for no known time. The month argument
// of juce::Time counts from 0, so the bound is the first of January, local time.
bool plausibleInstallMillis (std::int64_t milliseconds)
{
    static const auto bound = juce::Time (1990, 0, 1, 0, 0, 0, 0, true).toMilliseconds();
    return milliseconds >= bound;
}

// For each key, whether none of its members ends a member of another key. With "xab|" and "ab|",
// the first is unique and the second is not, because "ab" also ends "xab". The result has the
// order of the keys.
std::vector<bool> uniquePluginNames (const std::vector<juce::String>& keys)
{
    // "m|" stands in another key exactly when m ends one of that key's pieces, since a member
    // holds no "|": filing every suffix of every piece once turns the pairwise search into
    // look-ups.
    std::vector<std::string> texts;
    texts.reserve (keys.size());
    for (const auto& key : keys)
        texts.push_back (key.toStdString());

    // No index is negative, so this mark differs from every k and, once set, is never taken back.
    constexpr int several = -2;
    // The map's keys are views into texts, so texts must not be changed while the map is in use.
    std::unordered_map<std::string_view, int> keyOfSuffix;
    for (int k = 0; k < (int) texts.size(); ++k)
        for (const auto piece : keyMembers (texts[(std::size_t) k]))
            for (std::size_t from = 0; from < piece.size(); ++from)
            {
                auto [it, added] = keyOfSuffix.try_emplace (piece.substr (from), k);
                if (! added && it->second != k)
                    it->second = several;
            }

    std::vector<bool> unique (texts.size(), true);
    for (std::size_t k = 0; k < texts.size(); ++k)
    {
        // Its members were filed above all the same, so "a|" beside "a|#2" is not unique either.
        if (numberedDuplicate (texts[k]))
        {
            unique[k] = false;
            continue;
        }
        for (const auto member : keyMembers (texts[k]))
            if (const auto found = keyOfSuffix.find (member); found != keyOfSuffix.end() && found->second != (int) k)
            {
                unique[k] = false;
                break;
            }
    }
    return unique;
}

PluginOverviewModelResult makePluginOverviewModel (const std::vector<DeviceRow>& devices, const std::vector<std::string>& groupKeys,
                                                   const std::map<std::string, std::string>& groupNames,
                                                   const std::vector<DeviceInstallState>& installStates,
                                                   const std::vector<TonvikStudioQueries::ProjectName>& projectNames,
                                                   const tonvik::InstalledPluginScan* scan, std::int32_t projectCount,
                                                   const std::vector<tonvik::InstalledFiles>& installedFiles,
                                                   const std::map<std::int64_t, std::string>& projectUids,
                                                   const ProjectYear& projectYear)
{
    PluginOverviewModelResult result;
    result.state.libraryProjectCount = projectCount;

    // Points into projectNames, which stays untouched during the call. Of two entries for one
    // project the later one counts.
    std::map<std::int64_t, const TonvikStudioQueries::ProjectName*> nameById;
    for (const auto& name : projectNames)
        nameById[name.projectId] = &name;

    // A sorted map, so the rows come out in ascending order of their keys.
    std::map<std::string, Group> groups;
    for (std::size_t i = 0; i < devices.size() && i < groupKeys.size(); ++i)
    {
        const auto& key = groupKeys[i];
        // A device with an empty key belongs to no row.
        if (key.empty())
            continue;
        const auto& row = devices[i];
        auto& group = groups[key];
        group.positions.push_back (i);
        group.projects.insert (row.projectId);
        if (row.trackId)
            group.tracks.insert ({ row.projectId, *row.trackId });
        // Relies on the order of DeviceInstallState: unknown and whatever value comes after it
        // count as unchecked.
        if (i < installStates.size() && installStates[i] >= DeviceInstallState::unknown)
            group.unchecked.insert (row.projectId);
        const auto& vendor = row.device.vendor;
        if (! vendor.empty())
            ++group.vendors[vendor];
        if (const auto entry = tonvik::findCatalogEntry (row.nameKey))
        {
            const auto& catalogue = entry->get();
            if (vendor.empty())
                ++group.catalogueVendors[catalogue.vendor];
            // A device that names its vendor takes the catalogue's category only if the makers
            // agree, since another maker's plugin can carry the same name. "other" says nothing
            // and gets no vote, so it cannot outvote or tie with a real category.
            if (! catalogue.category.empty() && catalogue.category != "other"
                && (vendor.empty() || makerKey (vendor) == makerKey (catalogue.vendor)))
                ++group.categories[catalogue.category];
        }
        group.formats.insert (row.device.format);
        group.deviceIds.push_back (row.id);
    }

    std::unordered_map<std::int64_t, std::optional<std::int32_t>> years;
    const auto yearOf = [&] (std::int64_t id) -> std::optional<std::int32_t>
    {
        if (! projectYear)
            return std::nullopt;
        // A project's missing year is remembered as well, so projectYear is asked at most once per
        // project, however many rows list it.
        const auto [found, added] = years.try_emplace (id);
        if (added)
            found->second = projectYear (id);
        return found->second;
    };

    // Parsing a path is dear and every row with installed files compares them with the whole
    // scan, so each bundle is parsed once, when the first such row needs it.
    std::vector<juce::File> scanBundles;
    // Keeps the order of scan->plugins, so that one index serves for both lists.
    const auto bundlesOfScan = [&]() -> const std::vector<juce::File>&
    {
        if (scanBundles.empty() && scan != nullptr)
        {
            scanBundles.reserve (scan->plugins.size());
            for (const auto& plugin : scan->plugins)
                scanBundles.emplace_back (utf8 (plugin.path));
        }
        return scanBundles;
    };

    auto& rows = result.state.rows;
    rows.reserve (groups.size());
    for (auto& [key, group] : groups)
    {
        PluginOverviewRow row;
        row.key = utf8 (key);
        // Moves the ids out of the group; nothing below may read them from it.
        result.rowDevices[row.key] = std::move (group.deviceIds);
        if (const auto name = groupNames.find (key); name != groupNames.end())
            row.name = utf8 (name->second);
        // One vendor named by a device outweighs any number of catalogue votes.
        row.maker = utf8 (mostVoted (group.vendors.empty() ? group.catalogueVendors : group.vendors));
        row.subtype = utf8 (soleCategory (group.categories));

        for (const auto& [format, label] : formatLabels)
            if (group.formats.count (format) != 0)
                row.formats.add (label);
        // Such devices carry their format only in the prefix of their id. The label may be there
        // already from devices stored as "aax", hence the check for duplicates.
        for (const auto i : group.positions)
            if (devices[i].device.format == "unknown" && devices[i].device.pluginId.rfind ("aax:", 0) == 0)
                row.formats.addIfNotAlreadyThere ("AAX");

        row.projectCount = (std::int32_t) group.projects.size();
        row.trackCount = (std::int32_t) group.tracks.size();
        row.uncheckedProjectCount = (std::int32_t) group.unchecked.size();
        row.status = statusOf (group, installStates);

        for (const auto i : group.positions)
        {
            const auto& role = devices[i].device.role;
            // Devices of one group can have different roles, so a row can be both instrument and
            // effect, or neither when no role is known.
            row.isInstrument |= role && *role == "instrument";
            row.isEffect |= role && (*role == "audioFX" || *role == "noteFX");
            if (i < installedFiles.size())
                for (const auto& path : installedFiles[i])
                    row.pluginFiles.addIfNotAlreadyThere (utf8 (path));
        }

        // Looks up the row's files in the scan to learn when they were installed and, for a plugin
        // found only in another format, in which ones.
        if (scan != nullptr && ! row.pluginFiles.isEmpty())
        {
            std::vector<juce::File> files;
            for (const auto& path : row.pluginFiles)
                files.emplace_back (path);
            std::set<std::string> formatsInstalled;
            std::set<juce::String> bundlesSeen;
            const auto& bundles = bundlesOfScan();
            for (std::size_t p = 0; p < bundles.size(); ++p)
            {
                const auto& plugin = scan->plugins[p];
                const auto& bundle = bundles[p];
                // Compared as juce::File and not as text, so the platform's rule on upper and
                // lower case in file names applies.
                if (std::find (files.begin(), files.end(), bundle) == files.end())
                    continue;
                if (row.status == PluginOverviewStatus::otherFormat)
                    formatsInstalled.insert (plugin.format);
                // Several plugins of the scan can share one bundle, and its creation time need be
                // read only once. The format is noted before this check, so no entry's format is
                // passed over.
                if (! bundlesSeen.insert (bundle.getFullPathName()).second)
                    continue;
                const auto created = bundle.getCreationTime().toMilliseconds();
                // Of several bundles the most recently created one gives the date; without a
                // plausible time installedAt stays empty.
                if (plausibleInstallMillis (created) && (! row.installedAt || created > *row.installedAt))
                    row.installedAt = created;
            }
            if (row.status == PluginOverviewStatus::otherFormat)
                for (const auto& [format, label] : formatLabels)
                    if (formatsInstalled.count (format) != 0)
                        row.installedFormats.add (label);
        }

        for (const auto id : group.projects)
        {
            // A project without a known name is not listed and does not affect the newest year,
            // but is still part of projectCount, so the list can be shorter than that number.
            const auto name = nameById.find (id);
            if (name == nameById.end())
                continue;
            const auto year = yearOf (id);
            if (year && (! row.newestYear || *year > *row.newestYear))
                row.newestYear = year;
            PluginOverviewProject project;
            project.format = utf8 (name->second->sourceFormat);
            project.name = name->second->name;
            project.version = utf8 (name->second->applicationVersion);
            project.projectId = id;
            if (const auto uid = projectUids.find (id); uid != projectUids.end())
                project.uid = utf8 (uid->second);
            project.year = year;
            row.projects.push_back (std::move (project));
        }
        sortProjects (row.projects);

        // Suggestions are sought only when some use lacks its plugin. The first device's name
        // stands for the group, which has at least one position because groups are created only
        // while a device is being added.
        if (scan != nullptr && (row.status == PluginOverviewStatus::missing || row.status == PluginOverviewStatus::partly))
            for (const auto& similar : tonvik::similarInstalledNames (*scan, tonvik::pluginNameKey (devices[group.positions.front()].device.name),
                                                                     row.maker.toStdString()))
                row.similarInstalled.add (utf8 (similar));

        rows.push_back (std::move (row));
    }

    std::vector<juce::String> keys;
    keys.reserve (rows.size());
    for (const auto& row : rows)
        keys.push_back (row.key);
    // Done after the loop because a name's uniqueness depends on every other row; the flags come
    // back in the order of the rows.
    const auto unique = uniquePluginNames (keys);
    for (std::size_t i = 0; i < rows.size(); ++i)
        rows[i].uniqueName = unique[i];
    return result;
}
