// What building one project page costs once its rows are read: ProjectViewModel::setRows on a
// large project of 200 tracks (ten groups of 19 children each), 5,000
// arrangement clips (every fifth an audio clip, the rest with 16 sounding notes each), the
// MIDI tab rows of the 4,000 MIDI clips, 20 markers and a session of 40 scenes by 50 tracks.
// Goal: under 150 ms per page.
//
// The Samples, Plugins, Import notes and Instruments tabs of a project of 1,000 samples (every
// fourth played by four drum pads), 500 findings and 300 devices, with the plugin rows checked
// against 400 installed plugins. Goal: under 50 ms for the four together.

#include "Core/MusicDna/CalcList.h"
#include "Core/PluginIds/PluginNameKey.h"
#include "Plugins/Catalogue/SimilarInstalled.h"
#include "ViewModel/FindingTexts.h"
#include "ViewModel/Project/ProjectPageModel.h"

#include "BenchGoals.h"

#include <benchmark/benchmark.h>

#include <algorithm>

namespace
{
constexpr int trackCount = 200;
constexpr int groupCount = 10;
constexpr int clipCount = 5000;
constexpr int sceneCount = 40;
constexpr int sessionTracks = 50;
constexpr int notesPerClip = 16;

// Builds one clip's notes with pitches 48 + (n * 7 + seed) % 24, which stay within 48 to 71 for a
// seed of 0 or more. As 7 and 24 share no factor, the 16 pitches of a clip all differ: seed 0
// begins 48, 55, 62, 69, 52. Seeds 24 apart give identical notes.
std::vector<tonvik::UsedNote> clipNotes (int seed)
{
    std::vector<tonvik::UsedNote> notes;
    for (int n = 0; n < notesPerClip; ++n)
        notes.push_back ({ n * 240, 48 + (n * 7 + seed) % 24, 240, 0, "0.8", std::nullopt, {} });
    return notes;
}

template <typename T>
tonvik::Value<T> computed (T value)
{
    return tonvik::Value<T>::of (std::move (value), tonvik::Origin::computed);
}

// Makes the rows without a database, the same on every call. Ids tie the lists together: a track's
// id is its index plus one, and clips, library rows and session cells refer to tracks by that id.
TonvikQueries::ProjectViewRows largePage()
{
    TonvikQueries::ProjectViewRows rows;
    rows.meta.path = "/music/Large/Large.als";
    rows.meta.sourceFormat = "ableton";
    rows.meta.title = "Large";
    rows.meta.tempo = "124";
    rows.meta.timeSigNum = "4";
    rows.meta.timeSigDen = "4";
    rows.meta.songKey = computed<std::string> ("A minor");
    for (const auto& calc : tonvik::calcsInCode())
        rows.calcs.push_back ({ calc.name, calc.version });

    // Ten groups first, then 19 children in each; only the children hold clips.
    for (int t = 0; t < trackCount; ++t)
    {
        TonvikQueries::TrackRow track;
        track.id = t + 1;
        track.dawId = "track" + std::to_string (t);
        track.name = "Track " + std::to_string (t);
        track.color = t % 3 == 0 ? std::optional<std::string> ("#3366AA") : std::nullopt;
        if (t < groupCount)
            track.position = t;
        else
        {
            // Children are dealt out to the groups in turn. Track index 57 gives (57 - 10) % 10 +
            // 1 = 8, the id of group index 7, and position 47 / 10 = 4 inside that group.
            // Positions of children run from 0 to 18.
            track.parentTrackId = (t - groupCount) % groupCount + 1;
            track.position = (t - groupCount) / groupCount;
        }
        rows.tracks.push_back (track);
    }

    // Declared outside the loop because the session cells go on counting from it. The arrangement
    // uses ids 1 to 5000 and the cells 5001 to 7000, so no id occurs twice.
    std::int64_t clipId = 1;
    std::vector<int> indexOnLane (trackCount, 0);
    for (; clipId <= clipCount; ++clipId)
    {
        // Deals the clips round the 190 child tracks: clip 1 goes to track index 11, clip 190 to
        // index 10. 5000 is 26 * 190 + 60, so 60 lanes get 27 clips and the other 130 get 26.
        const int t = groupCount + (int) (clipId % (trackCount - groupCount));
        const int c = indexOnLane[(size_t) t]++;
        TonvikQueries::ArrClipRow clip;
        clip.id = clipId;
        clip.trackId = t + 1;
        clip.arrangementIndex = c;
        // Clips of one lane start 16 beats apart, so the clip with lane index 3 starts at beat 48.
        clip.time = std::to_string (c * 16);
        clip.timeUnit = "beats";
        clip.usedTicks = computed<std::int64_t> (15360);
        // 190 is a multiple of 5, so clip ids divisible by 5 land just on track indexes divisible
        // by 5. A lane therefore holds either audio clips or MIDI clips, never both; changing the
        // track counts can mix them.
        if (clipId % 5 == 0)
        {
            clip.sampleId = clipId;
            clip.fileShare = std::pair { 0.0, 0.5 };
            clip.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::none ("keine_noten");
        }
        else
        {
            // Odd lane indexes stay without a name, so the page also has to deal with unnamed
            // clips.
            clip.name = c % 2 == 0 ? std::optional<std::string> ("Clip " + std::to_string (c)) : std::nullopt;
            clip.usedNotes = computed (clipNotes (c));
            clip.noteCount = computed<std::int64_t> (notesPerClip);
            // These are the limits of the formula in clipNotes, not the extremes found in this
            // clip: with seed 0 the highest note is 70.
            clip.pitchLow = computed<std::int32_t> (48);
            clip.pitchHigh = computed<std::int32_t> (71);
            clip.key = computed<std::string> ("A minor");
            clip.audioReason = "kein Audio-Inhalt";

            // The library row copies its fields from the clip, so it has to be filled before the
            // clip is moved into arrClips below.
            TonvikQueries::ClipLibraryRow library;
            library.clipId = clip.id;
            library.trackId = clip.trackId;
            library.trackPosition = t;
            library.name = clip.name;
            library.trackName = "Track " + std::to_string (t);
            library.time = clip.time;
            library.timeUnit = clip.timeUnit;
            library.usedTicks = clip.usedTicks;
            library.noteCount = clip.noteCount;
            library.usedNotes = clip.usedNotes;
            // One clip in four of a lane has no key here, only a reason, although the arrangement
            // row of the same clip keeps its key.
            library.key = c % 4 == 0 ? tonvik::Value<std::string>::none ("mehrdeutig") : clip.key;
            // The clip id makes the fingerprint unique, so no two library rows share one.
            library.fingerprint = computed<std::string> ("fp" + std::to_string (clipId));
            library.pictureReason.clear();
            // Library rows stay in clip id order; the sort below touches arrClips alone.
            rows.clipLibrary.push_back (std::move (library));
        }
        rows.arrClips.push_back (std::move (clip));
    }
    // The query hands them over by track, then lane index.
    std::stable_sort (rows.arrClips.begin(), rows.arrClips.end(), [] (const auto& a, const auto& b)
                      { return a.trackId != b.trackId ? a.trackId < b.trackId : a.arrangementIndex < b.arrangementIndex; });
    rows.arrangementClipCount = (std::int64_t) rows.arrClips.size();

    for (int m = 0; m < 20; ++m)
        rows.markers.push_back ({ m, std::to_string (m * 64), "Part " + std::to_string (m), "#AA5500", std::nullopt });

    // Scene ids start at 10000, above the clip ids, and the cells below repeat the same 10000 + s
    // to find their scene.
    for (int s = 0; s < sceneCount; ++s)
        rows.scenes.push_back ({ 10000 + s, s, "Scene " + std::to_string (s) });
    // Fills the whole grid of 50 * 40 = 2000 cells, track by track. The 50 tracks are the first
    // ones of the list, groups included.
    for (int t = 0; t < sessionTracks; ++t)
        for (int s = 0; s < sceneCount; ++s, ++clipId)
        {
            TonvikQueries::SessionCellRow cell;
            cell.sceneId = 10000 + s;
            cell.trackId = t + 1;
            cell.trackPosition = t;
            cell.trackDawId = "track" + std::to_string (t);
            cell.trackName = "Track " + std::to_string (t);
            cell.clipId = clipId;
            cell.name = "Cell " + std::to_string (s);
            cell.usedTicks = computed<std::int64_t> (3840);
            // Ten of the 50 tracks hold samples, which gives 400 sample cells and 1600 with notes.
            if (t % 5 == 0)
                cell.sampleId = clipId;
            else
                cell.usedNotes = computed (clipNotes (s));
            rows.sessionCells.push_back (std::move (cell));
        }
    rows.sceneCount = sceneCount;
    rows.sceneClipCount = (std::int64_t) rows.sessionCells.size();
    return rows;
}

// A fresh model is made and destroyed inside the loop, so both belong to the measured cost and no
// iteration finds rows left by the one before. The start time is taken once the rows exist, which
// keeps building them out of the mean.
void setRowsOfALargeProject (benchmark::State& state)
{
    const auto rows = largePage();
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        ProjectViewModel model;
        model.setRows (rows);
        benchmark::DoNotOptimize (model.arrangement().bars.data());
    }
    // Counts the clips handed in, 5000, not the bars the model made of them.
    state.counters["bars"] = (double) rows.arrClips.size();
    tonvik::bench::reportUnder ("page of a large project", tonvik::bench::msPerIteration (started, state.iterations()), 150.0, "ms");
}
struct TabInputs
{
    TonvikQueries::ProjectViewRows rows;
    tonvik::InstalledPluginScan scan;
};

