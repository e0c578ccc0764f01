/*
 * Copies the next stretch of a decoded sample into an output block, wrapping at the span's end
 * when looping, and then applies the volume ramp to the whole block.
 */
#include "Audio/Players/SampleBlock.h"

#include "Audio/Players/VolumeRamp.h"

#include <algorithm>

namespace tonvikAudio
{
void renderSampleBlock (juce::AudioBuffer<float>& buffer, int numSamples, const SampleProgramme* programme,
                        std::int64_t& playFrame, std::int64_t spanStart, std::int64_t spanEnd, float targetGain,
                        float& currentGain, bool loop) noexcept
{
    if (programme == nullptr || numSamples <= 0)
        return;
    const std::int64_t end = std::min (spanEnd, (std::int64_t) programme->buffer.getNumSamples());
    // Both checks matter to the loop below: they keep n at 1 or more, also after a jump to
    // spanStart, so each pass moves forward.
    if (playFrame >= end || spanStart >= end)
        return;

    const int channels = std::min ({ buffer.getNumChannels(), programme->buffer.getNumChannels(), 2 });
    for (int written = 0; written < numSamples;)
    {
        const int n = (int) std::min<std::int64_t> (end - playFrame, numSamples - written);
        for (int channel = 0; channel < channels; ++channel)
            buffer.copyFrom (channel, written, programme->buffer, channel, (int) playFrame, n);
        written += n;
        // With span [0, 100), playFrame 90 and 64 samples, a looping block copies 10 frames, then
        // 54 from frame 0, and leaves playFrame at 54.
        if (playFrame + n >= end && loop)
        {
            playFrame = spanStart;
            continue;
        }
        playFrame += n;
        break;
    }
    applyVolumeRamp (buffer, numSamples, currentGain, targetGain);
}
} // namespace tonvikAudio
