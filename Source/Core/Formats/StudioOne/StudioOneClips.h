#pragma once

#include "Core/Formats/StudioOne/StudioOneConversion.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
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

/** The note velocities' texts of one song, each made once: a song has few velocities and many notes. */
class VelocityTexts
{
public:
    /** The velocity's text without exponent; none where it has no such text. Valid until the next call. */
    std::optional<std::string_view> text (double velocity);

private:
    std::unordered_map<std::uint64_t, std::optional<std::string>> made;
    std::optional<std::string> unkept;
};

/** Appends the clips of one track, and a reference for each audio clip. Returns the failure
    text, empty on success. */
std::string convertTrackClips (const StudioOneTrack& track, std::size_t trackIndex, std::size_t clipsIndex,
                               const SongTempoStages& tempo, ClipCounters& counters, VelocityTexts& velocities,
                               std::vector<XmlNode>& clips, std::vector<StudioOneAudioReference>& references);
} // namespace tonvik::studioone_internal
