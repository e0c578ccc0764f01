#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <memory>

namespace tonvikAudio
{
/** A sample decoded for one device: two channels of 32-bit floats at `sampleRate`. */
struct SampleProgramme
{
    juce::AudioBuffer<float> buffer;
    double sampleRate = 0.0;
};

/** The outcome of one load. */
struct LoadedSample
{
    /** Empty on failure. */
    std::unique_ptr<SampleProgramme> programme;

    /** Empty on success and when the load was cancelled. */
    juce::String error;

    /** A remark shown beside a sample that plays, or empty. */
    juce::String note;
};

/** The part of a file to play, as fractions 0 to 1 of its length. */
struct PlaySpan
{
    double start = 0.0;
    double end = 1.0;
};
} // namespace tonvikAudio
