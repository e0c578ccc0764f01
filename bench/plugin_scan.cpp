// The plugin inventory over generated data:
//   - scanInstalledPlugins over 2,000 generated bundles in 40 maker folders (half VST3 with
//     module information, a quarter Audio Units with an XML property list, the rest
//     CLAP and VST2), warm file system cache: goal under 2 s;
//   - countProjectPlugins over 200,000 device rows of 10,000 projects against a scan of 1,500
//     installed plugins, with install states and files: goal under 3 s.
#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/InstalledPlugins.h"
#include "Plugins/Catalogue/ProjectPluginCounts.h"

#include <benchmark/benchmark.h>

#include <juce_core/juce_core.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
namespace fs = std::filesystem;

constexpr int bundleCount = 2000;
constexpr int makerFolders = 40;
constexpr int projectCount = 10000;
constexpr int rowsPerProject = 20;

void writeFile (const fs::path& file, const std::string& text)
{
    fs::create_directories (file.parent_path());
    std::ofstream (file, std::ios::binary) << text;
}

std::string hexId (int n)
{
    char text[33];
    std::snprintf (text, sizeof text, "%08X%024d", n, n);
    return text;
}

/** Four hexadecimal digits of n, an Audio Unit subtype of its own for each of 65,536 plugins. */
std::string subtypeOf (int n)
{
    char text[5];
    std::snprintf (text, sizeof text, "%04X", n & 0xFFFF);
    return text;
}

std::string moduleInfo (int n)
{
    std::string classes;
    for (int c = 0; c < 1 + n % 3; ++c)
        classes += "    { \"CID\": \"" + hexId (n * 4 + c) + "\", \"Category\": \"Audio Module Class\", \"Name\": \"Plugin " + std::to_string (n)
                 + "\", \"Vendor\": \"Maker\", \"Sub Categories\": [ \"" + (c == 0 ? "Instrument" : "Fx") + "\", \"Synth\", ], },\n";
    return "{\n  \"Name\": \"Plugin " + std::to_string (n) + "\",\n  \"Version\": \"1.0.0\",\n  \"Factory Info\": { \"Vendor\": \"Maker "
         + std::to_string (n % makerFolders) + "\", \"URL\": \"\", \"E-Mail\": \"\", \"Flags\": { \"Unicode\": true, }, },\n"
         + "  \"Compatibility\": { \"Classes\": [], },\n  \"Classes\": [\n" + classes + "  ],\n}\n";
}

std::string infoPlist (int n)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
           "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n"
           "\t<key>CFBundleIdentifier</key>\n\t<string>com.maker.plugin"
         + std::to_string (n) + "</string>\n\t<key>CFBundleExecutable</key>\n\t<string>Plugin</string>\n"
         + "\t<key>AudioComponents</key>\n\t<array>\n\t\t<dict>\n\t\t\t<key>type</key>\n\t\t\t<string>" + (n % 2 == 0 ? "aumu" : "aufx")
         + "</string>\n\t\t\t<key>subtype</key>\n\t\t\t<integer>" + std::to_string (0x41000000 + n)
         + "</integer>\n\t\t\t<key>manufacturer</key>\n\t\t\t<string>Makr</string>\n\t\t\t<key>name</key>\n\t\t\t<string>Maker "
         + std::to_string (n % makerFolders) + ": Plugin " + std::to_string (n) + "</string>\n\t\t\t<key>version</key>\n"
         + "\t\t\t<integer>65536</integer>\n\t\t</dict>\n\t</array>\n</dict>\n</plist>\n";
}

const fs::path& pluginTree()
{
    static const fs::path root = [] {
        const auto folder = fs::temp_directory_path() / ("tonvik-bench-plugins-" + std::to_string (::getpid()));
        fs::remove_all (folder);
        for (int n = 0; n < bundleCount; ++n)
        {
            const auto maker = folder / ("Maker " + std::to_string (n % makerFolders));
            const auto name = "Plugin " + std::to_string (n);
            if (n % 2 == 0)
            {
                const auto bundle = maker / (name + ".vst3");
                writeFile (bundle / "Contents" / "Resources" / "moduleinfo.json", moduleInfo (n));
                writeFile (bundle / "Contents" / "x86_64-linux" / (name + ".so"), "code");
            }
            else if (n % 4 == 1)
                writeFile (maker / (name + ".component") / "Contents" / "Info.plist", infoPlist (n));
            else if (n % 8 == 3)
                writeFile (maker / (name + ".clap"), "code");
            else
                writeFile (maker / (name + ".vst") / "Contents" / "Info.plist", "");
        }
        return folder;
    }();
    return root;
}

