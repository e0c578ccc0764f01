/*
 * Builds the list of instruments an export target can use and counts the library projects that
 * play each of them. instrumentItems puts the stock instruments before the installed ones that
 * instrumentsOf filters from a plug-in scan. The resulting items go to
 * loadInstrumentProjectCounts, which matches them to the devices in the database by plug-in id and
 * by format, name and vendor. readInstrumentProjectCounts runs that query on a pool thread and
 * hands the counts back on the message thread. Ids carry a prefix such as "clap:" or "vst3:", and
 * matching works on the whole string.
 */
#include "App/Export/InstrumentProjectCounts.h"

#include "Core/PluginStates/StockInstruments.h"
#include "Library/Database/QueryHelpers.h"
#include "Plugins/Clap/ClapDescriptorReader.h"
#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/Hosting/PluginArchitecture.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "Plugins/Vst3/Vst3VendorReader.h"

#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <set>

namespace
{
using QueryHelpers::utf8;

// The separator is a control character, so that "AB" with "C" and "A" with "BC" give different
// keys. The format is part of the key, which keeps the VST3 and CLAP builds of one instrument
// apart.
juce::String nameKey (const juce::String& format, const juce::String& name, const juce::String& vendor)
{
    const juce::String separator = juce::String::charToString ((juce::juce_wchar) 0x1f);
    return format + separator + name + separator + vendor;
}

bool holdsId (const std::vector<tonvik::InstalledPlugin>& list, const std::string& id)
{
    return std::any_of (list.begin(), list.end(), [&id] (const auto& p) { return p.id == id; });
}

// Starts from a copy of the bundle's entry, so path and format carry over and several instruments
// can share one path.
tonvik::InstalledPlugin clapInstrument (const tonvik::InstalledPlugin& bundle, const tonvik::ClapDescriptor& descriptor)
{
    auto plugin = bundle;
    plugin.id = ("clap:" + descriptor.id).toStdString();
    plugin.name = descriptor.name.toStdString();
    plugin.vendor = descriptor.vendor.toStdString();
    plugin.kind = tonvik::PluginKind::instrument;
    return plugin;
}

// SQLite owns the text and may free it at the next step, so it is copied here. NULL becomes an
// empty string.
juce::String column (sqlite3_stmt* stmt, int index)
{
    const auto* text = (const char*) sqlite3_column_text (stmt, index);
    return text != nullptr ? juce::String::fromUTF8 (text) : juce::String();
}
} // namespace

juce::String exportTargetKey (ExportFormat format)
{
    switch (format)
    {
        case ExportFormat::abletonLive: return "ableton";
        case ExportFormat::reaper: return "reaper";
        case ExportFormat::logicPro: return "logic";
        case ExportFormat::flStudio: return "flstudio";
        case ExportFormat::midiAndAudio:
        case ExportFormat::dawProject:
        default: return {};
    }
}

juce::String exportInstrumentFamily (ExportFormat format)
{
    return format == ExportFormat::logicPro ? "au" : "vst3";
}

bool isClapTarget (ExportFormat format)
{
    return format == ExportFormat::reaper || format == ExportFormat::flStudio || format == ExportFormat::dawProject;
}

// Stock items get no path, and their format "stock" makes loadInstrumentProjectCounts leave their
// count at -1.
std::vector<ExportInstrumentItem> stockItems (const juce::String& targetKey)
{
    std::vector<ExportInstrumentItem> items;
    if (targetKey.isEmpty())
        return items;
    const auto target = targetKey.toStdString();
    for (const auto& row : tonvik::stockInstrumentsOf (target))
    {
        ExportInstrumentItem item;
        item.name = utf8 (row.name);
        item.vendor = utf8 (row.vendor);
        item.pluginId = utf8 (tonvik::stockInstrumentId (target, row.key));
        item.selectable = true;
        item.format = "stock";
        items.push_back (std::move (item));
    }
    return items;
}

