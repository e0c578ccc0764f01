/*
 * Reads the library from SQLite into one StudioData, then derives look-ups and counts from it.
 * readStudioData runs its loads in a fixed order inside one transaction, because later loads are
 * handed what earlier ones filled. buildStudioData follows without touching the database; it moves
 * clips and sampleClips out, so it suits a freshly read snapshot only. Its steps depend on each
 * other as well: an index is filled before it is searched, and flags are set before the shared
 * copies are made.
 */
#include "FilterStudio/StudioData.h"

#include "Core/Analysis/Sound/SampleForm.h"
#include "Core/Music/Bands.h"
#include "Core/MusicDna/CalcList.h"

#include <sqlite3.h>

#include <set>

namespace
{
using namespace TonvikStudioQueries;

double now()
{
    return juce::Time::getMillisecondCounterHiRes();
}

juce::String prefixed (const char* prefix, const juce::String& error)
{
    return juce::String (prefix) + " | " + error;
}

/** The reads whose failure ends the snapshot, in order, with the phase each one closes. */
struct Read
{
    std::function<juce::String()> run;
    const char* failure;
    // Null when the read logs no phase of its own; its time then counts towards the next phase
    // logged.
    const char* phase;
};

// The first project of an application sets its format and later ones confirm or dispute it.
// Formats "dawproject", "a", "a" end as "a"; "a", "dawproject", "b" end empty, because "a" and "b"
// disagree.
void fillApplicationFormats (StudioData& data)
{
    std::set<std::string> disputed;
    for (const auto& project : data.projects)
    {
        if (project.application.empty())
            continue;
        const auto [known, added] = data.applicationFormats.try_emplace (project.application, project.sourceFormat);
        if (added || known->second == project.sourceFormat || project.sourceFormat == "dawproject")
            continue;
        // A DAWproject file written by an application never decides that application's format.
        if (known->second == "dawproject")
            known->second = project.sourceFormat;
        else
            disputed.insert (project.application);
    }
    // Clearing instead of erasing keeps the application in the map, with an empty format.
    for (const auto& name : disputed)
        data.applicationFormats[name].clear();
}

// Gives 0 for a calculation that calcsInCode does not list.
std::int32_t currentVersionOf (const char* calculation)
{
    for (const auto& calc : tonvik::calcsInCode())
        if (calc.name == calculation)
            return calc.version;
    return 0;
}

// Reads model.rows, so it must run after setRows. Projects are gathered in a set and clips are
// counted singly: three note clips of one project on a fixed tempo add 1 to tempoProjectCount,
// while three with valid key fits add 3 to keyFitClipCount. Key fits from a project that records
// another version of the calculation are left out.
void countKnownTempoAndKeys (StudioData& data)
{
    const auto keyFitVersion = currentVersionOf ("tonart-passt");
    std::set<std::int64_t> keyFitProjects;
    for (const auto& project : data.projectCalcs)
        for (const auto& calc : project.calcs)
            if (calc.name == "tonart-passt" && calc.version == keyFitVersion)
                keyFitProjects.insert (project.projectId);

    std::set<std::int64_t> tempoProjects;
    std::int32_t keyFitClips = 0;
    for (const auto& row : data.model.rows)
    {
        if (row.kind != "notes")
            continue;
        const auto tempo = tonvik::tempoState (row.tempo, row.tempoAutomated);
        if (tempo.known && tempo.value == tonvik::TempoState::oneTempo)
            tempoProjects.insert (row.projectId);
        if (row.keyFits.has_value() && keyFitProjects.contains (row.projectId))
            ++keyFitClips;
    }
    data.tempoProjectCount = (std::int32_t) tempoProjects.size();
    data.keyFitClipCount = keyFitClips;
}

// Searches soundFeatureIndex, which must be filled by then. A sample without a feature row leaves
// soundAnalysed and audibleSeconds at their defaults.
void fillSampleForms (StudioData& data)
{
    for (auto& entry : data.audio)
    {
        tonvik::SampleFormInput input;
        input.path = entry.samplePath;
        input.nameTempo = entry.tempoFromName;
        input.fileSeconds = entry.durationSeconds;
        if (const auto found = data.soundFeatureIndex.find (entry.sampleKey); found != data.soundFeatureIndex.end())
        {
            input.soundAnalysed = true;
            // The third number after the image is the audible length.
            if (const auto& shape = data.soundFeatures[found->second].features.shape; shape.size() >= 3)
                input.audibleSeconds = (double) shape[2];
        }
        auto form = tonvik::sampleForm (input);
        entry.form = std::move (form.form);
        entry.formSource = std::move (form.source);
    }
}
} // namespace

