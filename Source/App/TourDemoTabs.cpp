/*
 * Turns one table of songs into the example data for two views: the figures of Music DNA and the
 * rows of the plug-in overview. Both functions walk demoSongs() in table order and number the
 * songs from 1, which is how "tour-demo-3" comes to mean the same project in either view. Plug-ins
 * are tied to songs by display name alone, and their lower-case names give the ids. Each call
 * builds its result afresh; only the tables are shared.
 */
#include "App/TourDemo.h"

#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaFilter.h"
#include "MusicDna/DnaLibraryRead.h"
#include "MusicDna/DnaSongs.h"
#include "MusicDna/DnaVersionGroups.h"

#include <algorithm>
#include <ctime>

namespace
{
// One row of the song table. An empty key stands for a song without a known key, and the names in
// instruments and effects have to match the names in demoPlugins letter for letter.
struct DemoSong
{
    const char *name, *path, *daw, *key;
    double tempo;
    int year, tracks, notes;
    std::vector<const char*> instruments, effects;
};

// The nine example projects of the library table, dated over the years so that Music DNA has
// periods to compare.
const std::vector<DemoSong>& demoSongs()
{
    // Built on the first call and kept, so the returned reference stays valid. A row's position
    // gives its id: a row put in the middle shifts the uid of every song after it.
    static const std::vector<DemoSong> songs = {
        { "Warehouse Dub", "Ableton Projects/Warehouse Dub/Warehouse Dub.als", "ableton", "F minor", 124, 2026, 14, 620,
          { "Warm Keys", "Mono Bass" }, { "Tape Delay", "Plate Reverb" } },
        { "Night Bus Sketch", "Cubase Projects/Night Bus/Night Bus Sketch.cpr", "cubase", "A minor", 96, 2025, 9, 380,
          { "Warm Keys" }, { "Plate Reverb" } },
        { "Trap Idea 14", "FL Studio/Trap Idea 14.flp", "flstudio", "", 140, 2024, 11, 540, { "Drum Sampler", "Mono Bass" },
          { "Tape Delay" } },
        { "Deep Chords Template", "Ableton Projects/Templates/Deep Chords.als", "ableton", "D minor", 122, 2023, 6, 300,
          { "Warm Keys", "String Machine" }, { "Wide Chorus" } },
        { "Film Cue 3", "REAPER/Film/Film Cue 3.rpp", "reaper", "E minor", 88, 2022, 8, 260, { "String Machine" },
          { "Plate Reverb", "Wide Chorus" } },
        { "Sunset Bass Study", "Ableton Projects/Studies/Sunset Bass.als", "ableton", "F minor", 126, 2021, 3, 150,
          { "Mono Bass" }, { "Tape Delay" } },
        { "Lofi Keys", "FL Studio/Lofi Keys.flp", "flstudio", "", 82, 2020, 5, 210, { "Warm Keys", "Drum Sampler" },
          { "Tape Delay" } },
        { "Choir Test", "Cubase Projects/Choir Test.cpr", "cubase", "C major", 100, 2019, 4, 120, { "String Machine" },
          { "Plate Reverb" } },
        { "Modular Jam", "Ableton Projects/Jams/Modular Jam.als", "ableton", "G minor", 118, 2018, 10, 480,
          { "Mono Bass", "Drum Sampler" }, { "Wide Chorus", "Tape Delay" } },
    };
    return songs;
}

// Seconds since 1970 for 1 June of the year. timegm reads the fields as UTC, so the result doesn't
// depend on the machine's time zone: 2024 gives tm_year 124 and 1717243200.
std::int64_t juneFirst (int year)
{
    std::tm day {};
    day.tm_year = year - 1900;
    // Months count from 0, so 5 is June.
    day.tm_mon = 5;
    day.tm_mday = 1;
    // Noon keeps the date on 1 June in every time zone less than twelve hours from UTC.
    day.tm_hour = 12;
    return (std::int64_t) timegm (&day);
}

struct DemoPlugin
{
    const char *name, *maker, *subtype;
    bool instrument;
    PluginOverviewStatus status;
};

// The order here settles ties in plugins(): Warm Keys, Mono Bass and Plate Reverb are each used by
// four songs and stay in this order behind Tape Delay with five.
const DemoPlugin demoPlugins[] = {
    { "Warm Keys", "North Audio", "synthesizer", true, PluginOverviewStatus::installed },
    { "Tape Delay", "North Audio", "delay", false, PluginOverviewStatus::installed },
    { "Mono Bass", "Kettle Instruments", "synthesizer", true, PluginOverviewStatus::missing },
    { "Plate Reverb", "Harbour Sound", "reverb", false, PluginOverviewStatus::installed },
    { "Drum Sampler", "Kettle Instruments", "sampler", true, PluginOverviewStatus::installed },
    { "String Machine", "Harbour Sound", "synthesizer", true, PluginOverviewStatus::missing },
    { "Wide Chorus", "North Audio", "modulation", false, PluginOverviewStatus::installed },
};

bool uses (const DemoSong& song, const char* plugin)
{
    // Wrapping the name in a juce::String compares the text; two plain char pointers would compare
    // addresses.
    const auto named = [plugin] (const char* name) { return juce::String (name) == plugin; };
    return std::any_of (song.instruments.begin(), song.instruments.end(), named)
           || std::any_of (song.effects.begin(), song.effects.end(), named);
}
} // namespace

