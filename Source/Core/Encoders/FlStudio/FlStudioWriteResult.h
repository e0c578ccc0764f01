#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvikExport
{
/** What one FL Studio export made, and what it left out; every FL builder appends to it. */
struct FlWriteResult
{
    /** The finished .flp file; empty when `error` is set. */
    std::vector<std::uint8_t> bytes;

    /** Why no file could be made; empty on success. */
    std::string error;

    /** Notes in placed patterns; a shared pattern counts once per use. */
    std::int32_t noteCount = 0;

    /** Audio clips placed in the playlist. */
    std::int32_t audioClipCount = 0;

    /** Plugin states that reached the file, and those that did not (each of those also has an
        entry in `omitted`). */
    std::int32_t pluginsCarried = 0;
    std::int32_t pluginsLeftOut = 0;

    /** Starts as a copy of the plan's. */
    std::vector<Omitted> omitted;
    Notices notices;
};

/** Five whole FL Studio 20.8 project files at 96 ticks per quarter note. */
struct FlTemplates
{
    /** The frame of every output file; its header is the output's header. */
    std::vector<std::uint8_t> empty;

    /** Holds the audio clip channel. */
    std::vector<std::uint8_t> audio;

    /** Holds the sampler channel that plays an instrument sample. */
    std::vector<std::uint8_t> sampler;

    /** Holds the "3x Osc" channel, which plugin channels are made from too. */
    std::vector<std::uint8_t> synth;

    /** Holds the tempo automation clip and its link event. */
    std::vector<std::uint8_t> tempo;
};

/** Added once when an Audio Unit instrument or effect reaches the file. */
inline constexpr const char* flAudioUnitNotice =
    "FL Studio export: Audio Units only run in FL Studio on a Mac, and FL Studio can crash when saving a project whose "
    "Audio Unit is not installed";

/** Appends an omitted entry with an empty place. */
inline void omit (std::vector<Omitted>& omitted, std::string item, std::string reason)
{
    omitted.push_back ({ std::move (item), std::move (reason), {} });
}
} // namespace tonvikExport
