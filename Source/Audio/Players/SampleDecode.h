#pragma once

#include "Audio/Players/SampleProgramme.h"
#include "Scan/Samples/SampleStream.h"

#include <atomic>
#include <cstdint>

namespace tonvikAudio
{
/** The most bytes a decoded sample may take in memory. */
inline constexpr std::uint64_t maxDecodedSampleBytes = 1'500'000'000;

/** Frames read from a file per step; a cancel takes effect between steps. */
inline constexpr int sampleDecodeBlockFrames = 65536;

/** Decodes a whole sample into two channels at deviceRate, resampling with a 5-point
    Lagrange interpolator when the file's rate differs; a mono file fills both channels,
    a file of three or more channels keeps its first two and says so in the note.

    A header cannot make it allocate more than the file can hold: uncompressed files are
    sized by what their bytes can hold, compressed ones grow while they are decoded, and no
    sample is decoded above maxDecodedSampleBytes. Errors: the stream's own, "this audio
    format cannot be read", "the file is too large for Tonvik to play"; a set `cancel` ends
    the load without programme and without error. For a background thread. */
LoadedSample loadSample (tonvik::SampleStream stream, double deviceRate, const std::atomic<bool>& cancel);
} // namespace tonvikAudio
