/*
 * Runs the export sound choice's work on held jobs and supplies the database and preset reads for
 * it. The readers take what they need as arguments and return results by value without touching
 * ExportSoundState, which belongs to the message thread. Failures come back as error text or, for
 * the track count, as -1.
 */
#include "App/Export/ExportSoundJobs.h"

#include "App/Export/ExportSoundChoice.h"
#include "Plugins/ExportSounds/ExportSoundState.h"
#include "Plugins/ExportSounds/SoundSourceQuery.h"

#include <juce_events/juce_events.h>

#include <sqlite3.h>

void startExportSoundJob (const std::shared_ptr<ExportSoundState>& state, std::function<void()> body)
{
    if (state == nullptr)
        return;
    // The job sits in the state's own list, so a strong reference here would let the two keep each
    // other alive.
    const std::weak_ptr<ExportSoundState> weak = state;
    auto job = std::make_shared<HeldJob> ("Export sound read", std::move (body), [weak]
    {
        // Drops every job whose thread has stopped, not just this one; a job still running stays
        // for a later pass.
        if (const auto s = weak.lock())
            s->jobs.erase (std::remove_if (s->jobs.begin(), s->jobs.end(),
                                           [] (const std::shared_ptr<HeldJob>& j) { return ! j->isThreadRunning(); }),
                           s->jobs.end());
    });
    // Listed before it starts, so the state already holds the job when its thread begins.
    state->jobs.push_back (job);
    job->startHeld (job);
}

// Counts distinct project and track pairs, so two noted clips on one track count once. If clip 7
// has notes and parent 3, both enter the noted set; 7 drops out as inner and 3 supplies the track.
// UNION discards repeats, which also ends the recursion.
int countExportMidiTracks (TonvikDatabase& database, const std::vector<std::int64_t>& projectIds)
{
    if (projectIds.empty())
        return -1;
    juce::StringArray placeholders;
    for (size_t i = 0; i < projectIds.size(); ++i)
    {
        if (projectIds[i] <= 0)
            return -1;
        // SQLite numbers parameters from 1: three ids give ?1,?2,?3, matching the bind loop below.
        placeholders.add ("?" + juce::String ((int) i + 1));
    }
    // Inner clips carry the notes of many clips; their outer clips name the track.
    const auto sql = "WITH RECURSIVE noted (id) AS ("
                     " SELECT c.id FROM clips c JOIN contents n ON n.clip_id = c.id"
                     " WHERE n.kind = 'notes' AND c.project_id IN (" + placeholders.joinIntoString (",") + ")"
                     " UNION SELECT c.parent_clip_id FROM clips c JOIN noted ON noted.id = c.id WHERE c.parent_clip_id IS NOT NULL)"
                     " SELECT COUNT(*) FROM (SELECT DISTINCT c.project_id, c.track_id FROM clips c JOIN noted ON noted.id = c.id"
                     " WHERE c.placement <> 'inner' AND c.track_id IS NOT NULL) t"
                     " WHERE NOT EXISTS (SELECT 1 FROM project_devices d"
                     " WHERE d.project_id = t.project_id AND d.track_id = t.track_id AND d.role = 'instrument')";
    TonvikDatabase::Statement query (database, sql);
    if (query.stmt == nullptr)
        return -1;
    for (size_t i = 0; i < projectIds.size(); ++i)
        sqlite3_bind_int64 (query.stmt, (int) i + 1, projectIds[i]);
    // COUNT yields a row even when nothing matches, so 0 means no such tracks and -1 a failed
    // query.
    return sqlite3_step (query.stmt) == SQLITE_ROW ? sqlite3_column_int (query.stmt, 0) : -1;
}

SoundProjectList readSoundProjectList (const juce::File& databaseFile, const tonvik::ExportInstrumentChoice& instrument,
                                       const std::vector<std::int64_t>& targetProjectIds)
{
    SoundProjectList list;
    TonvikDatabase database;
    if (! database.open (databaseFile, TonvikDatabase::Role::Reader))
    {
        list.error = database.lastError;
        return list;
    }
    if (tonvik::exportWindowSupportsSoundChoice (instrument))
        list.error = tonvik::querySoundSources (database, instrument, list.projects, 0);
    // Counted even when the instrument is unsupported or its query reported an error.
    list.midiTrackCount = countExportMidiTracks (database, targetProjectIds);
    return list;
}

SoundPresetRead readSoundPreset (const tonvik::SoundSourceProject& project, const tonvik::SoundSourceTrack& track,
                                 const tonvik::ExportInstrumentChoice& instrument, const std::atomic<bool>* cancel)
{
    SoundPresetRead read;
    // Names and ids are filled in first, so a failed read still tells which track it was for.
    read.projectName = juce::String::fromUTF8 (project.name.c_str());
    read.trackName = juce::String::fromUTF8 (track.name.c_str());
    read.projectId = project.id;
    read.trackId = track.id;
    if (tonvik::exportWindowSupportsSoundChoice (instrument))
    {
        auto sound = tonvik::readExportSound (project, track, instrument, cancel);
        read.state = std::move (sound.state);
        read.error = sound.reason;
    }
    return read;
}
