#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Model/Project.h"
#include "Library/Database/TonvikDatabase.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace tonvikExport
{
/** Added to a dragged track's plan when its project's tempo course was unknown; the leading
    blank joins it to whatever the reader puts before it. */
inline constexpr const char* unknownTempoChangesNotice
    = " tempo and time signature changes were unknown; the start values were used for this track";
} // namespace tonvikExport

/** What dragging one track of a stored project out of the arrangement needs of the library:
    the project's export plan with that track found in it, and the track's MIDI file. Runs on
    the calling thread through the connection it is given. */
namespace tonvik
{
/** Receives the stored project after it is read and before its plan is built. */
using ProjectAdjustment = std::function<void (Project&)>;

/** Reads the project and builds its plan with the track drag's switches. An automated tempo or
    time signature whose changes are unknown gives the start values (and the notice above); an
    unusable time signature 4/4. `trackIndex` is the index of the one plan track whose key is
    `trackKey`. False with `error` set when the project is unreadable ("The arrangement data
    could not be read"), the plan stopped ("The track could not be exported: REASON") or not
    exactly one track has the key ("The track could not be matched"). */
bool loadTrackPlan (TonvikDatabase& database, std::int64_t projectId, const std::string& trackKey,
                    tonvikExport::Plan& plan, std::size_t& trackIndex, juce::String& error,
                    const ProjectAdjustment& adjustProject, bool splitInnerAudio);

/** Why a built plan cannot give the dragged track, `matches` being how many of its tracks
    carry the track's key: the stopped plan's first reason ("unknown" without one), or that
    the key does not name exactly one track; empty when it can. */
juce::String trackPlanError (const tonvikExport::Plan& plan, int matches);

/** Writes the track as tracksFolder / project uid / track name ".mid" (both made safe as file
    names, "Project" and "Track" when empty), replacing an earlier drag of it. An empty file
    with `error` set when it could not: the errors of loadTrackPlan and of the MIDI stem
    writer, or "This track has no notes to export". */
juce::File writeTrackMidiFile (TonvikDatabase& database, std::int64_t projectId, const juce::String& projectUid,
                               const std::string& trackKey, const juce::File& tracksFolder, juce::String& error);

/** projectUid made safe as a folder name, "Project" when that leaves nothing. */
juce::String trackDragProjectFolder (const juce::String& projectUid);
} // namespace tonvik
