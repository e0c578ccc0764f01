#pragma once

#include "Core/Formats/StudioOne/StudioOneConversion.h"

#include <cstdint>
#include <string>
#include <vector>

/*  The clips of one track inside the song conversion. */
namespace tonvik::studioone_internal
{
/** One stage of the song's tempo map. */
struct SongTempoStage
{
    double start = 0.0;          ///< beats
    double seconds = 0.0;        ///< from the song start to `start`
    double secondsPerBeat = 0.0;
};

/** The song's tempo stages, and whether they turn seconds into beats exactly (all constant). */
struct SongTempoStages
{
    std::vector<SongTempoStage> stages;
    bool usable = false;

    explicit SongTempoStages (const StudioOneDocument& document);
    double secondsAt (double beats) const;
    double beatsAt (double seconds) const;
};

/** What the clips leave out, for the closing findings. */
struct ClipCounters
{
    std::int64_t noteFileMissing = 0;
    std::int64_t timeUnclear = 0;
    std::int64_t partWithoutLength = 0;
    std::int64_t partWithoutNotes = 0;
    std::int64_t mutedNotes = 0;
    std::int64_t pitchOutside = 0;
    std::int64_t curveValuesOutside = 0;
};

/** Appends the clips of one track, and a reference for each audio clip. Returns the failure
    text, empty on success. */
std::string convertTrackClips (const StudioOneTrack& track, std::size_t trackIndex, std::size_t clipsIndex,
                               const SongTempoStages& tempo, ClipCounters& counters, std::vector<XmlNode>& clips,
                               std::vector<StudioOneAudioReference>& references);
} // namespace tonvik::studioone_internal