void logStudioPhase (const juce::String& name, double& since)
{
    // One reading serves as the end of this phase and the start of the next, so no time is lost
    // between them; the log write itself counts towards the next phase.
    const auto at = now();
    juce::Logger::writeToLog ("Filter studio | phase " + name + " | ms " + juce::String (juce::roundToInt (at - since)));
    since = at;
}

juce::String readStudioData (TonvikDatabase& database, StudioData& data, const std::function<bool()>& shouldStop)
{
    const auto started = now();
    // All reads share this transaction, so they see the same state of the library even if another
    // connection writes meanwhile.
    if (! database.execute ("BEGIN"))
        return prefixed ("could not read clips", database.lastError);

    auto phase = now();
    // Must be a named std::function: SQLite keeps its address as the handler's argument. A plain
    // lambda would be converted to a temporary that is gone once the constructor of
    // StopBetweenSteps returns.
    const std::function<bool()> stopped = [&shouldStop] { return shouldStop && shouldStop(); };

    // A cancel that lands between two statements finds nothing to interrupt; asked between the
    // steps of every statement, it ends the one that follows too.
    struct StopBetweenSteps
    {
        sqlite3* handle;
        StopBetweenSteps (sqlite3* db, const std::function<bool()>& stop) : handle (db)
        {
            // SQLite calls the handler about every 1000 virtual machine instructions; a result
            // other than 0 interrupts the running statement.
            if (handle != nullptr)
                sqlite3_progress_handler (handle, 1000, [] (void* asked)
                                          { return (*static_cast<const std::function<bool()>*> (asked))() ? 1 : 0; },
                                          const_cast<std::function<bool()>*> (&stop));
        }
        ~StopBetweenSteps() { release(); }
        void release()
        {
            if (handle != nullptr)
                sqlite3_progress_handler (handle, 0, nullptr, nullptr);
            // Makes a second call harmless, as the destructor calls release again after the
            // explicit call below.
            handle = nullptr;
        }
    } stopBetweenSteps (database.getHandle(), stopped);

    // The order matters: loadSearchClips is handed the clips that loadClips filled, and
    // loadSampleKeys in the later list is handed sampleClips.
    const Read reads[] = {
        { [&] { return loadClips (database, data.clips, data.projectCalcs); }, "could not read clips", "clips" },
        { [&] { return loadStudioDevices (database, data.devices); }, "could not read plugins", "plugins" },
        { [&] { return loadProjectNames (database, data.projects, false); }, "could not read project names", nullptr },
        { [&] { return loadSearchClips (database, data.clips, data.searchClips, data.sampleClips); }, "could not prepare search",
          "search clips" },
    };
    const Read laterReads[] = {
        { [&] { return loadAudioReferences (database, data.audio); }, "could not read audio", "audio" },
        { [&] { return loadSampleKeys (database, data.sampleClips, data.clipSampleKeys); }, "could not read sample keys",
          nullptr },
    };

    juce::String error;
    bool stop = false;
    const auto runAll = [&] (const auto& list)
    {
        for (const auto& read : list)
        {
            // Once a stop or an error is recorded, the remaining reads are skipped, in a later
            // list too, so runAll needs no check around it.
            if (stop || error.isNotEmpty())
                return;
            if (const auto failed = read.run(); failed.isNotEmpty())
            {
                error = prefixed (read.failure, failed);
                return;
            }
            if (read.phase != nullptr)
                logStudioPhase (read.phase, phase);
            stop = stopped();
        }
    };

    // The similarity and sound reads only feed the similar lists: without them the studio
    // still works, so their failure is logged and the reading goes on.
    const auto runOptional = [&] (const juce::String& failed, auto& member, const char* what, const char* phaseName)
    {
        // The load has already run as the first argument, so failed holds its outcome. A failure
        // while a stop is wanted is put down to the interruption and not logged. Otherwise the
        // member is cleared, so that no partly read rows remain.
        if (failed.isNotEmpty() && ! stopped())
        {
            juce::Logger::writeToLog ("Filter studio | could not read " + juce::String (what) + " | " + failed);
            member.clear();
        }
        logStudioPhase (phaseName, phase);
    };

    runAll (reads);
    if (! stop && error.isEmpty())
    {
        runOptional (loadSimilarities (database, data.clips, data.similarities), data.similarities, "similarities", "similarities");
        stop = stopped();
    }
    runAll (laterReads);
    if (! stop && error.isEmpty())
        runOptional (loadSoundFeatures (database, data.soundFeatures), data.soundFeatures, "sound features",
                     "sound features");

    // The handler has to go before COMMIT, or a pending stop could interrupt that statement too
    // and leave the transaction open.
    stopBetweenSteps.release();
    // Reached after errors and stops as well, because the lambdas above return only from
    // themselves. The second COMMIT runs only if the first fails.
    const bool committed = database.execute ("COMMIT") || database.execute ("COMMIT");
    juce::Logger::writeToLog ("Filter studio | snapshot | ms " + juce::String (juce::roundToInt (now() - started)));
    if (error.isNotEmpty())
        return error;
    return committed ? juce::String() : prefixed ("could not end snapshot", database.lastError);
}

