// What the Filter studio's reads cost, on a library of 10,000 generated projects written by
// ProjectWriter, each with 50 outer clips (about 500,000 in all): 40 note clips with their
// analysis, labels and similarity features, 8 audio clips and 2 clips that hold their audio in
// an inner clip, on samples shared across the library, plus instrument samples, devices and
// the sound features of every sample key.
//   - the whole studio snapshot on a background connection, in one read transaction, as its
//     loader reads it: goal under 3 s;
//   - a studio search (names of clips, tracks and samples, and the project tables) of a short
//     and a longer text: goal under 50 ms.
//   - the studio snapshot as the loader makes it, read (readStudioData) and built into the
//     model and look-ups (buildStudioData): goal under 3 s in all, with the "model" and
//     "derived" phases of the build under 30 % of it; beside the bare reads above in the same run;
//   - the studio's word search over that snapshot (searchStudioWords and the clips it lets
//     through) of "a", "bass" and "+bass +sub -808": goal under 50 ms each, beside the bare
//     look-ups of the same words.

#include "GeneratedLibrary.h"
#include "Core/Analysis/Sound/SoundFeatureText.h"
#include "FilterStudio/StudioData.h"
#include "FilterStudio/StudioWordSearch.h"
#include "Core/MusicDna/CalcList.h"
#include "Library/Writing/ProjectWriter.h"
#include "Library/Queries/FilterStudio/QueriesStudio.h"
#include "Library/Queries/FilterStudio/QueriesStudioDevices.h"
#include "Library/Queries/FilterStudio/QueriesStudioSearch.h"
#include "Library/Queries/FilterStudio/QueriesStudioSoundFeatures.h"
#include "Library/Database/QueryHelpers.h"

#include "BenchGoals.h"

#include <juce_events/juce_events.h>

#include <benchmark/benchmark.h>

#include <functional>
#include <map>
#include <stdexcept>

