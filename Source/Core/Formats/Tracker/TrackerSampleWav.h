#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tonvik
{
/** One sample of a module with its PCM, as a WAV file is written from it. */
struct TrackerSampleData
{
    /** 8-bit data as signed bytes, 16-bit as little-endian signed words, stereo interleaved. */
    std::vector<std::uint8_t> pcm;

    /** Above 0. */
    std::uint64_t frames = 0;
    std::int32_t channels = 1;
    std::int32_t bits = 8;

    /** Chosen as TrackerSample::rate is. */
    std::uint32_t rate = 0;

    /** The loop's first frame and the frame after its last; meaningful with `hasLoop`. */
    std::uint64_t loopStart = 0;
    std::uint64_t loopEnd = 0;
    bool hasLoop = false;
};

/** The sample number a reference names ("sample/", a positive decimal number, a blank and the
    name), or nothing for any other text. */
std::optional<std::int32_t> trackerSampleSlot (const std::string& reference);

/** The sample's audio as a complete WAV file in memory, with a sampler chunk for its loop;
    nothing when the module does not load or the sample has no PCM audio or no rate. Loads the
    whole module anew on every call. */
std::optional<std::vector<std::uint8_t>> trackerSampleWav (const std::uint8_t* bytes, std::size_t length, std::int32_t number);

namespace tracker
{
/** Sample `number` (from 1) of a whole module in memory; nothing for a number out of range,
    an OPL sample, an empty slot or a module the library cannot load. */
std::optional<TrackerSampleData> loadTrackerSample (const std::uint8_t* bytes, std::size_t length, std::int32_t number);
} // namespace tracker
} // namespace tonvik
