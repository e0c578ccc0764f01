#pragma once

#include "Plugins/ExportInstrumentChoice.h"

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
    /** The track's identifier in its DAW: the key of its plugin states. */
    std::string dawId;
    /** The instrument's position on the track, when the project gives one. */
    std::optional<std::int32_t> slot;
    std::string name;
    /** The instrument the track plays: format "vst3", "clap", "au" or "stock". */
    ExportInstrumentChoice instrument;
};

/** A library project whose tracks play a given instrument. A plain value. */
struct SoundSourceProject
{
    /** The project's library id. */
    std::int64_t id = 0;
    std::string title;
    /** The project file, or its bundle or package folder. */
    std::string sourcePath;
    /** The source format key, such as "ableton". */
    std::string format;
    /** The SHA-256 stored when the project was read; may be empty. */
    std::string sourceChecksum;
    std::vector<SoundSourceTrack> tracks;
};
} // namespace tonvik
