#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Core/Encoders/FlStudio/FlStudioEvents.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tonvikExport
{
/** An audio clip channel: one per pair of plan track and audio file. */
struct FlAudioChannel
{
    std::int32_t track = 0;

    /** Its number in the output. */
    std::int32_t channel = 0;

    /** The file as the plan names it. */
    std::string path;

    /** The file name without folders and extension. */
    std::string name;

    std::vector<FlEvent> events;
};

/** One use of an audio clip channel on the playlist. */
struct FlAudioEntry
{
    std::int32_t track = 0;
    std::int32_t channel = 0;

    /** Ticks. */
    std::uint32_t start = 0;
    std::uint32_t length = 0;

    /** The part of the file that plays, in milliseconds from its start. */
    float sampleStartMs = 0;
    float sampleEndMs = 0;

    bool muted = false;
};

struct FlAudioBuild
{
    /** In the order made. */
    std::vector<FlAudioChannel> channels;

    /** In plan order of tracks and sections. */
    std::vector<FlAudioEntry> entries;
};

/** Channels and playlist entries for the plan's audio sections, the channels cut from the audio
    template's audio clip channel and numbered from `firstChannel`. What cannot be written goes
    to `omitted`. */
FlAudioBuild buildFlAudioClips (const Plan& plan, const std::vector<std::uint8_t>& audioTemplate, int ticksPerQuarter,
                                int firstChannel, std::vector<Omitted>& omitted);

/** The playlist item of an entry on its track's row. */
std::vector<std::uint8_t> makeFlAudioPlaylistRecord (const FlAudioEntry& entry, int row);
} // namespace tonvikExport