namespace TourDemo
{
MusicDnaViewData musicDna()
{
    DnaLibrary library;
    std::int64_t id = 0;
    for (const auto& song : demoSongs())
    {
        DnaProject project;
        project.id = ++id;
        project.uid = ("tour-demo-" + juce::String (id)).toStdString();
        project.path = song.path;
        project.sourceFormat = song.daw;
        project.dateInFile = juneFirst (song.year);
        // dateInFile counts seconds and this field milliseconds.
        project.sourceModified = *project.dateInFile * 1000;
        project.trackCount = song.tracks;
        project.noteCount = song.notes;
        project.usedTicks = 960LL * 4 * 64;
        project.tempo = song.tempo;
        // Songs with an empty key, such as Lofi Keys, leave songKey as it was created instead of
        // storing an empty text.
        if (*song.key != 0)
            project.songKey = song.key;
        project.timeSignature = "4/4";
        library.projects.push_back (std::move (project));

        // Reads id and song by reference, so its devices belong to the project of the current
        // round.
        const auto addDevices = [&] (const std::vector<const char*>& names, const char* role)
        {
            for (const char* name : names)
            {
                DnaDeviceRow device;
                device.projectId = id;
                device.role = role;
                device.name = name;
                device.nameKey = juce::String (name).toLowerCase().toStdString();
                // Same form as the row key in plugins(), for example "tour-demo:warm keys".
                // nameKey must be filled first.
                device.pluginId = "tour-demo:" + device.nameKey;
                device.format = "VST3";
                device.sourceFormat = song.daw;
                library.devices.push_back (std::move (device));
            }
        };
        addDevices (song.instruments, "instrument");
        addDevices (song.effects, "audioFX");
    }
    // The order matters: the songs are built from the finished project list, the choices from
    // both, and the figures read the whole library.
    library.songs = buildDnaSongs (library.projects, {});
    library.choices = dnaFilterChoices (library.songs, library.projects, std::nullopt, {});
    return musicDnaViewData (dnaFiguresFor (library, {}));
}

PluginOverviewState plugins()
{
    PluginOverviewState state;
    state.libraryProjectCount = (std::int32_t) demoSongs().size();
    for (const auto& plugin : demoPlugins)
    {
        PluginOverviewRow row;
        row.key = "tour-demo:" + juce::String (plugin.name).toLowerCase();
        row.name = plugin.name;
        row.maker = plugin.maker;
        row.subtype = plugin.subtype;
        row.formats = { "VST3" };
        row.status = plugin.status;
        // A missing plug-in still names its format but has no installed one.
        if (plugin.status == PluginOverviewStatus::installed)
            row.installedFormats = { "VST3" };
        row.isInstrument = plugin.instrument;
        row.isEffect = ! plugin.instrument;
        std::int64_t id = 0;
        for (const auto& song : demoSongs())
        {
            // Counts before the skip, so songs that don't use the plug-in take a number too. Mono
            // Bass gets ids 1, 3, 6 and 9, not 1 to 4.
            ++id;
            if (! uses (song, plugin.name))
                continue;
            PluginOverviewProject project;
            project.format = song.daw;
            project.name = song.name;
            project.year = song.year;
            project.uid = "tour-demo-" + juce::String (id);
            project.projectId = id;
            row.projects.push_back (std::move (project));
            // The first match finds newestYear empty and falls back to its own year; later ones
            // only raise it.
            row.newestYear = std::max (row.newestYear.value_or (song.year), song.year);
        }
        row.projectCount = (std::int32_t) row.projects.size();
        // Instruments show one track more than projects, effects the same number: Warm Keys has 4
        // projects and 5 tracks, Tape Delay 5 and 5.
        row.trackCount = row.projectCount + (plugin.instrument ? 1 : 0);
        state.rows.push_back (std::move (row));
    }
    // Most used first, as the tab lists them.
    std::stable_sort (state.rows.begin(), state.rows.end(),
                      [] (const PluginOverviewRow& a, const PluginOverviewRow& b) { return a.projectCount > b.projectCount; });
    return state;
}
} // namespace TourDemo
