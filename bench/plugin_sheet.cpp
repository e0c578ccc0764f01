// What the plugin sheet and the MIDI tab's instrument cells cost on the message thread.
// Goals: the instrument cells of 2,000 clips, each on a track of its own (so no clip shares
// its track's install check) against a scan of 3,000 installed plugins, in under 20 ms; and a
// sheet load of 300 projects with 3,000 tracks found under two plugin ids, from the finished
// read to the rows given to the sound list (merge, rows, install answers, the list's rebuild),
// in under 200 ms.

#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "UI/Plugins/PluginSoundList.h"
#include "UI/Plugins/PluginSoundSheetRows.h"
#include "ViewModel/Project/ClipInstrumentCells.h"

#include "BenchGoals.h"
#include "GuiFramework.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace
{
constexpr int clipCount = 2000, installedCount = 3000;
constexpr int projectCount = 300, tracksPerProject = 10;

using Clock = std::chrono::steady_clock;

double millisecondsSince (Clock::time_point start)
{
    return std::chrono::duration<double, std::milli> (Clock::now() - start).count();
}

tonvik::InstalledPluginScan largeScan()
{
    tonvik::InstalledPluginScan scan;
    const char* formats[] = { "vst3", "clap", "au", "vst2" };
    for (int i = 0; i < installedCount; ++i)
    {
        tonvik::InstalledPlugin plugin;
        plugin.format = formats[i % 4];
        plugin.name = "Synth " + std::to_string (i) + (plugin.format == "au" ? "" : "." + plugin.format);
        plugin.nameKey = tonvik::pluginNameKey (plugin.name);
        plugin.vendor = "Maker " + std::to_string (i % 90);
        plugin.path = "/Library/Audio/Plug-Ins/" + plugin.name;
        plugin.kind = tonvik::PluginKind::instrument;
        scan.plugins.push_back (std::move (plugin));
    }
    scan.pluginsChecked = true;
    scan.audioUnitsChecked = true;
    tonvik::buildVersionBases (scan);
    return scan;
}

const tonvik::InstalledPluginScan& scan()
{
    static const auto shared = largeScan();
    return shared;
}

void instrumentCells (benchmark::State& state)
{
    // Installed, missing, built in and VST2 instruments by turns; every clip 16 bars long.
    std::vector<TonvikQueries::ProjectViewRows::DeviceViewRow> devices;
    std::vector<ClipRowView> clips;
    for (int i = 0; i < clipCount; ++i)
    {
        TonvikQueries::ProjectViewRows::DeviceViewRow device;
        device.trackId = i + 1;
        device.device.role = "instrument";
        device.device.format = i % 4 == 2 ? "builtin" : i % 4 == 3 ? "vst2" : "vst3";
        device.device.name = i % 4 == 1 ? "Not Here " + std::to_string (i) : "Synth " + std::to_string ((i * 4) % installedCount);
        devices.push_back (std::move (device));
        ClipRowView clip;
        clip.clipId = i + 1;
        clip.trackId = i + 1;
        clip.notes.barFraction = 1.0 / 16.0;
        clips.push_back (std::move (clip));
    }

    double total = 0.0;
    for (auto _ : state)
    {
        auto rows = clips;
        const auto start = Clock::now();
        applyClipInstrumentCells (devices, &scan(), "ableton", rows);
        total += millisecondsSince (start);
        benchmark::DoNotOptimize (rows.data());
    }
    const auto perCall = total / (double) state.iterations();
    state.counters["cells_ms"] = perCall;
    tonvik::bench::reportUnder ("instrument cells of 2,000 clips", perCall, 20.0, "ms");
}

/** What the read hands over: the same projects found under each of two plugin ids, the second
    time with one more track each and the others again. */
std::vector<std::vector<tonvik::SoundSourceProject>> foundPerChoice()
{
    std::vector<std::vector<tonvik::SoundSourceProject>> found (2);
    for (int choice = 0; choice < 2; ++choice)
        for (int p = 0; p < projectCount; ++p)
        {
            tonvik::SoundSourceProject project;
            project.id = p + 1;
            project.name = "Project " + std::to_string (p);
            project.format = "ableton";
            const int tracks = choice == 0 ? tracksPerProject - 1 : tracksPerProject;
            for (int t = 0; t < tracks; ++t)
            {
                tonvik::SoundSourceTrack track;
                track.id = (p + 1) * 100 + t;
                track.name = "Track " + std::to_string (t);
                track.noteCount = t % 3 == 0 ? 0 : 24;
                track.instrument.format = "vst3";
                track.instrument.name = "Synth 8";
                track.instrument.pluginId = choice == 0 ? "" : "vst3:0123456789ABCDEF0123456789ABCDEF";
                project.tracks.push_back (std::move (track));
            }
            found[(size_t) choice].push_back (std::move (project));
        }
    return found;
}

void sheetLoad (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    const auto found = foundPerChoice();
    std::vector<PluginOverviewProject> overview;
    for (int p = projectCount; p >= 1; --p)
    {
        PluginOverviewProject project;
        project.projectId = p;
        project.name = "Project " + juce::String (p - 1);
        project.format = "ableton";
        project.version = "11.3";
        overview.push_back (project);
    }

    PluginSoundList list;
    list.setSize (440, 700);
    double total = 0.0;
    std::size_t tracks = 0;
    for (auto _ : state)
    {
        auto copies = found;
        const auto start = Clock::now();
        std::vector<tonvik::SoundSourceProject> merged;
        for (auto& one : copies)
            mergeSoundSources (merged, std::move (one));
        auto rows = pluginSoundSheetRows (merged, overview, &scan());
        list.setProjects (rows);
        total += millisecondsSince (start);
        tracks = (std::size_t) list.trackCount();
        list.setProjects ({});
    }
    if (tracks != (std::size_t) (projectCount * tracksPerProject))
        state.SkipWithError ("the sheet did not list every track once");
    const auto perLoad = total / (double) state.iterations();
    state.counters["load_ms"] = perLoad;
    tonvik::bench::reportUnder ("plugin sheet rows of 300 projects and 3,000 tracks", perLoad, 200.0, "ms");
}
} // namespace

BENCHMARK (instrumentCells)->Unit (benchmark::kMillisecond);
BENCHMARK (sheetLoad)->Unit (benchmark::kMillisecond);
