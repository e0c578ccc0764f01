#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Logic/LogicAudioRegions.h"
#include "Core/Encoders/Logic/LogicMidiRegions.h"
#include "Core/Encoders/Logic/LogicTrackStacks.h"
#include "Core/Encoders/Plan/TrackGroups.h"
#include "Core/Formats/Logic/LogicEventLayout.h"
#include "Export/Logic/LogicAudioFiles.h"
#include "Export/Logic/LogicWriteResult.h"

#include <cstdint>
#include <string>
#include <vector>

/** The lists one Logic export hands to the encoders, filled by one walk over the plan's tracks. */
struct LogicExportData
{
    /** Plan tracks that become instrument tracks; the ordinal is the position + 1. */
    std::vector<const tonvikExport::Track*> instrumentTracks;
    std::vector<std::string> instrumentNames;

    /** Regions that received notes, by track in plan order, within a track by first note. */
    std::vector<tonvik::LogicRegionSpec> regions;

    std::vector<const tonvikExport::Track*> audioTracks;
    std::vector<std::string> audioNames;

    std::int32_t audioTrackLimit = 0;
    std::int32_t instrumentTrackLimit = 0;

    /** One per readable audio section of an audio track, with its source file and the file its
        clip keeps beside that one (empty when none) at the same index. */
    std::vector<tonvik::LogicAudioRegionInput> audioRegions;
    std::vector<LogicAudioFileInfo> audioFiles;
    std::vector<std::string> keptFiles;

    std::vector<tonvik::LogicStackItem> stackItems;
};

/** Highest tick a note may end at; LogicEventLayout.h says why it is below the encoder's. */
inline constexpr std::int64_t logicLastNoteTick = tonvik::logicLastExportEventPosition;

/** A name Logic takes: whole UTF-8 characters only (a broken byte becomes "_"), no control
    characters, at most 48 bytes; "Track" when nothing is left. */
std::string logicTrackName (const std::string& name);

/** Decides what each plan track becomes: a stack for a group, an instrument track for notes, an
    audio track for readable audio sections. The limits must be set in `data`; everything left
    out is appended to the result with the notes it costs. */
void walkLogicTracks (const tonvikExport::Plan& plan, const tonvikExport::TrackGroups& groups, juce::AudioFormatManager& formats,
                      LogicExportData& data, LogicProjectWriteResult& result);