namespace
{
// 10,000 projects of 40 + 8 + 2 outer clips give the 500,000 clips; the nested ones add 20,000
// inner clips.
constexpr int projects = 10000;
constexpr int noteClipsPerProject = 40;
constexpr int audioClipsPerProject = 8;
constexpr int nestedClipsPerProject = 2;
// A multiple of the twenty words, which samplePath depends on.
constexpr int sharedSamples = 3000;

// Indexed modulo 20 throughout, so a change in the number of words must be carried into those
// places too.
const char* const words[] = { "Bass", "Kick", "Snare", "Pad", "Lead", "Vocal", "Chords", "Arp", "Strings", "Brass",
                              "Hats", "Perc", "Sub", "Pluck", "Keys", "Guitar", "Piano", "Organ", "Choir", "Noise" };

using tonvik::Origin;

// A ready-made analysis, not worked out from the clip's notes, so that generating the library
// stays cheap. The seed is the clip's number over the whole library, from 0 to 399,999, and varies
// only the key fits, the fingerprint and the used pitches.
tonvik::ClipAnalysis noteAnalysis (int seed)
{
    tonvik::ClipAnalysis analysis;
    analysis.noteCount = tonvik::Value<std::int64_t>::of (4, Origin::computed);
    analysis.pitchLow = tonvik::Value<std::int32_t>::of (48, Origin::computed);
    analysis.pitchHigh = tonvik::Value<std::int32_t>::of (60, Origin::computed);
    analysis.key = tonvik::Value<std::string>::of ("C major", Origin::computed);
    // One bit of 24 is set, moving on by one with each clip: seed 25 sets bit 1.
    analysis.keyFits = tonvik::Value<std::int64_t>::of (1 << (seed % 24), Origin::computed);
    // 400,000 note clips on 50,000 fingerprints make groups of eight. Equal ones are 50,000 seeds
    // apart, which is 1,250 projects of 40 clips, so a group never has two clips of one project.
    analysis.fingerprint = tonvik::Value<std::string>::of ("fp" + std::to_string (seed % 50000), Origin::computed);
    analysis.usedTicks = tonvik::Value<std::int64_t>::of (3840, Origin::computed);
    std::vector<tonvik::UsedNote> used;
    // Four notes, 960 ticks apart, fill the 3840 used ticks set above. Seed 11 gives the pitches
    // 59, 48, 49 and 50.
    for (int n = 0; n < 4; ++n)
        used.push_back ({ n * 960, 48 + (seed + n) % 12, 480, std::nullopt, "0.8", std::nullopt, {} });
    analysis.usedNotes = tonvik::Value<std::vector<tonvik::UsedNote>>::of (used, Origin::computed);
    analysis.usedExpressions = tonvik::Value<tonvik::UsedExpressions>::none ("keine");
    // The same features for every note clip, so these rows give the read its volume but no
    // variety.
    analysis.similarity = tonvik::Value<tonvik::SimilarityFeatures>::of ({ { 2, 3, -5 }, { 1.0f, 1.0f, 1.0f }, { 0, 5 } },
                                                                         Origin::computed);
    analysis.labels = tonvik::Value<std::vector<tonvik::LabelFound>>::of ({ { "bass", "track_name" } }, Origin::computed);
    return analysis;
}

tonvik::ClipAnalysis audioAnalysis()
{
    tonvik::ClipAnalysis analysis;
    // Ten values stay empty and carry the same reason instead. The loop goes over pointers to the
    // reason fields, so that it writes into the analysis itself.
    for (auto* reason : { &analysis.noteCount.reason, &analysis.pitchLow.reason, &analysis.pitchHigh.reason, &analysis.key.reason,
                          &analysis.keyFits.reason, &analysis.fingerprint.reason, &analysis.usedTicks.reason,
                          &analysis.usedNotes.reason, &analysis.usedExpressions.reason, &analysis.similarity.reason })
        *reason = "keine_noten";
    // Unlike the values above, the labels count as computed, with an empty list as their result.
    analysis.labels = tonvik::Value<std::vector<tonvik::LabelFound>>::of ({}, Origin::computed);
    return analysis;
}

// Numbers wrap at 3000, and as 3000 is a multiple of 20, the word wraps with them: 5 and 3005 both
// give "Vocal 5.wav". So there are exactly 3000 different paths, which 0 to 2999 cover once each.
std::string samplePath (int n)
{
    return "/bench/samples/" + std::string (words[n % 20]) + " " + std::to_string (n % sharedSamples) + ".wav";
}

tonvik::Content audioContent (int n)
{
    tonvik::Content content;
    content.kind = tonvik::ContentKind::audio;
    content.audioPath = samplePath (n);
    content.audioExternal = "true";
    content.audioDuration = "4";
    return content;
}

// Builds one project from its number alone, so the library has the same content on every run.
// Project 471 becomes "/bench/library/Perc 83/song 471.dawproject" with the title "Perc song 471".
// The song number makes each path unique, while folders repeat every 1,940 projects.
tonvik::Project generated (int i)
{
    tonvik::Project project;
    project.path = "/bench/library/" + std::string (words[i % 20]) + " " + std::to_string (i % 97) + "/song " + std::to_string (i)
                   + ".dawproject";
    project.sourceFormat = "dawproject";
    project.sourceChecksum = std::to_string (i);
    project.title = std::string (words[i % 20]) + " song " + std::to_string (i);
    project.tempo = "120";
    project.timeSigNum = "4";
    project.timeSigDen = "4";
    project.calcs = tonvik::calcsInCode();

    // The clips, devices and instrument sample below name their track by these ids, t0 to t4.
    for (int t = 0; t < 5; ++t)
    {
        auto& track = project.tracks.emplace_back();
        track.dawId = "t" + std::to_string (t);
        track.name = std::string (words[(i + t) % 20]) + " " + std::to_string (t);
    }

    for (int c = 0; c < noteClipsPerProject; ++c)
    {
        tonvik::Clip clip;
        // Clips go round the five tracks, eight to each, so that on one track they start 20 beats
        // apart.
        clip.trackDawId = "t" + std::to_string (c % 5);
        // Forty consecutive numbers modulo 20 use every word exactly twice, so "Bass" is in two
        // clip names of each project and in 20,000 over the library.
        clip.name = std::string (words[(i * 7 + c) % 20]) + " " + std::to_string (c);
        clip.time = std::to_string (c * 4);
        clip.duration = "4";
        clip.timeUnit = "beats";
        auto& content = clip.contents.emplace_back();
        for (int n = 0; n < 4; ++n)
        {
            auto& note = content.notes.emplace_back();
            note.time = std::to_string (n);
            note.duration = "0.5";
            note.key = std::to_string (48 + (i + c + n) % 12);
            note.vel = "0.8";
        }
        project.clips.push_back (std::move (clip));
        // Analyses are added in step with the outer clips, here and in the loop below, so that
        // both lists have the same length and order. Inner clips get none.
        project.clipAnalyses.push_back (noteAnalysis (i * noteClipsPerProject + c));
    }

    for (int c = 0; c < audioClipsPerProject + nestedClipsPerProject; ++c)
    {
        tonvik::Clip clip;
        clip.trackDawId = "t4";
        clip.name = "Audio " + std::to_string (c);
        clip.time = std::to_string (c * 4);
        clip.duration = "4";
        clip.timeUnit = "beats";
        // Ten samples in a row for each project, moving on by three: project 0 uses 0 to 9 and
        // project 1 uses 3 to 12. Neighbours thus share seven, and the run starts over after 1,000
        // projects.
        const int sample = i * 3 + c;
        if (c < audioClipsPerProject)
        {
            clip.contents.push_back (audioContent (sample));
        }
        else
        {
            // The outer clip has no content of its own here; the audio is only in the inner clip,
            // which covers the same four beats from its start.
            auto& inner = clip.innerClips.emplace_back();
            inner.placement = tonvik::Placement::inner;
            inner.trackDawId = "t4";
            inner.time = "0";
            inner.duration = "4";
            inner.timeUnit = "beats";
            inner.contents.push_back (audioContent (sample));
        }
        project.clips.push_back (std::move (clip));
        project.clipAnalyses.push_back (audioAnalysis());
    }

    tonvik::InstrumentSample instrument;
    instrument.path = samplePath (i + 1);
    instrument.external = "true";
    instrument.trackDawId = "t1";
    instrument.device = "ableton_simpler";
    instrument.part = "sample";
    project.instrumentSamples.push_back (instrument);

    for (int d = 0; d < 3; ++d)
    {
        auto& device = project.devices.emplace_back();
        device.trackDawId = "t" + std::to_string (d);
        device.format = "vst3";
        device.role = "instrument";
        device.name = std::string (words[(i + d) % 20]) + " Synth";
        // 300 ids over 20 words: as 300 is a multiple of 20, an id always comes with the same
        // device name.
        device.pluginId = "ID" + std::to_string ((i + d) % 300);
        device.vendor = "Maker";
    }
    return project;
}

/** The same timbre for every shared sample key. */
void storeSoundFeatures (TonvikDatabase& writer)
{
    // A plain ramp of 0, 0.125, 0.25 and so on, encoded once before the loop because every row
    // stores the same text.
    tonvik::SoundFeatures features;
    for (std::size_t n = 0; n < features.timbre.size(); ++n)
        features.timbre[n] = (float) n * 0.125f;
    const auto timbre = tonvik::encodeTimbre (features);

    // Prepared once and run 3000 times, so that SQLite parses the statement a single time.
    TonvikDatabase::Statement insert (writer, "INSERT INTO sample_sound_features (sample_key, calc_version, source_size, "
                                              "source_modified, timbre, image, reason) VALUES (?1, 1, 1, 1, ?2, NULL, NULL)");
    for (int n = 0; n < sharedSamples; ++n)
    {
        // A statement that has been stepped must be reset before SQLite accepts new bindings.
        insert.reset();
        const auto key = "ext:" + samplePath (n);
        // SQLITE_TRANSIENT makes SQLite keep its own copy of the text; key lives only until the
        // end of this pass.
        sqlite3_bind_text (insert.stmt, 1, key.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text (insert.stmt, 2, timbre.c_str(), -1, SQLITE_TRANSIENT);
        // An insert returns no rows, so anything but SQLITE_DONE is a failure. It is thrown, as a
        // library with gaps would give figures that mean nothing.
        if (sqlite3_step (insert.stmt) != SQLITE_DONE)
            throw std::runtime_error (TonvikRead::stepError (insert.stmt).toStdString());
    }
}

/** The generated library, written once for all benchmarks of the run. */
struct Library : tonvik::bench::GeneratedLibrary
{
    Library() : GeneratedLibrary ("tonvik-bench-studio")
    {
        write ([] (TonvikDatabase& writer)
        {
            for (int i = 0; i < projects; ++i)
                tonvik::bench::writeProject (writer, generated (i));
            storeSoundFeatures (writer);
        });
        // Runs after the writing, as it reads the finished projects, and on the reader connection
        // that the searches use later.
        if (auto error = TonvikStudioQueries::loadProjectSearch (reader); error.isNotEmpty())
            throw std::runtime_error (error.toStdString());
    }

    // The first caller pays for generating the library, so benchmarks call this before their timed
    // loop. JUCE is initialised first and, since statics are destroyed in reverse order, shut down
    // only after the library is gone.
    static Library& shared()
    {
        static juce::ScopedJuceInitialiser_GUI framework;
        static Library library;
        return library;
    }
};

/** Everything the Filter studio's loader reads for its snapshot. */
struct Snapshot
{
    std::vector<TonvikStudioQueries::ClipRow> clips;
    std::vector<TonvikStudioQueries::ProjectCalcs> calcs;
    std::vector<TonvikStudioQueries::ProjectName> names;
    std::vector<TonvikStudioQueries::SimilarityRow> similarities;
    std::vector<TonvikStudioQueries::SearchClip> items;
    TonvikStudioQueries::ItemsBySample itemsBySample;
    TonvikStudioQueries::KeysByItem keysByItem;
    std::vector<TonvikStudioQueries::AudioReference> audio;
    std::vector<TonvikStudioQueries::StudioDeviceRow> devices;
    std::vector<TonvikStudioQueries::SoundFeatureRow> sounds;

    /** Milliseconds of each read of the last load, by name. */
    std::map<std::string, double> lastTimes;

    // Runs the reads in order and stops at the first error, which it returns; an empty string
    // means that all of them succeeded. The time of a failed read isn't stored.
    juce::String load (TonvikDatabase& database)
    {
        using namespace TonvikStudioQueries;
        // The order matters: similarities and search clips are loaded from the clips of the first
        // read, and the sample keys from the itemsBySample that the search clips fill.
        const std::pair<const char*, std::function<juce::String()>> reads[] = {
            { "clips_ms", [&] { return loadClips (database, clips, calcs); } },
            { "names_ms", [&] { return loadProjectNames (database, names, false); } },
            { "similar_ms", [&] { return loadSimilarities (database, clips, similarities); } },
            { "items_ms", [&] { return loadSearchClips (database, clips, items, itemsBySample); } },
            { "keys_ms", [&] { return loadSampleKeys (database, itemsBySample, keysByItem); } },
            { "audio_ms", [&] { return loadAudioReferences (database, audio); } },
            { "devices_ms", [&] { return loadStudioDevices (database, devices); } },
            { "sounds_ms", [&] { return loadSoundFeatures (database, sounds); } },
        };
        // One transaction around all eight reads lets them see the same state of the database, so
        // that ids from one read fit the rows of the next.
        return QueryHelpers::inReadTransaction (database, [&]() -> juce::String
        {
            for (const auto& [name, read] : reads)
            {
                const auto start = juce::Time::getMillisecondCounterHiRes();
                if (auto error = read(); error.isNotEmpty())
                    return error;
                lastTimes[name] = juce::Time::getMillisecondCounterHiRes() - start;
            }
            return {};
        });
    }
};

void BM_StudioSnapshot (benchmark::State& state, bool mapped)
{
    auto& library = Library::shared();
    TonvikDatabase loader;
    if (! loader.open (library.file, TonvikDatabase::Role::Reader))
        state.SkipWithError (loader.lastError.toRawUTF8());
    // Allows up to 2 GiB of the file to be mapped. The setting belongs to this connection alone,
    // so the shared reader and the other run are not affected.
    if (mapped)
        loader.execute ("PRAGMA mmap_size=2147483648");

    Snapshot snapshot;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
        if (auto error = snapshot.load (loader); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
    // The mean of the iterations in seconds. Opening the connection comes before the start and is
    // not part of it.
    const auto seconds = (juce::Time::getMillisecondCounterHiRes() - started) / 1000.0 / (double) state.iterations();
    tonvik::bench::reportUnder (mapped ? "snapshot of 500,000 clips, file mapped" : "snapshot of 500,000 clips", seconds, 3.0, "s");
    state.counters["clips"] = (double) snapshot.clips.size();
    state.counters["samples"] = (double) snapshot.audio.size();
    state.counters["items"] = (double) snapshot.items.size();
    // These are the times of the last load only, so they need not add up to the mean reported
    // above.
    for (const auto& [name, ms] : snapshot.lastTimes)
        state.counters[name] = ms;
}

void BM_StudioSearch (benchmark::State& state, const char* text)
{
    auto& library = Library::shared();
    TonvikStudioQueries::NameHits hits;
    std::vector<std::int64_t> projectIds;
    const auto started = juce::Time::getMillisecondCounterHiRes();
    for (auto _ : state)
    {
        if (auto error = TonvikStudioQueries::searchNames (library.reader, text, hits); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
        if (auto error = TonvikStudioQueries::searchProjects (library.reader, text, projectIds); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
    }
    state.counters["clips"] = (double) hits.clipIds.size();
    state.counters["projects"] = (double) projectIds.size();
    // Each iteration runs both searches, so the 50 ms apply to the two together.
    tonvik::bench::reportUnder ("search \"" + std::string (text) + "\"",
                                (juce::Time::getMillisecondCounterHiRes() - started) / (double) state.iterations(), 50.0, "ms");
}
} // namespace

/** Keeps the milliseconds of the snapshot's phase lines instead of writing them. */
struct PhaseTimes final : juce::Logger
{
    // JUCE keeps only a pointer to the logger and doesn't own it, so the destructor has to unset
    // it before the object goes. Afterwards no logger is set, whichever one was there before.
    PhaseTimes() { juce::Logger::setCurrentLogger (this); }
    ~PhaseTimes() override { juce::Logger::setCurrentLogger (nullptr); }

    // A line "Filter studio | phase model | ms 12.5" is stored as 12.5 under "phase model". A
    // later line with the same name replaces the value, and lines with another beginning are
    // dropped.
    void logMessage (const juce::String& line) override
    {
        if (line.startsWith ("Filter studio | phase ") || line.startsWith ("Filter studio | snapshot"))
            ms[line.upToLastOccurrenceOf (" | ms ", false, false).fromFirstOccurrenceOf ("Filter studio | ", false, false)]
                = line.fromLastOccurrenceOf (" | ms ", false, false).getDoubleValue();
    }

    std::map<juce::String, double> ms;
};

void BM_StudioSnapshotBuilt (benchmark::State& state)
{
    auto& library = Library::shared();
    TonvikDatabase loader;
    if (! loader.open (library.file, TonvikDatabase::Role::Reader))
        state.SkipWithError (loader.lastError.toRawUTF8());

    // Has to exist before the build runs, as the phase times reach this benchmark only through the
    // log.
    PhaseTimes phases;
    double readMs = 0.0, buildMs = 0.0;
    std::size_t clips = 0;
    for (auto _ : state)
    {
        // New data for each iteration, so that every read and build starts from an empty snapshot.
        StudioData data;
        const auto start = juce::Time::getMillisecondCounterHiRes();
        if (auto error = readStudioData (loader, data, {}); error.isNotEmpty())
            state.SkipWithError (error.toRawUTF8());
        const auto read = juce::Time::getMillisecondCounterHiRes();
        buildStudioData (data, true);
        const auto built = juce::Time::getMillisecondCounterHiRes();
        // Overwritten each time: the counters show the last iteration, which is also the one whose
        // phase lines the logger still holds.
        readMs = read - start;
        buildMs = built - read;
        clips = data.model.rows.size();
    }
    const auto total = readMs + buildMs;
    state.counters["clips"] = (double) clips;
    state.counters["read_ms"] = readMs;
    state.counters["build_ms"] = buildMs;
    state.counters["total_ms"] = total;
    // The names must match the text of the log lines. A phase that was never logged shows as 0,
    // because the map adds the missing entry.
    state.counters["model_ms"] = phases.ms["phase model"];
    state.counters["derived_ms"] = phases.ms["phase derived"];
    // With 300 ms for the model, 200 ms for the derived phase and 2000 ms in all, the share is
    // 0.25. The test for zero avoids a division by nothing.
    state.counters["model_derived_share"] = total > 0.0 ? (phases.ms["phase model"] + phases.ms["phase derived"]) / total : 0.0;
}

/** The snapshot the word search runs over, built once for the run. */
const StudioData& sharedSnapshot()
{
    static const StudioData data = []
    {
        StudioData made;
        TonvikDatabase loader;
        // The read is tried only when the connection opened. Either failure throws, which leaves
        // the static unset, so that the next call tries again.
        if (! loader.open (Library::shared().file, TonvikDatabase::Role::Reader)
            || readStudioData (loader, made, {}).isNotEmpty())
            throw std::runtime_error ("the snapshot could not be read");
        buildStudioData (made, true);
        // Moved only after the build, which still gets the list in its first place. From here on
        // the names are to be taken from the model, not from data.projects.
        made.model.projectNames = std::move (made.projects);
        return made;
    }();
    return data;
}

void BM_StudioWordSearch (benchmark::State& state, const char* text)
{
    auto& library = Library::shared();
    // Fetched before the loop, so that reading and building the snapshot don't count as search
    // time.
    const auto& data = sharedSnapshot();
    std::size_t matches = 0, clips = 0;
    double wordsMs = 0.0, clipsMs = 0.0;
    for (auto _ : state)
    {
        const auto start = juce::Time::getMillisecondCounterHiRes();
        const auto search = searchStudioWords (library.reader, text, data.searchIndex, [] { return true; });
        if (search.error.isNotEmpty())
            state.SkipWithError (search.error.toRawUTF8());
        const auto searched = juce::Time::getMillisecondCounterHiRes();
        const auto passing = data.model.clipIdsForSearch (search.matches);
        // Both parts are summed over all iterations and divided below, so these counters are
        // means, while matches and clips come from the last iteration.
        wordsMs += searched - start;
        clipsMs += juce::Time::getMillisecondCounterHiRes() - searched;
        matches = search.matches.size();
        clips = passing.size();
    }
    // The look-ups and their combination, and the model's clips of the matches, apart.
    const auto runs = (double) std::max<benchmark::IterationCount> (1, state.iterations());
    state.counters["words_ms"] = wordsMs / runs;
    state.counters["clips_ms"] = clipsMs / runs;
    state.counters["matches"] = (double) matches;
    state.counters["clips"] = (double) clips;
}

/** The bare look-ups a search of these words runs, one after the other. */
void BM_StudioSearchWords (benchmark::State& state, std::vector<const char*> words)
{
    auto& library = Library::shared();
    TonvikStudioQueries::NameHits hits;
    std::vector<std::int64_t> projectIds;
    for (auto _ : state)
        for (const auto* word : words)
        {
            // Each word's hits go into the same two variables and are neither combined nor
            // counted, which leaves the cost of the look-ups themselves.
            if (auto error = TonvikStudioQueries::searchNames (library.reader, word, hits); error.isNotEmpty())
                state.SkipWithError (error.toRawUTF8());
            if (auto error = TonvikStudioQueries::searchProjects (library.reader, word, projectIds); error.isNotEmpty())
                state.SkipWithError (error.toRawUTF8());
        }
}

// Three fixed iterations, as one load takes far longer than a search. The searches below set no
// number, so the library picks one and may call the function several times; the shared data is
// still made once.
BENCHMARK_CAPTURE (BM_StudioSnapshot, as_opened, false)->Unit (benchmark::kMillisecond)->Iterations (3);
// The same with the library file mapped into memory on the loader's connection, which spares
// SQLite copying every page it reads.
BENCHMARK_CAPTURE (BM_StudioSnapshot, file_mapped, true)->Unit (benchmark::kMillisecond)->Iterations (3);
// Of the twenty words only "Piano" contains these letters.
BENCHMARK_CAPTURE (BM_StudioSearch, two_letters, "pi")->Unit (benchmark::kMillisecond);
// Eleven titles contain this text: song 471 and songs 4710 to 4719.
BENCHMARK_CAPTURE (BM_StudioSearch, word_part, "song 471")->Unit (benchmark::kMillisecond);
BENCHMARK (BM_StudioSnapshotBuilt)->Unit (benchmark::kMillisecond)->Iterations (3);
BENCHMARK_CAPTURE (BM_StudioWordSearch, a, "a")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_StudioWordSearch, bass, "bass")->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_StudioWordSearch, three_terms, "+bass +sub -808")->Unit (benchmark::kMillisecond);
// The bare runs take the words of the searches above without their plus and minus signs, so the
// difference between the two is the cost of combining the hits and finding the clips.
BENCHMARK_CAPTURE (BM_StudioSearchWords, bare_a, std::vector<const char*> { "a" })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_StudioSearchWords, bare_bass, std::vector<const char*> { "bass" })->Unit (benchmark::kMillisecond);
BENCHMARK_CAPTURE (BM_StudioSearchWords, bare_three_terms, std::vector<const char*> { "bass", "sub", "808" })
    ->Unit (benchmark::kMillisecond);
