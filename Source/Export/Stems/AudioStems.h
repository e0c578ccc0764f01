#pragma once

#include "Core/Encoders/Plan/ExportPlan.h"
#include "Export/Run/StopCheck.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>

/** WAV stems of an export plan's audio tracks: one stereo file per unmuted track with audio,
    from beat 0 to the end of the last section of any track, each section placed through the
    plan's tempo map and resampled (the pitch follows the speed) or time-stretched (the pitch
    stays) to fit. Sections add up at unity gain; track volume, pan, clip gain and fades are not
    applied. Only file work, on the calling thread, block by block; files appear only when
    complete. */
namespace tonvik
{
struct StemAudioResult
{
    std::int32_t files = 0;

    /** Empty on success; when set, nothing after the failing file was written. */
    juce::String error;

    /** For the caller to report; each names its track. */
    juce::StringArray problems;
};

/** Every stem is 48 kHz stereo 32-bit floating point. */
inline constexpr double stemSampleRate = 48000.0;
inline constexpr int stemBlockFrames = 4096;

/** 2^63 frames at 48 kHz: no timeline may end later. */
inline constexpr double stemLongestSeconds = 192153584101141.16;

/** A section whose speed differs from 1 by more than this is time-stretched, else resampled. */
inline constexpr double stemStretchTolerance = 0.005;

/** Bounds of one section's reading: source frames per output frame, and source frames read
    for one block. */
inline constexpr double stemLargestSourceStep = 256.0;
inline constexpr double stemLargestBlockRead = 1048576.0;

/** Receives the share done of the current track, 0 to below 1, in whole percents. */
using StemProgress = std::function<void (double)>;

/** Writes the stems into folder / "Audio tracks" ("Bass.wav", then "Bass2.wav"), a folder made
    only for a track that sounds. `projectFile` is handed to the sample opener. A stop leaves no partial file and gives no error. Fails with
    "The audio track is too long to export safely" when the timeline is beyond 2^63 frames or
    the files would not fit the free space of the target volume. */
StemAudioResult writeAudioStems (const tonvikExport::Plan& plan, const juce::File& folder, const juce::File& projectFile,
                                 const StopCheck& stopCheck, const StemProgress& progress);

/** Fills `buffer` with two channels of max(1, frameCount) frames of the sample from
    `startFrame` on: silence before the start and from the sample's length on, a mono sample in
    both channels, of more channels the first two. The reader's success, or true when nothing
    had to be read. */
bool readFrames (juce::AudioFormatReader& reader, juce::AudioBuffer<float>& buffer, int frameCount, std::int64_t startFrame);
} // namespace tonvik
