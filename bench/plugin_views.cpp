// What the plugin views cost on the message thread.
// Goals: the project page's Plugins tab paints 2,000 devices at 1280 x 800 in at most 8 ms
// (only the rows in view are drawn), by plugin and by track; the plugin sheet's sound list of
// 300 projects and 3,000 tracks answers a keystroke that keeps the shown rows in at most 5 ms
// and one that changes them in at most 50 ms; the Plugins main tab takes a state of 5,000
// plugins (counts, filter, sort, selection) in at most 50 ms, and its maker filter box over
// those plugins and 1,000 makers opens in at most 100 ms.

#include "UI/Plugins/PluginOverviewView.h"
#include "UI/Plugins/PluginSoundList.h"
#include "UI/Project/PluginsTabView.h"

#include "GuiFramework.h"

#include <benchmark/benchmark.h>

namespace
{
constexpr int deviceCount = 2000, projectCount = 300, tracksPerProject = 10;
constexpr int overviewPluginCount = 5000, overviewMakerCount = 1000;

PluginsTabData manyDevices()
{
    const juce::String statuses[] = { "Installed", "Missing", "Unknown if installed", "Installed as AU",
                                      juce::String::fromUTF8 ("Missing · Serum installed") };
    PluginsTabData data;
    for (int i = 0; i < deviceCount; ++i)
    {
        PluginRowView row;
        row.name = "Plugin " + juce::String (i % 700);
        row.vendor = "Maker " + juce::String (i % 40);
        row.vendorSource = "The project file names the maker.";
        row.kind = i % 5 == 0 ? "Instrument" : "Effect";
        row.format = i % 9 == 0 ? "Ableton" : "VST3";
        row.builtIn = i % 9 == 0;
        row.status = row.builtIn ? juce::String ("DAW device") : statuses[i % 5];
        row.group = juce::String (i % 700);
        // Eight devices a track; every twentieth device sits on no known track.
        row.onTrack = i % 20 != 0;
        row.track = row.onTrack ? "Track " + juce::String (i / 8) : juce::String ("Track not known");
        row.trackKey = row.track;
        row.slot = i % 8;
        row.presetState = i % 3;
        if (i % 4 == 0)
            row.files.add ("/plugins/" + row.name + ".vst3");
        data.rows.push_back (std::move (row));
    }
    data.deviceCount = deviceCount;
    data.pluginCount = 700;
    data.missingDeviceCount = deviceCount / 5;
    return data;
}

void paintPluginsTab (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    PluginsTabView view;
    view.setSize (1280, 800);
    view.setData (manyDevices());
    view.setByPlugin (state.range (0) == 1);
    juce::Image image (juce::Image::ARGB, 1280, 800, true);
    for (auto _ : state)
    {
        juce::Graphics g (image);
        view.paintEntireComponent (g, true);
        benchmark::DoNotOptimize (image.getPixelAt (640, 400));
    }
    state.SetLabel (view.isByPlugin() ? "by plugin" : "by track");
}

std::vector<ExportSoundProject> manyProjects()
{
    std::vector<ExportSoundProject> projects;
    for (int p = 0; p < projectCount; ++p)
    {
        ExportSoundProject project;
        project.id = p + 1;
        project.name = "Song " + juce::String (p);
        project.dawText = "Ableton Live 11";
        project.format = "ableton";
        for (int t = 0; t < tracksPerProject; ++t)
        {
            ExportSoundTrack track;
            track.id = (p + 1) * 100 + t;
            track.name = "Track " + juce::String (t);
            track.playable = t % 4 != 3;
            track.reason = track.playable ? juce::String() : juce::String ("The plugin is not installed");
            track.previewKind = t % 5 == 4 ? ExportPreviewKind::demoNotes : ExportPreviewKind::trackNotes;
            track.pictureLabel = "First 8 bars";
            track.formatLabel = "VST3";
            track.runsHere = t % 2 == 0;
            for (int n = 0; n < 16; ++n)
                track.picture.notes.push_back ({ n / 16.0, (n % 7) / 8.0, 1.0 / 20.0, 1.0 / 12.0, 0.7f });
            project.tracks.push_back (std::move (track));
        }
        project.hasTracks = true;
        projects.push_back (std::move (project));
    }
    return projects;
}

/** Types one key into the sound list's search, as the field reports it. */
void type (PluginSoundList& list, const juce::String& text)
{
    list.searchField().setTextSilently (text);
    list.searchChanged();
}

void soundListKeystroke (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    const bool changesRows = state.range (0) == 1;
    PluginSoundList list;
    list.setSize (440, 700);
    list.setProjects (manyProjects());
    // "Track 1" shows one track of each project, "Track" all of them; "tra" and "trac" both
    // show every track, so only the highlight changes.
    const juce::String a = changesRows ? "Track 1" : "tra", b = changesRows ? "Track" : "trac";
    type (list, a);
    bool flip = false;
    for (auto _ : state)
    {
        // The whole keystroke, of which rebuildRows is a part: the search, the rows and their layout.
        type (list, flip ? a : b);
        flip = ! flip;
        benchmark::DoNotOptimize (list.shownRows().size());
    }
    state.SetLabel (changesRows ? "changes the rows" : "keeps the rows");
}
PluginOverviewState manyPlugins()
{
    const juce::String subtypes[] = { "synthesizer", "reverb", "delay", "compressor", "equalizer", "" };
    PluginOverviewState state;
    state.libraryProjectCount = 1200;
    for (int i = 0; i < overviewPluginCount; ++i)
    {
        PluginOverviewRow row;
        row.key = "plugin-" + juce::String (i);
        row.name = "Plugin " + juce::String (i);
        row.maker = i % 50 == 0 ? juce::String() : "Maker " + juce::String (i % overviewMakerCount);
        row.subtype = subtypes[i % 6];
        row.isInstrument = i % 6 == 0;
        row.isEffect = ! row.isInstrument;
        row.formats = i % 3 == 0 ? juce::StringArray { "VST3", "AU" } : juce::StringArray { "VST2" };
        row.projectCount = 1 + i % 40;
        row.status = (PluginOverviewStatus) (i % 5);
        if (i % 4 != 0)
            row.newestYear = 2000 + i % 26;
        if (i % 3 != 0)
            row.installedAt = juce::Time (2010 + i % 15, i % 12, 1 + i % 28, 12, 0).toMilliseconds();
        state.rows.push_back (std::move (row));
    }
    return state;
}

void overviewSetState (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    PluginOverviewView view;
    view.setSize (1280, 800);
    // Installed or missing plugins of two formats, sorted by maker, with a plugin selected.
    view.restoreFilters (R"({"statuses": ["installed", "missing"], "formats": ["VST3", "VST2"]})");
    view.overviewTable().sortBy (PluginOverviewTable::makerColumn, true);
    const auto plugins = manyPlugins();
    view.setState (plugins);
    view.overviewTable().clickRow (10);
    for (auto _ : state)
    {
        view.setState (plugins);
        benchmark::DoNotOptimize (view.overviewTable().shownRows().size());
    }
    state.SetLabel (juce::String ((int) view.overviewTable().shownRows().size()).toStdString() + " of 5000 shown");
}

void makerBoxOpens (benchmark::State& state)
{
    tonvik::bench::guiFramework();
    PluginOverviewView view;
    view.setSize (1280, 800);
    view.setState (manyPlugins());
    for (auto _ : state)
    {
        auto box = view.makeColumnFilterBox (PluginOverviewTable::makerColumn);
        benchmark::DoNotOptimize (box->allOptions().size());
    }
}
} // namespace

BENCHMARK (overviewSetState)->Unit (benchmark::kMillisecond);
BENCHMARK (makerBoxOpens)->Unit (benchmark::kMillisecond);
BENCHMARK (paintPluginsTab)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
BENCHMARK (soundListKeystroke)->Arg (0)->Arg (1)->Unit (benchmark::kMillisecond);
