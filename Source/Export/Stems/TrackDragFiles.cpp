/*
 * Gets one track of a stored project out as a MIDI file. loadTrackPlan reads the project, replaces
 * unusable tempo and signature data, builds the plan and finds the track by its key.
 * writeTrackMidiFile passes plan and index on to writeMidiStemFile and turns the outcome into a
 * file or an error text. The index may be used only when loadTrackPlan returned true.
 */
#include "Export/Stems/TrackDragFiles.h"

#include "Core/Encoders/Plan/ArrangementPlan.h"
#include "Core/Bytes/SafeFileName.h"
#include "Export/Stems/MidiStems.h"
#include "Export/Run/SignatureText.h"
#include "Library/Queries/Arrangement/ArrangementExportQuery.h"
#include "Library/Database/QueryHelpers.h"


namespace tonvik
{
juce::String trackDragProjectFolder (const juce::String& projectUid)
{
    return QueryHelpers::utf8 (safeFileName (projectUid.toStdString(), "Project"));
}

bool loadTrackPlan (TonvikDatabase& database, std::int64_t projectId, const std::string& trackKey,
                    tonvikExport::Plan& plan, std::size_t& trackIndex, juce::String& error,
                    const ProjectAdjustment& adjustProject, bool splitInnerAudio)
{
    error.clear();
    Project model;
    if (const auto readError = TonvikQueries::loadArrangementExportProject (database, (long long) projectId, model);
        readError.isNotEmpty())
    {
        juce::Logger::writeToLog ("Track | MIDI file | arrangement data not readable | " + readError);
        error = TRANS ("The arrangement data could not be read");
        return false;
    }

    // Runs ahead of the tempo and signature checks, so the values it changes are checked too.
    if (adjustProject)
        adjustProject (model);

    // A single track is still worth having at the start tempo when the course is not known.
    const bool tempoRepaired = (model.tempoAutomated || model.timeSigAutomated)
                               && (! tonvikExport::tempoChangesKnown (model) || model.tempoChanges.empty());
    if (tempoRepaired)
    {
        // List and flags are reset together, so the plan is built as for a project with a fixed
        // tempo and signature.
        model.tempoChanges.clear();
        model.tempoAutomated = false;
        model.timeSigAutomated = false;
        juce::Logger::writeToLog ("Track | tempo changes unknown | using start tempo and time signature | project "
                                  + juce::String (projectId));
    }
    if (! isWholeSignaturePart (model.timeSigNum) || ! isWholeSignaturePart (model.timeSigDen))
    {
        // Both parts are replaced even when only one is unusable, so 7 over an unreadable value
        // becomes 4/4.
        const std::string four = "4";
        model.timeSigNum = four;
        model.timeSigDen = four;
        juce::Logger::writeToLog ("Track | time signature unknown | using 4/4 | project " + juce::String (projectId));
    }

    plan = tonvikExport::buildArrangementPlan (model, tonvikExport::trackDragSwitches (splitInnerAudio));
    // Added after the build, whose assignment replaces the whole plan and would drop an earlier
    // notice.
    if (tempoRepaired)
        plan.notices.emplace_back (tonvikExport::unknownTempoChangesNotice);

    int matches = 0;
    // One past the last track, so without a match the index names no track. With several matches
    // it ends on the last, but the count makes that an error.
    trackIndex = plan.tracks.size();
    for (std::size_t i = 0; i < plan.tracks.size(); ++i)
        if (plan.tracks[i].id == trackKey)
        {
            ++matches;
            trackIndex = i;
        }

    error = trackPlanError (plan, matches);
    if (plan.complete && matches != 1)
        juce::Logger::writeToLog ("Track | MIDI file | " + juce::String (matches) + " tracks match "
                                  + QueryHelpers::utf8 (trackKey));
    return error.isEmpty();
}

juce::String trackPlanError (const tonvikExport::Plan& plan, int matches)
{
    // Comes before the match count, because a stopped plan may lack the track and its own reason
    // explains more.
    if (! plan.complete)
    {
        const auto reason = plan.omitted.empty() || plan.omitted.front().reason.empty()
                              ? TRANS ("unknown")
                              : juce::translate (QueryHelpers::utf8 (plan.omitted.front().reason));
        return TRANS ("The track could not be exported: REASON").replace ("REASON", reason);
    }
    return matches == 1 ? juce::String() : TRANS ("The track could not be matched");
}

juce::File writeTrackMidiFile (TonvikDatabase& database, std::int64_t projectId, const juce::String& projectUid,
                               const std::string& trackKey, const juce::File& tracksFolder, juce::String& error)
{
    tonvikExport::Plan plan;
    std::size_t index = 0;
    if (! loadTrackPlan (database, projectId, trackKey, plan, index, error, {}, false))
        return {};

    // The folder per project keeps equally named tracks of two projects from replacing each other.
    const auto result = writeMidiStemFile (plan, index, tracksFolder.getChildFile (trackDragProjectFolder (projectUid)));
    for (const auto& problem : result.problems)
        juce::Logger::writeToLog ("Track | MIDI file | " + problem);
    if (result.error.isNotEmpty())
    {
        error = result.error;
        return {};
    }
    // No file and no error means the track plays nothing. A drag needs a file, so here that
    // becomes an error.
    if (result.file == juce::File())
    {
        error = TRANS ("This track has no notes to export");
        return {};
    }
    return result.file;
}
} // namespace tonvik
