#pragma once

#include "Audio/Players/SampleProgramme.h"

#include <cstdint>

namespace tonvikAudio
{
/** Renders one device block of a decoded sample from playFrame on, within the span
    [spanStart, spanEnd) (limited to the programme's frames): programme channels 0 and 1 go to
    as many output channels as there are, at most two. At the span's end it jumps back to
    spanStart when looping, else the rest of the block stays silent. Then the gain ramps from
    currentGain to targetGain. Nothing happens without a programme, without samples, or when
    the play frame or the span start lies at or past the span's end. Allocation-free. */
void renderSampleBlock (juce::AudioBuffer<float>& buffer, int numSamples, const SampleProgramme* programme,
                        std::int64_t& playFrame, std::int64_t spanStart, std::int64_t spanEnd, float targetGain,
                        float& currentGain, bool loop) noexcept;
} // namespace tonvikAudio