// Each plug-in is taken by value because its name or id may be changed before it is added. Without
// a reader the list still builds, but CLAP bundles that need opening are left out and missing VST3
// ids stay empty.
std::vector<tonvik::InstalledPlugin> instrumentsOf (const tonvik::InstalledPluginScan& scan, const juce::String& family,
                                                    const tonvik::Vst3VendorReader* vendorReader, const tonvik::ClapDescriptorReader* clapReader,
                                                    bool clapTarget)
{
    std::vector<tonvik::InstalledPlugin> result;
    const auto wanted = family.toStdString();
    for (auto plugin : tonvik::installedInstruments (scan))
    {
        const auto path = utf8 (plugin.path);
        if (! tonvik::pluginRunsOnThisMac (juce::File (path)))
            continue;

        // CLAP instruments join the "vst3" family list when the target takes them. This branch has
        // to come before the format comparison below, which would drop them.
        if (plugin.format == "clap" && family == "vst3" && clapTarget)
        {
            // An entry that already names an instrument is used as it is; otherwise the bundle is
            // opened and each instrument in it becomes an entry. An id already in the list is not
            // added again, so the first bundle that holds it wins.
            if (! plugin.id.empty() && plugin.kind == tonvik::PluginKind::instrument)
            {
                if (! holdsId (result, plugin.id))
                    result.push_back (plugin);
            }
            else if (clapReader != nullptr)
            {
                for (const auto& descriptor : clapReader->descriptors (path))
                    if (descriptor.instrument)
                        if (auto expanded = clapInstrument (plugin, descriptor); ! holdsId (result, expanded.id))
                            result.push_back (std::move (expanded));
            }
            continue;
        }
        if (plugin.format != wanted)
            continue;

        if (family == "au")
        {
            if (plugin.kind != tonvik::PluginKind::instrument)
                continue;
            const auto name = utf8 (plugin.name);
            // Drops everything up to the first colon and space: "Maker: Piano" becomes "Piano".
            if (const auto colon = name.indexOf (": "); colon >= 0)
                plugin.name = name.substring (colon + 2).toStdString();
        }
        else
        {
            const auto kind = vendorReader != nullptr ? vendorReader->kind (path) : juce::String();
            if (! tonvik::vst3GivesSound (scan, plugin, kind.toStdString()))
                continue;
            // Fills in the id from the class id, so that the project count can match by id and not
            // by name alone.
            if (plugin.id.empty() && vendorReader != nullptr)
                if (const auto classId = vendorReader->classId (path); classId.isNotEmpty())
                    plugin.id = ("vst3:" + classId).toStdString();
        }

        // Entries without an id are never treated as duplicates, because equal names do not prove
        // that they are the same plug-in.
        const auto same = ! plugin.id.empty()
                          && std::any_of (result.begin(), result.end(), [&plugin] (const auto& p)
                                          { return p.id == plugin.id && p.name == plugin.name && p.vendor == plugin.vendor; });
        if (! same)
            result.push_back (std::move (plugin));
    }
    return result;
}

std::vector<ExportInstrumentItem> instrumentItems (const tonvik::InstalledPluginScan& scan, const juce::String& family,
                                                   const tonvik::Vst3VendorReader* vendorReader, const tonvik::ClapDescriptorReader* clapReader,
                                                   const juce::String& targetKey, bool clapTarget)
{
    auto items = stockItems (targetKey);
    for (const auto& plugin : instrumentsOf (scan, family, vendorReader, clapReader, clapTarget))
    {
        ExportInstrumentItem item;
        item.name = utf8 (plugin.name);
        item.vendor = utf8 (plugin.vendor);
        item.pluginId = utf8 (plugin.id);
        item.path = utf8 (plugin.path);
        item.selectable = true;
        item.format = utf8 (plugin.format);
        // The looked-up vendor goes into displayVendor only. The vendor field stays empty because
        // it is part of the name key used for counting.
        if (plugin.vendor.empty() && plugin.format == "vst3" && vendorReader != nullptr)
            item.displayVendor = vendorReader->known (item.path);
        items.push_back (std::move (item));
    }
    return items;
}

void appendClapInstruments (tonvik::InstalledPluginScan& scan, const tonvik::ClapDescriptorReader& clapReader)
{
    // Works on a copy, since adding to scan.plugins while looping over it would invalidate the
    // iterators.
    const auto before = scan.plugins;
    for (const auto& plugin : before)
    {
        if (plugin.format != "clap" || ! plugin.id.empty())
            continue;
        for (const auto& descriptor : clapReader.descriptors (utf8 (plugin.path)))
        {
            if (! descriptor.instrument)
                continue;
            auto expanded = clapInstrument (plugin, descriptor);
            // The path is compared as well as the id, so the same instrument in two bundles gets
            // two entries. It also means that a second call on the same scan adds nothing.
            const auto there = std::any_of (scan.plugins.begin(), scan.plugins.end(), [&expanded] (const auto& p)
                                            { return p.format == "clap" && p.id == expanded.id
                                                     && juce::File (utf8 (p.path)) == juce::File (utf8 (expanded.path)); });
            if (! there)
                scan.plugins.push_back (std::move (expanded));
        }
    }
}

