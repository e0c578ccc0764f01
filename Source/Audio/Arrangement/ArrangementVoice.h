#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>

namespace tonvikAudio
{
/** One sound device of an arrangement's channel plan, rendered by the arrangement engine
    inside its audio callback. prepare runs while the engine is detached or in its
    audioDeviceAboutToStart; everything else on the audio thread, and none of it may allocate
    or lock there. */
class ArrangementVoice
{
public:
    virtual ~ArrangementVoice() = default;

    /** Ready for blocks of up to blockSize frames at sampleRate; false when it cannot be. */
    virtual bool prepare (double sampleRate, std::int32_t blockSize) = 0;

    /** A channel message at a frame offset of the next rendered block. */
    virtual void sendMidi (std::uint8_t status, std::uint8_t data1, std::uint8_t data2, std::int32_t sampleOffset) = 0;

    /** Renders numSamples frames into the buffer from frame 0. */
    virtual void render (juce::AudioBuffer<float>& buffer, std::int32_t numSamples) = 0;

    virtual void allNotesOff() = 0;

    /** The first render error since the last call, 0 for none; reading resets it. */
    virtual std::int32_t takePendingError() = 0;
};
} // namespace tonvikAudio
