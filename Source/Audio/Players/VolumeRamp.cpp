/*
 * Applies a linear gain ramp to one block and carries the gain reached to the next call through
 * currentGain.
 */
#include "Audio/Players/VolumeRamp.h"

namespace tonvikAudio
{
void applyVolumeRamp (juce::AudioBuffer<float>& buffer, int numSamples, float& currentGain, float targetGain) noexcept
{
    if (buffer.getNumChannels() > 0 && numSamples > 0 && ! buffer.hasBeenCleared())
    {
        const int frames = juce::jmin (numSamples, buffer.getNumSamples());
        // From 0 to 1 over 4 samples the factors are 0, 0.25, 0.5 and 0.75.
        const float step = (targetGain - currentGain) / (float) numSamples;
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        {
            float* data = buffer.getWritePointer (channel);
            for (int k = 0; k < frames; ++k)
                data[k] *= currentGain + (float) k * step;
        }
    }
    // Outside the if, so a silent block also completes the change.
    currentGain = targetGain;
}
} // namespace tonvikAudio