// Fills just the lists the four tabs need, along with the installed plugins that the device rows
// are checked against.
TabInputs largeTabs()
{
    TabInputs inputs;
    auto& rows = inputs.rows;
    rows.meta.sourceFormat = "ableton";

    for (int i = 0; i < 1000; ++i)
    {
        TonvikQueries::SampleViewRow sample;
        sample.id = i + 1;
        // The name carries the tempo and key that the values below give as read from the file
        // name.
        sample.fileName = "Sample " + std::to_string (i) + " 120bpm Am.wav";
        sample.path = "/music/Large/Samples/" + sample.fileName;
        sample.length = computed (2.5 + i * 0.01);
        sample.tempo = tonvik::Value<double>::of (120.0, tonvik::Origin::filename);
        sample.key = tonvik::Value<std::string>::of ("A minor", tonvik::Origin::filename);
        sample.keyFits = computed<std::vector<tonvik::KeyName>> ({ { 9, true }, { 0, false }, { 4, true } });
        sample.useCount = i % 3;
        sample.trackRefs = { { 1 + i % 40, "Track " + std::to_string (i % 40) } };
        sample.missing = i % 50 == 0;
        // 250 samples get four pads each, 1000 uses in all. As i is a multiple of 4 here, i % 8 is
        // 0 or 4, so the uses fall on two racks, "Drums 0" and "Drums 4", with 500 each.
        if (i % 4 == 0)
            for (int pad = 0; pad < 4; ++pad)
                sample.instrumentUses.push_back ({ "ableton_drum_rack", "C" + std::to_string (pad), 36 + pad, 36 + pad,
                                                   "Drums " + std::to_string (i % 8), 100 + i % 8, i * 4 + pad });
        rows.samples.push_back (std::move (sample));
    }

    const auto codes = findingTableCodes();
    rows.meta.importFindings = "[";
    for (int i = 0; i < 500; ++i)
    {
        if (i > 0)
            rows.meta.importFindings += ",";
        // Steps through the codes seven at a time and wraps round, which needs a code list that is
        // not empty. Codes go into the JSON unescaped, so they must hold no quote or backslash.
        rows.meta.importFindings += "{\"code\":\"" + codes[(size_t) (i * 7) % codes.size()] + "\",\"detail\":\"item " + std::to_string (i) + "\"";
        // 167 of the 500 findings carry a count, the first of them a count of 0; the rest leave
        // the field out.
        if (i % 3 == 0)
            rows.meta.importFindings += ",\"count\":" + std::to_string (i);
        rows.meta.importFindings += "}";
    }
    rows.meta.importFindings += "]";

    const char* formats[] = { "vst3", "vst2", "au", "clap", "builtin" };
    for (int i = 0; i < 300; ++i)
    {
        TonvikQueries::ProjectViewRows::DeviceViewRow row;
        row.device.format = formats[i % 5];
        // 120 is a multiple of 5, so devices with the same name also share their format: rows 3,
        // 123 and 243 are all "clap:3". Built-in devices repeat their names too, but take their id
        // from i and stay distinct.
        row.device.name = "Plugin " + std::to_string (i % 120);
        row.device.pluginId = row.device.format == "builtin" ? "builtin:ableton:device" + std::to_string (i)
                                                             : row.device.format + ":" + std::to_string (i % 120);
        row.device.role = i % 2 == 0 ? "instrument" : "audioFX";
        row.trackName = "Track " + std::to_string (i % 40);
        row.trackId = 1 + i % 40;
        rows.devices.push_back (std::move (row));
    }

    auto& scan = inputs.scan;
    scan.pluginsChecked = true;
    scan.audioUnitsChecked = true;
    // Even numbers are vst3 and odd ones au. Device names stop at "Plugin 119", so 280 of the 400
    // installed plugins bear a number that no device row has.
    for (int i = 0; i < 400; ++i)
    {
        tonvik::InstalledPlugin plugin;
        plugin.format = i % 2 == 0 ? "vst3" : "au";
        plugin.name = "Plugin " + std::to_string (i) + (i % 2 == 0 ? ".vst3" : "");
        plugin.nameKey = tonvik::pluginNameKey (plugin.name);
        plugin.vendor = "Maker " + std::to_string (i % 30);
        plugin.path = "/Library/Audio/Plug-Ins/" + plugin.name;
        scan.plugins.push_back (std::move (plugin));
    }
    // Runs on the finished list; plugins added after this call would not be covered by it.
    tonvik::buildVersionBases (scan);
    return inputs;
}

// Fills one new model per iteration. setInstruments takes no rows, so it can only work from what
// the model already holds, and setSamples has to come before it. The plugin rows go in before the
// scan, so the goal covers the step in which a scan reaches a model that already has its rows.
void buildTheOtherTabs (benchmark::State& state)
{
    const auto inputs = largeTabs();
    const auto started = tonvik::bench::nowMs();
    for (auto _ : state)
    {
        ProjectViewModel model;
        model.setSamples (inputs.rows.samples);
        model.setInstruments();
        model.setFindings (inputs.rows.meta.importFindings);
        model.setPlugins (inputs.rows);
        model.setPluginScan (inputs.scan);
        benchmark::DoNotOptimize (model.instruments().groups.data());
    }
    tonvik::bench::reportUnder ("the four other tabs", tonvik::bench::msPerIteration (started, state.iterations()), 50.0, "ms");
}
} // namespace

// With a minimum time the benchmark library may call the function several times with growing
// iteration counts. The rows are then built anew and the goal is reported on each call.
BENCHMARK (setRowsOfALargeProject)->Unit (benchmark::kMillisecond)->MinTime (2.0);
BENCHMARK (buildTheOtherTabs)->Unit (benchmark::kMillisecond)->MinTime (2.0);
