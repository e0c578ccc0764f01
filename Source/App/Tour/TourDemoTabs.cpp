/*
 * Builds the demo data for the Music DNA and Plugins tabs on top of the rows from projects().
 * demoExtras() adds a year, a note count and plugin names to each row by position, and demoPlugins
 * describes those plugins. musicDna() turns both into a DnaLibrary and sends it through the same
 * song, filter and figure functions a library uses, while plugins() fills its overview rows
 * directly. Plugin names are the link between the two tables, so they must be spelled alike in
 * both.
 */
#include "App/Tour/TourDemo.h"

#include "MusicDna/DnaFigures.h"
#include "MusicDna/DnaFilter.h"
#include "MusicDna/Reading/DnaLibraryRead.h"
#include "MusicDna/DnaSongs.h"
#include "MusicDna/DnaVersionGroups.h"

#include <algorithm>
#include <ctime>

namespace
{
// What Music DNA and the Plugins tab need beyond the nine example projects' table rows, in
// their order: the year each was made and the plugins it uses.
struct DemoSongExtras
{
    int year, notes;
    std::vector<const char*> instruments, effects;
};

// Entry i belongs to row i of projects(). The list is built on the first call and shared by later
// ones.
const std::vector<DemoSongExtras>& demoExtras()
{
    static const std::vector<DemoSongExtras> extras = {
        { 2026, 620, { "Warm Keys", "Mono Bass" }, { "Tape Delay", "Plate Reverb" } },
        { 2025, 380, { "Warm Keys" }, { "Plate Reverb" } },
        { 2024, 540, { "Drum Sampler", "Mono Bass" }, { "Tape Delay" } },
        { 2023, 300, { "Warm Keys", "String Machine" }, { "Wide Chorus" } },
        { 2022, 260, { "String Machine" }, { "Plate Reverb", "Wide Chorus" } },
        { 2021, 150, { "Mono Bass" }, { "Tape Delay" } },
        { 2020, 210, { "Warm Keys", "Drum Sampler" }, { "Tape Delay" } },
        { 2019, 120, { "String Machine" }, { "Plate Reverb" } },
        { 2018, 480, { "Mono Bass", "Drum Sampler" }, { "Wide Chorus", "Tape Delay" } },
    };
    return extras;
}

// Noon in UTC on 1 June, in seconds since 1970. Being far from the turn of a year, it falls in the
// given year in every time zone. tm_year counts from 1900 and tm_mon from 0, so 5 is June.
std::int64_t juneFirst (int year)
{
    std::tm day {};
    day.tm_year = year - 1900;
    day.tm_mon = 5;
    day.tm_mday = 1;
    day.tm_hour = 12;
    return (std::int64_t) timegm (&day);
}

struct DemoPlugin
{
    const char *name, *maker, *subtype;
    bool instrument;
    PluginOverviewStatus status;
};

const DemoPlugin demoPlugins[] = {
    { "Warm Keys", "North Audio", "synthesizer", true, PluginOverviewStatus::installed },
    { "Tape Delay", "North Audio", "delay", false, PluginOverviewStatus::installed },
    { "Mono Bass", "Kettle Instruments", "synthesizer", true, PluginOverviewStatus::missing },
    { "Plate Reverb", "Harbour Sound", "reverb", false, PluginOverviewStatus::installed },
    { "Drum Sampler", "Kettle Instruments", "sampler", true, PluginOverviewStatus::installed },
    { "String Machine", "Harbour Sound", "synthesizer", true, PluginOverviewStatus::missing },
    { "Wide Chorus", "North Audio", "modulation", false, PluginOverviewStatus::installed },
};

// Compares the text and not the pointers, and the case counts: "Tape delay" would not match "Tape
// Delay".
bool uses (const DemoSongExtras& song, const char* plugin)
{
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
    const auto rows = projects();
    const auto& extras = demoExtras();
    // Checked in debug builds only; the loop stops at the shorter list, so a release build leaves
    // out the surplus entries.
    jassert (rows.size() == extras.size());
    for (size_t i = 0; i < rows.size() && i < extras.size(); ++i)
    {
        const auto& row = rows[i];
        const auto& song = extras[i];
        DnaProject project;
        // The same numbering as projectId in plugins(), and as the number at the end of the uid.
        project.id = (std::int64_t) i + 1;
        project.uid = row.uid.toStdString();
        project.path = row.path.toStdString();
        project.sourceFormat = row.sourceFormat.toStdString();
        project.dateInFile = juneFirst (song.year);
        // dateInFile is in seconds, sourceModified in milliseconds.
        project.sourceModified = *project.dateInFile * 1000;
        // Takes the number at the start of the shown text, 14 for the first project.
        project.trackCount = row.contentText.getIntValue();
        project.noteCount = song.notes;
        // 64 bars of four beats at 960 ticks, 245760 for every project.
        project.usedTicks = 960LL * 4 * 64;
        project.tempo = row.tempoText.getDoubleValue();
        if (row.keyText != "unknown")
            project.songKey = row.keyText.toStdString();
        project.timeSignature = row.timeSignatureText.toStdString();

        // Reads the project by reference, so both calls have to come before the project is moved
        // into the library.
        const auto addDevices = [&] (const std::vector<const char*>& names, const char* role)
        {
            for (const char* name : names)
            {
                DnaDeviceRow device;
                device.projectId = project.id;
                device.role = role;
                device.name = name;
                device.nameKey = juce::String (name).toLowerCase().toStdString();
                // "Warm Keys" gives "tour-demo:warm keys", the same key that plugins() builds for
                // its row.
                device.pluginId = "tour-demo:" + device.nameKey;
                device.format = "VST3";
                device.sourceFormat = project.sourceFormat;
                library.devices.push_back (std::move (device));
            }
        };
        addDevices (song.instruments, "instrument");
        addDevices (song.effects, "audioFX");
        library.projects.push_back (std::move (project));
    }
    // Needs the finished project list, and the filter choices after it need the songs.
    library.songs = buildDnaSongs (library.projects, {});
    library.choices = dnaFilterChoices (library.songs, library.projects, std::nullopt, {});
    return musicDnaViewData (dnaFiguresFor (library, {}));
}

// Goes through all projects for each plugin and collects those that use it, then sorts by that
// number. Tape Delay comes first with five; Warm Keys, Mono Bass and Plate Reverb follow with four
// each, in table order because the sort is stable.
PluginOverviewState plugins()
{
    const auto rows = projects();
    const auto& extras = demoExtras();
    PluginOverviewState state;
    state.libraryProjectCount = (std::int32_t) rows.size();
    for (const auto& plugin : demoPlugins)
    {
        PluginOverviewRow row;
        row.key = "tour-demo:" + juce::String (plugin.name).toLowerCase();
        row.name = plugin.name;
        row.maker = plugin.maker;
        row.subtype = plugin.subtype;
        row.formats = { "VST3" };
        row.status = plugin.status;
        if (plugin.status == PluginOverviewStatus::installed)
            row.installedFormats = { "VST3" };
        row.isInstrument = plugin.instrument;
        row.isEffect = ! plugin.instrument;
        for (size_t i = 0; i < rows.size() && i < extras.size(); ++i)
        {
            if (! uses (extras[i], plugin.name))
                continue;
            PluginOverviewProject project;
            project.format = rows[i].sourceFormat;
            project.name = rows[i].nameText;
            project.year = extras[i].year;
            project.uid = rows[i].uid;
            project.projectId = (std::int64_t) i + 1;
            row.projects.push_back (std::move (project));
            // The first match has no year to compare with yet, so it is compared with its own.
            row.newestYear = std::max (row.newestYear.value_or (extras[i].year), extras[i].year);
        }
        row.projectCount = (std::int32_t) row.projects.size();
        // A made-up figure: one track per project, and one more for an instrument, so Warm Keys
        // has 4 projects and 5 tracks.
        row.trackCount = row.projectCount + (plugin.instrument ? 1 : 0);
        state.rows.push_back (std::move (row));
    }
    // Most used first, as the tab lists them.
    std::stable_sort (state.rows.begin(), state.rows.end(),
                      [] (const PluginOverviewRow& a, const PluginOverviewRow& b) { return a.projectCount > b.projectCount; });
    return state;
}
} // namespace TourDemo
