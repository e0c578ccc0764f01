#pragma once

#include "Plugins/ExportSounds/ExportInstrumentChoice.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One track of a library project that plays a given instrument. A plain value. */
struct SoundSourceTrack
{
    /** The track's library id. */
    std::int64_t id = 0;
    /** A clip to take the notes from; 0 takes the track's first note clip. */
    std::int64_t clipId = 0;
    /** The track's identifier in its DAW: the key of its plugin states. */
    std::string dawId;
    /** The instrument's position on the track, when the project gives one. */
    std::optional<std::int32_t> slot;
    /** The track's name, or "Track NUMBER" (translated) for a track without one. */
    std::string name;
    /** Notes stored directly in the track's outer note clips. */
    std::int32_t noteCount = 0;
    /** The track has notes, but none in arrangement clips. */
    bool outsideArrangementOnly = false;
    /** The instrument can be told apart from the others on the track, so its state can be found. */
    bool matched = true;
    /** Translated; set when not `matched`. */
    std::string matchReason;
    /** The instrument the track plays: format "vst3", "clap", "au" or "stock". */
    ExportInstrumentChoice instrument;
};

/** A library project whose tracks play a given instrument. A plain value. */
struct SoundSourceProject
{
    /** The project's library id. */
    std::int64_t id = 0;
    /** The user's name for the project, else its title, else its file name without extension. */
    std::string name;
    /** The project file, or its bundle or package folder. */
    std::string path;
    /** The source format key, such as "ableton". */
    std::string format;
    /** The SHA-256 stored when the project was read; may be empty. */
    std::string checksum;
    /** How many device rows the library holds for the project. */
    std::int32_t deviceCount = 0;
    /** Tempo or time signature change in the project and their course is not stored. */
    bool tempoApproximate = false;
    std::vector<SoundSourceTrack> tracks;
};

/** The track of that id in the project of that id, with its project in `project`; null when
    none matches. */
const SoundSourceTrack* findSoundTrack (const std::vector<SoundSourceProject>& projects, std::int64_t projectId,
                                        std::int64_t trackId, const SoundSourceProject** project);
} // namespace tonvik
