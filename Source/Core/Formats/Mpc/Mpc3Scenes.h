#pragma once

// The note layer of the MPC 3 conversion: which notes of a clip are kept, and the scene of
// the notes collected for one sequence or matrix row.

#include "Core/Formats/Mpc/Mpc3Project.h"
#include "Core/Data/XmlNode.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tonvik::mpc
{
/** Pulses to the quarter note. */
inline constexpr double mpc3Pulses = 960.0;

/** One kept note, in pulses as stored. */
struct Taken
{
    std::int64_t time = 0;
    std::int64_t length = 0;
    std::int64_t pitch = 0;
    double velocity = 0.0;
};

/** The kept notes of one scene per output track number, in order of each track's first note. */
struct SceneNotes
{
    std::vector<std::pair<std::size_t, std::vector<Taken>>> tracks;

    /** Where each track number stands in `tracks`. */
    std::unordered_map<std::size_t, std::size_t> places;

    bool empty() const { return tracks.empty(); }
};

/** The output track of each name, by number; the numbers of names that stand in the project's
    list of track names exactly once. */
class Mpc3Tracks
{
public:
    explicit Mpc3Tracks (const std::vector<std::string>& projectNames);

    /** The name stands exactly once among the project's track names. */
    bool isUnique (const std::string& name) const;

    /** The output track's number, added after the others when it is new. */
    std::size_t numberOf (const std::string& name);

    /** The output tracks' names; the position is the number of "mpc3_track_". */
    const std::vector<std::string>& names() const { return outputNames; }

private:
    std::unordered_map<std::string, std::size_t> projectCounts;
    std::vector<std::string> outputNames;
    std::unordered_map<std::string, std::size_t> numbers;
};

/** The number of the output track of each name, for placing what else belongs to a track. */
std::unordered_map<std::string, std::size_t> trackNumbers (const std::vector<std::string>& names);

/** What the conversion drops, over all scenes. */
struct Mpc3Counts
{
    std::int64_t unreadableNotes = 0;
    std::int64_t unreadEvents = 0;
    std::int64_t mutedNotes = 0;
    std::int64_t playModeNotes = 0;
    std::int64_t outsideWindow = 0;
    std::int64_t offsetClips = 0;
    std::int64_t automationPoints = 0;
    std::int64_t audioEvents = 0;
};

std::string mpc3TrackId (std::size_t number);

/** Keeps the playable notes of a sequence clip, or of a matrix clip within its played window,
    for the output track of the clip's key; counts the rest. */
void addClip (const Mpc3Clip& clip, bool matrix, Mpc3Tracks& tracks, SceneNotes& collection, Mpc3Counts& counts);

/** The "Scene" of the collected notes; `length` in beats, for sequences of known length. */
XmlNode scene (const std::string& id, const std::string& name, const SceneNotes& collection, std::optional<double> length);
} // namespace tonvik::mpc
