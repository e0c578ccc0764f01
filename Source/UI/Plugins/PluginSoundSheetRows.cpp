/*
 * Turns the results of sound-source queries into the rows the plugin sheet lists.
 * mergeSoundSources gathers several results into one list; pluginSoundSheetRows converts such a
 * list, puts it in the order of the overview's projects and has judgeTrack settle what can be
 * played. A BundleLookup lives for one such call and remembers each instrument's bundle.
 * pluginSoundSheetNote reads finished rows, so it comes last.
 */
#include "UI/Plugins/PluginSoundSheetRows.h"

#include "Plugins/Catalogue/InstalledInstruments.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"
#include "UI/Library/DawFilterBar.h"
#include "UI/ExportSounds/ExportSoundUiProjects.h"

#include <algorithm>
#include <map>
#include <set>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace
{
using tonvik::SoundSourceProject;
using tonvik::SoundSourceTrack;

juce::String formatLabelOf (const std::string& format)
{
    if (format == "au")
        return "AU";
    if (format == "vst3")
        return "VST3";
    if (format == "vst2")
        return "VST2";
    if (format == "clap")
        return "CLAP";
    return {};
}

/** The installed bundle of each instrument, looked up once: a sheet's tracks share a few. */
class BundleLookup
{
public:
    // The scan is not owned and must outlive the lookup; with null, each instrument gets an empty
    // file.
    explicit BundleLookup (const tonvik::InstalledPluginScan* s) : scan (s) {}

    const juce::File& bundleFor (const tonvik::ExportInstrumentChoice& instrument)
    {
        // All four fields form the key, so instruments that differ in vendor alone are looked up
        // separately.
        auto key = std::make_tuple (instrument.format, instrument.pluginId, instrument.name, instrument.vendor);
        auto found = bundles.find (key);
        // An empty result is stored too, so an instrument that was not found is not searched for
        // again.
        if (found == bundles.end())
            found = bundles.emplace (std::move (key), scan != nullptr ? tonvik::installedInstrumentBundle (*scan, instrument) : juce::File())
                        .first;
        // Later insertions into a std::map leave its elements in place, so this reference stays
        // valid as long as the lookup.
        return found->second;
    }

private:
    const tonvik::InstalledPluginScan* scan;
    std::map<std::tuple<std::string, std::string, std::string, std::string>, juce::File> bundles;
};

// Only takes playability away: a row that arrives unplayable stays so, and keeps its own reason if
// the bundle is found and runs here.
void judgeTrack (ExportSoundTrack& row, const SoundSourceTrack& source, BundleLookup& lookup, tonvik::PluginRunsHere runsHere)
{
    const auto& format = source.instrument.format;
    row.formatLabel = formatLabelOf (format);

    const auto& bundle = lookup.bundleFor (source.instrument);
    const bool missing = bundle == juce::File();
    // The missing test comes first, so runsHere is never asked about an empty file.
    const bool intelOnly = ! missing && ! runsHere (bundle);
    if (missing || intelOnly)
    {
        row.playable = false;
        row.previewKind = ExportPreviewKind::none;
        row.reason = intelOnly ? TRANS ("This plugin runs only on Intel Macs, so Tonvik cannot play it.")
                               : TRANS ("Install this plugin to hear it.");
    }
    // Must follow the block above, which may just have cleared playable. An Intel-only bundle
    // needs the helper as well.
    row.runsHere = tonvik::isHostedInstrumentFormat (format) && row.playable
                   && (! tonvik::pluginIsIntelOnly (bundle) || tonvik::intelHelperAvailable());
}
} // namespace

void mergeSoundSources (std::vector<SoundSourceProject>& merged, std::vector<SoundSourceProject> found)
{
    // Holds indexes, not pointers, because push_back below may move the elements of merged.
    std::unordered_map<std::int64_t, std::size_t> places;
    for (std::size_t i = 0; i < merged.size(); ++i)
        places.emplace (merged[i].id, i);

    for (auto& project : found)
    {
        const auto place = places.find (project.id);
        if (place == places.end())
        {
            // The size before push_back is the new project's index. Recording it lets a second
            // entry with the same id in found join the first.
            places.emplace (project.id, merged.size());
            merged.push_back (std::move (project));
            continue;
        }
        auto& tracks = merged[place->second].tracks;
        std::set<std::int64_t> listed;
        for (const auto& track : tracks)
            listed.insert (track.id);
        // insert reports false for a known id: with 1 and 2 listed, incoming 2 and 3 add only 3.
        for (auto& track : project.tracks)
            if (listed.insert (track.id).second)
                tracks.push_back (std::move (track));
    }
}

std::vector<ExportSoundProject> pluginSoundSheetRows (const std::vector<SoundSourceProject>& soundProjects,
                                                      const std::vector<PluginOverviewProject>& projects,
                                                      const tonvik::InstalledPluginScan* scan, tonvik::PluginRunsHere runsHere)
{
    auto sourceRows = exportSoundUiProjects (soundProjects);
    std::unordered_map<std::int64_t, std::size_t> sourceRowOf;
    for (std::size_t i = 0; i < sourceRows.size(); ++i)
        sourceRowOf.emplace (sourceRows[i].id, i);

    // Keyed by project and track together, so a track is judged by its source in the same project.
    // The pointers refer into soundProjects, which must stay unchanged during the call.
    std::map<std::pair<std::int64_t, std::int64_t>, const SoundSourceTrack*> sources;
    for (const auto& project : soundProjects)
        for (const auto& track : project.tracks)
            sources.emplace (std::make_pair (project.id, track.id), &track);

    BundleLookup lookup (scan);
    std::vector<ExportSoundProject> rows;
    rows.reserve (projects.size());
    for (const auto& project : projects)
    {
        const auto source = sourceRowOf.find (project.projectId);
        // Copies the source row instead of moving it, so a project id that occurs twice in
        // projects gets its tracks both times.
        auto row = source != sourceRowOf.end() ? sourceRows[source->second] : ExportSoundProject {};
        row.id = project.projectId;
        row.name = project.name;
        row.format = project.format;
        row.dawText = DawFilterBar::dawName (project.format);
        if (project.version.isNotEmpty())
            row.dawText << " " << project.version;
        row.hasTracks = ! row.tracks.empty();

        // Runs after row.id is set, since the id is half of the key. A track without a source
        // keeps what the conversion gave it.
        for (auto& track : row.tracks)
            if (const auto found = sources.find ({ row.id, track.id }); found != sources.end())
                judgeTrack (track, *found->second, lookup, runsHere);
        rows.push_back (std::move (row));
    }
    return rows;
}

juce::String pluginSoundSheetNote (const PluginOverviewRow& plugin, const std::vector<ExportSoundProject>& rows)
{
    // Only VST3, CLAP and Audio Unit instruments are hosted, so a VST2 one lists no track.
    if (! plugin.isInstrument || ! plugin.formats.contains ("VST2")
        || std::any_of (rows.begin(), rows.end(), [] (const ExportSoundProject& row) { return ! row.tracks.empty(); }))
        return {};
    return TRANS ("VST2 instruments are not played. Tonvik plays VST3, CLAP and Audio Unit instruments.");
}
