#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

namespace tonvikAudio
{
/** Moves the gain of a block from currentGain towards targetGain: sample k of every channel
    is multiplied by currentGain + k x (targetGain - currentGain) / numSamples, so the next
    block starts exactly at the target. Nothing is multiplied in a buffer marked clear, one
    without channels or for no samples; currentGain becomes targetGain in every case.
    Allocation-free; for the audio thread. */
void applyVolumeRamp (juce::AudioBuffer<float>& buffer, int numSamples, float& currentGain, float targetGain) noexcept;
} // namespace tonvikAudio