void buildStudioData (StudioData& data, bool grouped)
{
    auto phase = now();

    for (const auto& project : data.projects)
    {
        data.projectNames[project.projectId] = project.name;
        data.projectApplications[project.projectId] = project.application;
        data.projectFormats[project.projectId] = project.sourceFormat;
    }
    fillApplicationFormats (data);

    data.searchIndex = makeStudioSearchIndex (data.searchClips, std::move (data.sampleClips));
    // A moved-from container has no specified content, so it is emptied explicitly.
    data.sampleClips.clear();

    // Has to be filled before setRows takes the clips away; the positions then serve as row
    // numbers in the model.
    data.clipIndex.reserve (data.clips.size());
    for (std::size_t i = 0; i < data.clips.size(); ++i)
        data.clipIndex[data.clips[i].clipId] = i;

    data.grouped = grouped;
    data.model.setRows (std::move (data.clips), data.projectCalcs, grouped);
    data.clips.clear();
    logStudioPhase ("model", phase);

    // A drum clip's melody and chords say nothing, so it is compared by its rhythm alone.
    for (auto& row : data.similarities)
        if (const auto found = data.clipIndex.find (row.clipId); found != data.clipIndex.end())
            row.rhythmOnly = data.model.rows[found->second].keyReason == "ungeeignet";
    data.similarityIndex.reserve (data.similarities.size());
    for (std::size_t i = 0; i < data.similarities.size(); ++i)
        data.similarityIndex[data.similarities[i].clipId] = i;
    // Copied only after rhythmOnly is set above, since the workers' copy is const and would miss
    // later changes.
    data.sharedSimilarities = std::make_shared<const std::vector<SimilarityRow>> (data.similarities);

    countKnownTempoAndKeys (data);

    data.audioIds.reserve (data.audio.size());
    // Counting from 1 keeps 0 from being a sample id: entry 0 gets -1 and entry 4 gets -5, and -id
    // - 1 leads back to the position.
    for (std::size_t i = 0; i < data.audio.size(); ++i)
        data.audioIds[data.audio[i].sampleKey] = -(std::int64_t) (i + 1);
    data.soundFeatureIndex.reserve (data.soundFeatures.size());
    for (std::size_t i = 0; i < data.soundFeatures.size(); ++i)
        data.soundFeatureIndex[data.soundFeatures[i].sampleKey] = i;

    // Needs soundFeatureIndex from the loop above.
    fillSampleForms (data);
    data.sharedSoundFeatures = std::make_shared<const std::vector<SoundFeatureRow>> (data.soundFeatures);
    logStudioPhase ("derived", phase);
}