void BM_ScanGeneratedBundles (benchmark::State& state)
{
    const std::vector<tonvik::PluginRoot> roots { { pluginTree().string() } };
    // One scan before timing, so that the listings and files come from the cache.
    auto scan = tonvik::scanInstalledPlugins (roots);
    for (auto _ : state)
    {
        scan = tonvik::scanInstalledPlugins (roots);
        benchmark::DoNotOptimize (scan.plugins.data());
    }
    state.counters["plugins"] = (double) scan.plugins.size();
    state.counters["versionBases"] = (double) scan.versionNames.size();
}
BENCHMARK (BM_ScanGeneratedBundles)->Unit (benchmark::kMillisecond)->Iterations (5);

struct Library
{
    std::vector<tonvik::PluginCountProject> projects;
    std::vector<TonvikPluginCountQueries::DeviceRow> rows;
    std::set<std::int64_t> current;
    tonvik::InstalledPluginScan scan;
};

const Library& library()
{
    static const Library generated = [] {
        const char* formats[] = { "ableton", "reaper", "bitwig", "flstudio", "logic", "cubase", "studioone", "mpc" };
        Library library;
        for (int i = 0; i < 1500; ++i)
        {
            tonvik::InstalledPlugin plugin;
            plugin.format = i % 3 == 0 ? "au" : i % 3 == 1 ? "vst3" : "vst2";
            plugin.name = "Plugin " + std::to_string (i) + (plugin.format == "vst3" ? ".vst3" : plugin.format == "vst2" ? ".vst" : "");
            plugin.nameKey = tonvik::pluginNameKey ("Plugin " + std::to_string (i));
            plugin.vendor = "Maker " + std::to_string (i % 97);
            plugin.id = plugin.format == "vst3" ? "vst3:" + hexId (i) : plugin.format == "au" ? "au:aumu:" + subtypeOf (i) + ":Makr" : "";
            plugin.path = "/usr/lib/vst3/" + plugin.name;
            plugin.kind = i % 2;
            library.scan.plugins.push_back (std::move (plugin));
        }
        library.scan.pluginsChecked = library.scan.audioUnitsChecked = true;

        std::int64_t rowId = 0;
        for (int p = 1; p <= projectCount; ++p)
        {
            library.projects.push_back ({ p, formats[p % 8] });
            if (p % 13 != 0)
                library.current.insert (p);
            for (int d = 0; d < rowsPerProject; ++d)
            {
                // 3,000 plugins, half of them installed, in the formats projects store them.
                const int plugin = (p * 7 + d * 131) % 3000;
                TonvikPluginCountQueries::DeviceRow row;
                row.id = ++rowId;
                row.projectId = p;
                auto& device = row.device;
                device.role = d == 0 ? "instrument" : "audioFX";
                if (d % 5 == 4)
                {
                    device.format = "builtin";
                    device.name = "EQ " + std::to_string (d);
                    device.pluginId = "builtin:ableton:eq" + std::to_string (d);
                }
                else
                {
                    device.format = plugin % 3 == 0 ? "au" : plugin % 3 == 1 ? "vst3" : "vst2";
                    device.name = "Plugin " + std::to_string (plugin);
                    device.vendor = plugin % 4 == 0 ? "" : "Maker " + std::to_string (plugin % 97);
                    device.pluginId = device.format == "vst3"  ? "vst3:" + hexId (plugin)
                                      : device.format == "au" ? "au:aumu:" + subtypeOf (plugin) + ":Makr"
                                                              : "vst2:" + std::to_string (plugin % 5 == 0 ? 0 : plugin);
                    device.fileName = device.format == "vst2" ? "C:\\VST\\Plugin " + std::to_string (plugin) + ".dll" : "";
                }
                row.nameKey = device.format == "builtin" ? device.pluginId : tonvik::pluginNameKey (device.name);
                library.rows.push_back (std::move (row));
            }
        }
        return library;
    }();
    return generated;
}

void BM_CountProjectPlugins (benchmark::State& state)
{
    const auto& generated = library();
    std::size_t groups = 0;
    for (auto _ : state)
    {
        std::vector<tonvik::DeviceInstallState> states;
        std::vector<tonvik::InstalledFiles> files;
        const auto counts = tonvik::countProjectPlugins (generated.projects, generated.rows, generated.current, &generated.scan, &states, &files);
        groups = counts.groupNames.size();
        benchmark::DoNotOptimize (counts.counts.size());
    }
    state.counters["rows"] = (double) generated.rows.size();
    state.counters["groups"] = (double) groups;
}
BENCHMARK (BM_CountProjectPlugins)->Unit (benchmark::kMillisecond)->Iterations (3);

/** Leaves no generated tree behind in the temporary folder. */
struct TreeCleanup
{
    ~TreeCleanup()
    {
        std::error_code ignored;
        fs::remove_all (fs::temp_directory_path() / ("tonvik-bench-plugins-" + std::to_string (::getpid())), ignored);
    }
} cleanup;
} // namespace
