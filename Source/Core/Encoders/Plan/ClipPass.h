#pragma once

#include "Core/Music/TempoMap.h"

#include "Core/Analysis/Uses/AudioAsUsed.h"
#include "Core/Analysis/Notes/UsedClipCurve.h"
#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/Plan/SoundingNotes.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/** The pass of the plan builder over a project's clips: placement on the timeline, notes,
    MIDI sections and curve events, then the clip's audio. */
namespace tonvikExport
{
/** Most curve events one clip, and the whole plan, may carry: bounds memory and the size of
    the written files. */
inline constexpr std::int64_t maxCurveEvents = 1000000;

/** Ticks that a plan keeps exact as doubles: 2^53 - 1. */
inline constexpr std::int64_t largestPlanTick = 9007199254740991;

/** The project-wide facts the pass reads. */
struct ClipPassSettings
{
    /** The project's tempo text, handed to the audio analysis. */
    std::optional<std::string> tempoText;

    /** Beats per minute; above 0 only when the tempo is usable. */
    double tempo = 0;

    bool tempoAutomated = false;

    /** With tempo changes, the map that places audio; audio is left out where it is missing
        or invalid. */
    std::optional<tonvik::TempoMap> tempoMap;

    bool allowStretchedAudio = false;
};

/** What the pass counts over the whole plan. */
struct ClipPassTally
{
    std::int64_t notesWithoutLength = 0;
    std::int64_t assumedAudioClips = 0;
    std::int64_t curveEvents = 0;
};

/** One arrangement clip placed on its track. */
struct PlacedClip
{
    const tonvik::Clip* clip = nullptr;
    std::size_t trackIndex = 0;

    /** The clip's name, or "Clip": the item of everything left out of it. */
    std::string name;

    /** Beats. */
    double start = 0;
    std::string where;
    bool muted = false;
};

/** Runs the pass over every arrangement clip of the project, in order, into the plan tracks
    (track i of the plan is track i of the project). A clip with an entry in `soundingNotes`
    takes its notes from there, any other from its analysis. `trackIndexById` gives the first
    track of each DAW id. */
void addClips (const tonvik::Project& project, const SoundingNoteLists& soundingNotes,
               const std::unordered_map<std::string, std::size_t>& trackIndexById, const ClipPassSettings& settings,
               Plan& plan, ClipPassTally& tally);

/** The events a clip's curves may make over `length` ticks, counted before any is made: every
    point, and for every linear segment with a positive span ceil(span / 10) + 2. Stops
    counting once past maxCurveEvents, so an over-budget clip costs its points only. */
std::int64_t curveEventBudget (const std::vector<tonvik::UsedClipCurve>& curves, std::int64_t length);

/** The notice, behind the clip's name and ": ", of a clip whose sections play its left file
    alone while it keeps its right file (a stereo clip kept in two mono files). */
inline constexpr std::string_view keptFileNotice = "stereo clip kept in two mono files; the exported clip plays its left file alone";

/** The audio of one placed clip as sections of its plan track, or what was left out and why;
    each section carries the file the clip keeps without playing it as its `keptPath`. */
void addAudioSections (const PlacedClip& placed, const ClipPassSettings& settings, Plan& plan, ClipPassTally& tally);

/** A section whose timeline span and sample span differ by more than 1e-9 seconds. */
bool isStretched (const tonvik::AudioSection& section);

/** The English sentence for a German reason of the audio analysis; other reasons unchanged. */
std::string englishAudioReason (const std::string& reason);
} // namespace tonvikExport