juce::String loadInstrumentProjectCounts (TonvikDatabase& database, const std::vector<ExportInstrumentItem>& items,
                                          std::vector<int>& counts)
{
    // Set before the query, so that the caller finds -1 for each item if an error ends the
    // function early.
    counts.assign (items.size(), -1);
    // The left join keeps projects that have no user data row; a plain join would drop them from
    // the counts.
    const juce::String sql =
        juce::String ("SELECT DISTINCT d.plugin_id, d.name, d.vendor, d.project_id, p.source_format, d.format FROM project_devices d")
        + " JOIN projects p ON p.id = d.project_id JOIN tracks t ON t.id = d.track_id LEFT JOIN user_project_data u ON u.project_uid = p.uid"
        + " WHERE p.available = 1 AND u.removed_at IS NULL AND d.role = 'instrument' AND d.format IN ('vst3', 'clap')";

    // Sets of project ids, so a project with the instrument on several tracks counts once.
    std::map<juce::String, std::set<std::int64_t>> byId, byName;
    TonvikDatabase::Statement statement (database, sql);
    if (statement.stmt == nullptr)
        return juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));
    int step = SQLITE_ROW;
    while ((step = sqlite3_step (statement.stmt)) == SQLITE_ROW)
    {
        if (! tonvik::isSoundSourceFormat (column (statement.stmt, 4).toStdString()))
            continue;
        const auto id = column (statement.stmt, 0);
        const auto project = sqlite3_column_int64 (statement.stmt, 3);
        // A device goes into one map only: by id if it has one, else by name.
        if (id.isNotEmpty())
            byId[id].insert (project);
        else
            byName[nameKey (column (statement.stmt, 5), column (statement.stmt, 1), column (statement.stmt, 2))].insert (project);
    }
    // The loop also ends on an error, and rows read up to then would give counts that are too low.
    if (step != SQLITE_DONE)
        return juce::String::fromUTF8 (sqlite3_errmsg (database.getHandle()));

    for (size_t i = 0; i < items.size(); ++i)
    {
        const auto& item = items[i];
        if (item.format != "vst3" && item.format != "clap")
            continue;
        // The two sets are merged, not added up: projects 1, 2 and 3 by id and 3 and 4 by name
        // make 4, not 5. An instrument found in neither map gets 0, unlike the -1 of an uncounted
        // format.
        std::set<std::int64_t> projects;
        if (const auto named = byName.find (nameKey (item.format, item.name, item.vendor)); named != byName.end())
            projects = named->second;
        if (item.pluginId.isNotEmpty())
            if (const auto found = byId.find (item.pluginId); found != byId.end())
                projects.insert (found->second.begin(), found->second.end());
        counts[i] = (int) projects.size();
    }
    return {};
}

void readInstrumentProjectCounts (juce::ThreadPool& pool, const juce::File& databaseFile, std::vector<ExportInstrumentItem> items,
                                  std::function<bool()> alive, std::function<void (const std::vector<int>&)> done)
{
    // Process-wide, so that a newer request of any window makes the older counts void.
    static std::atomic<std::int64_t> latest { 0 };
    // Each call takes the next number, and the check on delivery compares it with the latest one.
    const auto request = ++latest;

    struct CountJob : juce::ThreadPoolJob
    {
        CountJob() : juce::ThreadPoolJob ("Export instrument project counts") {}

        JobStatus runJob() override
        {
            TonvikDatabase reader;
            // If the database does not open or the query fails, the job ends without calling
            // `done`.
            if (! reader.open (databaseFile, TonvikDatabase::Role::Reader))
                return jobHasFinished;
            std::vector<int> counts;
            if (loadInstrumentProjectCounts (reader, items, counts).isNotEmpty() || shouldExit())
                return jobHasFinished;
            // Captures copies and not the job, which the pool may have deleted by the time the
            // message thread runs this.
            juce::MessageManager::callAsync ([alive = alive, done = done, request = request, counts = std::move (counts)]
            {
                // Checked at delivery because a newer request may have started, or the receiver
                // gone away, while the message was queued.
                if (latest == request && alive && alive() && done)
                    done (counts);
            });
            return jobHasFinished;
        }

        juce::File databaseFile;
        std::vector<ExportInstrumentItem> items;
        std::function<bool()> alive;
        std::function<void (const std::vector<int>&)> done;
        std::int64_t request = 0;
    };
    auto job = std::make_unique<CountJob>();
    job->databaseFile = databaseFile;
    job->items = std::move (items);
    job->alive = std::move (alive);
    job->done = std::move (done);
    job->request = request;
    // The pool takes ownership here and deletes the job after it has run.
    pool.addJob (job.release(), true);
}
