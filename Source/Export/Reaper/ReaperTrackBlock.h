#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Plan/ReaperMp3Start.h"
#include "Core/Encoders/Plan/TempoPoints.h"
#include "Core/Encoders/Plan/TrackGroups.h"
#include "Export/Run/ProjectWriteResult.h"

#include <juce_core/juce_core.h>

#include <cstddef>
#include <string>

/** The text wrapped in the first of ", ' and ` that it does not hold (with its own backticks
    made apostrophes when only the backtick is left), as REAPER project text needs. */
std::string quote (const std::string& text);

/** The name with its line breaks made blanks, and its backticks made apostrophes when it holds
    all three quote marks; a changed name adds "LABEL: REAPER name changed (...)" to `notes`. */
std::string exportName (const std::string& name, tonvikExport::Notices& notes, const std::string& label);

/** The "AUXRECV" lines and the "MAINSEND" line of one track, each ending in a line feed. */
std::string routingLines (const tonvikExport::Routing& routing, std::size_t trackIndex);

/** The start of an MP3 file from its first bytes; nothing known when it cannot be read. */
tonvikExport::ReaperMp3Start readReaperMp3Start (const juce::File& file);

/** The "<TRACK" block of one track: name, folder line, levels, routing, MIDI items, FX chain and
    audio items named relative to `projectFolder`. Sections that cannot be written are listed
    in `result` and the rest of the track is still written. */
std::string makeTrack (const tonvikExport::Track& track, const tonvikExport::Plan& plan, const juce::File& projectFolder,
                       ProjectWriteResult& result, const std::string& folderLine, const std::string& routingText);

/** makeTrack appended to `text`, for the project writer's one long text; `clock` is the plan's
    tempo map (tonvikExport::planTempoMap), built once for all tracks. */
void appendTrack (std::string& text, const tonvikExport::Track& track, const tonvikExport::Plan& plan, const tonvik::TempoMap& clock,
                  const juce::File& projectFolder, ProjectWriteResult& result, const std::string& folderLine,
                  const std::string& routingText);
