// The plugin count run of the Plugins main tab over a generated library:
//   - the whole background run (the five reads in one transaction on a private connection,
//     the counting and the overview rows) over 200,000 device rows of 10,000 projects against
//     a scan of 1,500 installed plugins: goal under 3 s;
//   - what the message thread does with a landed run (a plugin cell with its tooltip per
//     project and the row devices by key): goal under 100 ms;
//   - the unique-name test of 5,000 overview rows: goal under 1 s;
//   - the grouping, install check and keys of the Filter studio's plugin choices over 50,000
//     device rows: goal under 100 ms.
#include "BenchGoals.h"
#include "GeneratedLibrary.h"
#include "TickTimes.h"

#include "Core/MusicDna/CalcList.h"
#include "Core/PluginIds/PluginNameKey.h"
#include "FilterStudio/StudioDates.h"
#include "Library/Queries/Plugins/QueriesPluginCounts.h"
#include "Library/Queries/Plugins/QueriesPluginProjectList.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"
#include "Plugins/Catalogue/DeviceGroups.h"
#include "Plugins/Catalogue/PluginOverviewModel.h"
#include "Plugins/Catalogue/PluginTooltip.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"
#include "ViewModel/ProjectPluginCountView.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>

namespace
{
constexpr int projectCount = 10000;
constexpr int rowsPerProject = 20;
constexpr int installedCount = 1500;

// Gives 32 characters, eight hex digits and 24 decimal ones, and the buffer has one more for the
// terminator. 255 becomes "000000FF" followed by 21 zeros and "255". Different numbers give
// different ids.
std::string hexId (int n)
{
    char text[33];
    std::snprintf (text, sizeof text, "%08X%024d", n, n);
    return text;
}

// The same project and slot always give the same device, so the benchmarks can rebuild the rows at
// will. Projects 3000 apart have the same devices.
tonvik::ProjectDevice deviceOf (int project, int d)
{
    tonvik::ProjectDevice device;
    // Project 1, slot 0 gives plugin 7: 7 % 3 is 1, so it is the vst3 "Plugin 7" by "Maker 7".
    // Numbers run to 2999 while installedScan stops at 1499, so plugins from 1500 up have no
    // installed counterpart.
    const int plugin = (project * 7 + d * 131) % 3000;
    device.channel = "c" + std::to_string (d);
    device.role = d == 0 ? "instrument" : "audioFX";
    // Slots 4, 9, 14 and 19 are built in, the same four devices in every project. They make up
    // 40,000 of the 200,000 rows and have no vendor.
    if (d % 5 == 4)
    {
        device.format = "builtin";
        device.name = "EQ " + std::to_string (d);
        device.pluginId = "builtin:ableton:eq" + std::to_string (d);
        return device;
    }
    device.format = plugin % 3 == 0 ? "au" : plugin % 3 == 1 ? "vst3" : "vst2";
    device.name = "Plugin " + std::to_string (plugin);
    // A quarter of the plugin numbers come without a vendor, although the installed plugin of that
    // number has one.
    device.vendor = plugin % 4 == 0 ? "" : "Maker " + std::to_string (plugin % 97);
    // An au device has no id, which leaves its name and vendor to identify it.
    device.pluginId = device.format == "vst3" ? "vst3:" + hexId (plugin) : device.format == "vst2" ? "vst2:" + std::to_string (plugin) : "";
    return device;
}

// Uses the same number rules as deviceOf: format by i % 3, vendor by i % 97, and hexId for vst3
// ids. If one side changes alone, devices and installed plugins no longer fit together.
tonvik::InstalledPluginScan installedScan()
{
    tonvik::InstalledPluginScan scan;
    for (int i = 0; i < installedCount; ++i)
    {
        tonvik::InstalledPlugin plugin;
        plugin.format = i % 3 == 0 ? "au" : i % 3 == 1 ? "vst3" : "vst2";
        plugin.name = "Plugin " + std::to_string (i) + (plugin.format == "vst3" ? ".vst3" : plugin.format == "vst2" ? ".vst" : "");
        // Made from the name without its file ending, as the device rows carry it.
        plugin.nameKey = tonvik::pluginNameKey ("Plugin " + std::to_string (i));
        plugin.vendor = "Maker " + std::to_string (i % 97);
        // Only vst3 entries get an id. The vst2 devices do have one, but find none on the
        // installed side to compare it with.
        plugin.id = plugin.format == "vst3" ? "vst3:" + hexId (i) : "";
        plugin.path = "/nowhere/" + plugin.name;
        scan.plugins.push_back (std::move (plugin));
    }
    scan.pluginsChecked = scan.audioUnitsChecked = true;
    return scan;
}

// Generated on the first call and kept for the rest of the process. Only the count run uses it;
// the other two benchmarks make their input in memory.
tonvik::bench::GeneratedLibrary& library()
{
    static tonvik::bench::GeneratedLibrary generated ("tonvik-bench-plugin-counts");
    static const bool written = []
    {
        generated.write ([] (TonvikDatabase& writer)
        {
            for (int p = 1; p <= projectCount; ++p)
            {
                tonvik::Project project;
                project.path = "/music/project " + std::to_string (p) + ".als";
                project.sourceFormat = p % 2 == 0 ? "ableton" : "reaper";
                // 48 letters and the last 16 digits of hexId make 64 characters. The project
                // number sits in those digits, so checksums do not repeat.
                project.sourceChecksum = std::string (48, 'a') + hexId (p).substr (16);
                project.sourceModified = 1600000000000 + p;
                project.sourceSize = 1;
                project.calcs = tonvik::calcsInCode();
                for (int d = 0; d < rowsPerProject; ++d)
                    project.devices.push_back (deviceOf (p, d));
                tonvik::bench::writeProject (writer, project);
            }
        });
        return true;
    }();
    benchmark::DoNotOptimize (written);
    return generated;
}

// Keeps what outlives the reads. The device rows themselves are dropped at the end of countRun, so
// their number is stored for the counter.
struct CountRun
{
    tonvik::ProjectPluginCounts counts;
    std::vector<TonvikPluginCountQueries::ProjectFormat> projects;
    PluginOverviewModelResult overview;
    std::size_t rows = 0;
};

// Opens its own reader on each call, so the cost of opening the database is part of the run. It
// throws if that fails, as an empty run would look fast.
CountRun countRun (const juce::File& databaseFile, const tonvik::InstalledPluginScan& scan)
{
    TonvikDatabase reader;
    if (! reader.open (databaseFile, TonvikDatabase::Role::Reader))
        throw std::runtime_error (reader.lastError.toStdString());
    CountRun run;
    std::vector<TonvikPluginCountQueries::DeviceRow> devices;
    std::set<std::int64_t> current;
    std::vector<TonvikStudioQueries::ProjectName> names;
    std::map<std::int64_t, std::string> uids;
    // The loads return an error text that is empty on success, so && stops at the first one that
    // fails. One transaction lets the device rows, names and uids describe the same state of the
    // library.
    reader.inTransaction ([&]
    {
        return TonvikPluginCountQueries::loadProjectFormats (reader, run.projects).isEmpty()
               && TonvikPluginCountQueries::loadDevices (reader, devices).isEmpty()
               && TonvikPluginCountQueries::loadCurrentProjectDeviceCalcs (reader, current).isEmpty()
               && TonvikStudioQueries::loadProjectNames (reader, names, false).isEmpty()
               && TonvikPluginProjectListQueries::loadProjectUids (reader, uids).isEmpty();
    });
    std::vector<tonvik::PluginCountProject> counted;
    for (const auto& project : run.projects)
        counted.push_back ({ project.projectId, project.sourceFormat });
    // Filled by countProjectPlugins and then read by makePluginOverviewModel, so the two calls
    // cannot change places.
    std::vector<tonvik::DeviceInstallState> states;
    std::vector<tonvik::InstalledFiles> files;
    run.counts = tonvik::countProjectPlugins (counted, devices, current, &scan, &states, &files);
    run.overview = makePluginOverviewModel (devices, run.counts.deviceGroupKeys, run.counts.groupNames, states, names, &scan,
                                            (std::int32_t) run.projects.size(), files, uids,
                                            [&names] (std::int64_t id) -> std::optional<std::int32_t>
                                            {
                                                // Asks for the date of a single project by passing a
                                                // set of one id. A project without a date gives no
                                                // year.
                                                const auto date = studioDateForProjects (std::set<std::int64_t> { id }, names, true);
                                                return date.hasDate ? std::optional<std::int32_t> (date.year) : std::nullopt;
                                            });
    run.rows = devices.size();
    return run;
}

// timed() gives milliseconds, so 2500 becomes 2.5 s.
double secondsOf (const std::function<void()>& work)
{
    return tonvik::bench::timed (work) / 1e3;
}

// Each iteration overwrites both the time and the result, so the goal is checked on the last run,
// and that run also feeds the apply step below.
void BM_PluginCountRun (benchmark::State& state)
{
    auto& generated = library();
    const auto scan = installedScan();
    CountRun run;
    double seconds = 0;
    for (auto _ : state)
        seconds = secondsOf ([&] { run = countRun (generated.file, scan); });
    state.counters["rows"] = (double) run.rows;
    state.counters["groups"] = (double) run.overview.state.rows.size();
    tonvik::bench::reportUnder ("plugin-counts: count run over 200,000 device rows", seconds, 3.0, "s");

    double applySeconds = 0;
    // Timed once, after the loop, and left out of the time the benchmark library shows.
    applySeconds = secondsOf ([&]
    {
        std::map<std::int64_t, ProjectPluginCountView> cells;
        // A project that has no entry in the counts gets no cell.
        for (const auto& project : run.projects)
            if (const auto count = run.counts.counts.find (project.projectId); count != run.counts.counts.end())
                cells[project.projectId] = { count->second.known, count->second.installChecked, count->second.pluginCount,
                                             count->second.missingCount,
                                             tonvik::projectPluginTooltip (count->second, project.sourceFormat, &scan) };
        std::map<std::string, std::vector<std::int64_t>> rowDevices;
        // Moves the id lists out of the overview, so this step can be done only once per run.
        for (auto& [key, ids] : run.overview.rowDevices)
            rowDevices[key.toStdString()] = std::move (ids);
        benchmark::DoNotOptimize (cells.size() + rowDevices.size());
    });
    tonvik::bench::reportUnder ("plugin-counts: message-thread apply of 10,000 projects", applySeconds * 1000.0, 100.0, "ms");
}
BENCHMARK (BM_PluginCountRun)->Unit (benchmark::kMillisecond)->Iterations (3);

// Times the naming on generated keys, all different because each holds its own hexId. Every third
// key has a second part and every fiftieth ends in "#2": 3 gives both a vst3 and a vst2 part, 50 a
// vst3 part and "#2", and 0 all three.
void BM_UniqueNames (benchmark::State& state)
{
    std::vector<juce::String> keys;
    for (int i = 0; i < 5000; ++i)
        keys.push_back ("vst3:" + juce::String (hexId (i)) + "|" + (i % 3 == 0 ? "vst2:plugin " + juce::String (i) + ":Maker|" : juce::String())
                        + (i % 50 == 0 ? "#2" : ""));
    double seconds = 0;
    for (auto _ : state)
        seconds = secondsOf ([&] { benchmark::DoNotOptimize (uniquePluginNames (keys).size()); });
    tonvik::bench::reportUnder ("plugin-counts: unique names of 5,000 rows", seconds, 1.0, "s");
}
BENCHMARK (BM_UniqueNames)->Unit (benchmark::kMillisecond)->Iterations (3);

void BM_StudioPluginGrouping (benchmark::State& state)
{
    const auto scan = installedScan();
    std::vector<tonvik::ProjectDevice> devices;
    // 2500 projects of 20 slots make 50,000 rows, the same devices the first 2500 projects of the
    // generated library hold.
    for (int p = 1; p <= 2500; ++p)
        for (int d = 0; d < rowsPerProject; ++d)
            devices.push_back (deviceOf (p, d));
    double seconds = 0;
    for (auto _ : state)
        seconds = secondsOf ([&]
        {
            // Devices go in first and installed plugins after them. The loop below uses one index
            // for devices, inputs and groupOf, which holds only in this order.
            std::vector<tonvik::DeviceGroupInput> inputs;
            inputs.reserve (devices.size() + scan.plugins.size());
            for (const auto& device : devices)
                inputs.push_back (tonvik::groupInputOf (device));
            for (const auto& plugin : scan.plugins)
                inputs.push_back (tonvik::groupInputOf (plugin));
            const auto groups = tonvik::groupDevices (inputs);
            const auto states = tonvik::checkDeviceInstallations (devices, scan, nullptr, nullptr);
            // One set per group, installed plugins included. Only devices are entered below, so a
            // group made up of installed plugins alone keeps an empty set.
            std::vector<std::set<std::string>> identities (groups.names.size());
            for (std::size_t i = 0; i < devices.size(); ++i)
                identities[(std::size_t) groups.groupOf[i]].insert (tonvik::pluginIdentityOf (devices[i], inputs[i].nameKey));
            // Adding the two sizes uses both results, so neither the keys nor the install check
            // can be optimised away.
            benchmark::DoNotOptimize (tonvik::pluginGroupKeys (identities).size() + states.size());
        });
    state.counters["rows"] = (double) devices.size();
    tonvik::bench::reportUnder ("plugin-counts: studio plugin choices over 50,000 rows", seconds * 1000.0, 100.0, "ms");
}
BENCHMARK (BM_StudioPluginGrouping)->Unit (benchmark::kMillisecond)->Iterations (3);
} // namespace
